// What the media tests share: COM on the test thread, a check that every
// object was released, a state folder of their own for the virtual card, a
// window that records the notify messages, and a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/com/Testing.h"
#include "platform/media/DirectShow.h"
#include "platform/win/Window.h"
#include "support/base/ScratchFolder.h"

namespace media_test {

class MediaTest : public ::testing::Test {
public:
    struct Posted {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    static std::vector<Posted> posted;

protected:
    void SetUp() override;
    void TearDown() override;

    // A top-level window (hidden) whose posted messages are kept in `posted`.
    HWND NotifyWindow();
    // Runs the loop until a message `msg` was posted to NotifyWindow, at most
    // timeoutMs (the watchdog: a graph that never signals fails the test).
    bool WaitForPosted(UINT msg, int timeoutMs);
    // The next queued event of `events` within timeoutMs, pumping the loop.
    bool NextEvent(IMediaEventEx* events, LONG* code, LONG_PTR* p1, LONG_PTR* p2, int timeoutMs);

    std::string Scratch(const std::string& name) const { return *m_scratch / name; }

private:
    long m_liveAtStart = 0;
    HWND m_window = nullptr;
    std::optional<ScratchFolder> m_scratch;
};

com::Ptr<IGraphBuilder> NewGraph();

}  // namespace media_test
