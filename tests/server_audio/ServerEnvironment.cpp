#include "server_audio/ServerEnvironment.h"

#include <cstdio>
#include <cstdlib>

namespace {

ServerEnvironment* g_environment = nullptr;
SoundServer* g_server = nullptr;

const bool g_registered = [] {
    g_environment = new ServerEnvironment();
    ::testing::AddGlobalTestEnvironment(g_environment);  // owned by gtest
    return true;
}();

}  // namespace

void ServerEnvironment::SetUp() {
    // A death test's child is a start of the program with its parent's
    // environment: the case itself decides which server it sees.
    if (!GTEST_FLAG_GET(internal_run_death_test).empty()) return;
    m_server = std::make_unique<SoundServer>();
    g_server = m_server.get();
    m_address = std::make_unique<ScopedEnv>("PULSE_SERVER", m_server->Address());
    m_choice = std::make_unique<ScopedEnv>("TONECAST_AUDIO", std::nullopt);
    if (m_server->Running()) return;
    // Not an assertion: gtest would skip every test, and a skipped test passes.
    std::fprintf(stderr, "the private %s server did not start:\n%s\n", SoundServer::Name(m_server->Kind()),
                 m_server->Log().c_str());
    std::exit(1);
}

void ServerEnvironment::TearDown() {
    m_choice.reset();
    m_address.reset();
    g_server = nullptr;
    m_server.reset();
}

SoundServer& ServerEnvironment::Server() { return *g_server; }

void ServerEnvironment::Restore() {
    SoundServer& server = Server();
    if (server.NullSinkModule() < 0) server.LoadNullSink(SoundServer::kNullSink, SoundServer::kNullSinkDescription);
    server.Pactl({"set-source-mute", Monitor(), "0"});
    server.Pactl({"set-source-volume", Monitor(), "1.0"});
}
