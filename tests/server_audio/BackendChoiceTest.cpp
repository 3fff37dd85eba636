// Which card a run gets, decided at the program's first look at its card:
// each case runs in a fresh process of its own (gtest's death-test runner),
// as every start of the program does.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/audio/SoundCard.h"
#include "server_audio/ServerEnvironment.h"
#include "support/base/ScopedEnv.h"

namespace {

// Runs in the child: the card of this run, how many devices, how long the
// choice took; exits 0 when `expected` devices came within `boundMs`.
[[noreturn]] void ChooseAndExit(int expected, int boundMs) {
    const auto start = std::chrono::steady_clock::now();
    audio::SoundCard& card = audio::OpenSoundCard();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "devices %d (%s) after %lld ms\n", card.CaptureDeviceCount(), card.DeviceName(0).c_str(),
                 static_cast<long long>(ms));
    std::_Exit(card.CaptureDeviceCount() == expected && ms <= boundMs ? 0 : 1);
}

class BackendChoiceTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

}  // namespace

TEST_F(BackendChoiceTest, WithAServerAnsweringTheBuiltInCardIsFollowedByTheServersSinks) {
    EXPECT_EXIT(ChooseAndExit(2, 1000), ::testing::ExitedWithCode(0), "devices 2 \\(Virtual Sound Card\\)");
}

TEST_F(BackendChoiceTest, AServerStoppedBeforeStartUpLeavesTheBuiltInCardAloneWithoutADelay) {
    if (std::getenv("TONECAST_TEST_SOUND_SERVER")) GTEST_SKIP() << "a server started by hand is not ours to stop";
    // A server that ran and stopped: its socket is still there, nobody answers.
    SoundServer stopped;
    ASSERT_TRUE(stopped.Running());
    const std::string address = stopped.Address();
    stopped.Stop();
    ScopedEnv server("PULSE_SERVER", address);
    EXPECT_EXIT(ChooseAndExit(1, 400), ::testing::ExitedWithCode(0), "devices 1 \\(Virtual Sound Card\\)");
    // A server that never was, as on a desktop without one.
    ScopedEnv nowhere("PULSE_SERVER", "unix:/nonexistent/tonecast/native");
    EXPECT_EXIT(ChooseAndExit(1, 400), ::testing::ExitedWithCode(0), "devices 1 ");
}

TEST_F(BackendChoiceTest, VirtualKeepsToTheBuiltInCardAndPulseInsistsOnAServer) {
    {
        ScopedEnv choice("TONECAST_AUDIO", "virtual");
        EXPECT_EXIT(ChooseAndExit(1, 1000), ::testing::ExitedWithCode(0), "devices 1 ");
    }
    {
        ScopedEnv choice("TONECAST_AUDIO", "pulse");
        EXPECT_EXIT(ChooseAndExit(2, 3000), ::testing::ExitedWithCode(0), "devices 2 ");
        ScopedEnv nowhere("PULSE_SERVER", "unix:/nonexistent/tonecast/native");
        EXPECT_EXIT(audio::OpenSoundCard(), ::testing::ExitedWithCode(1),
                    "TONECAST_AUDIO=pulse, but no PulseAudio or PipeWire server answers");
    }
}
