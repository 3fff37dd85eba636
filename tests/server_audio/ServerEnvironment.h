// The private sound server of this test program: started once before the
// first test (a card chooses its backend once per process) and stopped by
// its process id after the last. Every test sees PULSE_SERVER pointing at
// it and TONECAST_AUDIO unset, as on a desktop with a sound server.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/base/ScopedEnv.h"
#include "support/base/SoundServer.h"

class ServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

    static SoundServer& Server();
    // The null sink's monitor, the line a conversion records.
    static std::string Monitor() { return std::string(SoundServer::kNullSink) + ".monitor"; }
    // The null sink with its default mixer state, as every test starts.
    static void Restore();

private:
    std::unique_ptr<SoundServer> m_server;
    std::unique_ptr<ScopedEnv> m_address;
    std::unique_ptr<ScopedEnv> m_choice;
};
