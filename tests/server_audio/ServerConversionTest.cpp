// The program on a desktop with a sound server (the private one): the
// device list, a real-time conversion on the null sink's monitor, the
// server's mixer in the level slider, and the sink unloaded and loaded
// again during a conversion.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/TopModal.h"
#include "conversion/ConversionFixture.h"
#include "midi/MidiFixtures.h"
#include "platform/audio/SoundCard.h"
#include "platform/media/midi/MidiRender.h"
#include "platform/media/midi/SmfReader.h"
#include "platform/win/Controls.h"
#include "server_audio/ServerEnvironment.h"
#include "settings/Settings.h"
#include "support/base/MusicMatch.h"
#include "support/base/WavFile.h"
#include "support/clips/TestClips.h"

extern char** environ;

namespace {

constexpr int kRate = 44100;
constexpr int kServerDevice = 1;

std::ptrdiff_t FirstSound(const std::vector<float>& samples) {
    const auto found = std::find_if(samples.begin(), samples.end(), [](float s) { return std::fabs(s) > 0.001f; });
    return found - samples.begin();
}

class ServerConversionTest : public ConversionFixture {
protected:
    void SetUp() override {
        ConversionFixture::SetUp();
        ServerEnvironment::Restore();
        // As a user's saved choice: the null sink, its line still to be searched.
        theApp.WriteProfileInt(settings::kSection, settings::kSoundCaptureIndex, kServerDevice);
        theApp.WriteProfileInt(settings::kSection, settings::kSearchFlag, 0);
    }
    void TearDown() override {
        ServerEnvironment::Restore();
        ConversionFixture::TearDown();
    }
    static SoundServer& Server() { return ServerEnvironment::Server(); }

    static std::vector<std::string> Items(ConverterDialog& dlg, int id) {
        std::vector<std::string> items;
        const int count = static_cast<int>(SendMessageA(Item(dlg, id), CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[256] = {};
            SendMessageA(Item(dlg, id), CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            items.emplace_back(text);
        }
        return items;
    }
    static int Selected(ConverterDialog& dlg, int id) {
        return static_cast<int>(SendMessageA(Item(dlg, id), CB_GETCURSEL, 0, 0));
    }
    // As a person picks an entry of the drop-down list.
    static void Pick(ConverterDialog& dlg, int id, int index) {
        SendMessageA(Item(dlg, id), CB_SETCURSEL, index, 0);
        SendMessageA(dlg.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(Item(dlg, id)));
        win::testing::PumpIdle();
    }
    // Every second of the music heard as rendered, with no dropout.
    static void ExpectTheMusic(const std::vector<float>& reference, const std::vector<float>& recorded,
                               const std::string& what) {
        const MusicMatch match = MatchMusic(reference, recorded);
        ASSERT_TRUE(match.found) << what << " holds no music";
        EXPECT_GE(match.lowest, 0.99) << what << ": second " << match.lowestSecond << " of the music ("
                                      << match.recordedSeconds << " s recorded from its start)";
        EXPECT_EQ(0, match.gaps) << what << ": dropouts inside the music";
    }
    static std::vector<float> Reference(const std::string& clip) {
        midi::SmfInfo info;
        midi::SmfError error;
        EXPECT_TRUE(midi::ReadSmf(clip, info, error)) << error.text;
        return LeftChannel(midi::RenderOffline(info));
    }
};

}  // namespace

TEST_F(ServerConversionTest, TheDeviceListHasTheBuiltInCardThenTheNullSinkAndTheSearchPicksItsMonitor) {
    // An input of the server is a line too; a saved line the device does
    // not have starts the search.
    const int module = Server().LoadInputSource("tonecast_mic", "Headset Microphone");
    ASSERT_GE(module, 0);
    theApp.WriteProfileInt(settings::kSection, settings::kCapturePinIndex, 7);
    std::vector<std::string> devices, lines;
    int line = -1;
    RunDialog([&](ConverterDialog& dlg) {
        devices = Items(dlg, IDC_DEVICE_LIST);
        lines = Items(dlg, IDC_LINE_LIST);
        line = Selected(dlg, IDC_LINE_LIST);
        EXPECT_EQ(kServerDevice, Selected(dlg, IDC_DEVICE_LIST));
        EXPECT_TRUE(IsWindowVisible(Item(dlg, IDC_DEVICE_LIST))) << "two devices: the list is shown";
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    const bool micMuted = Server().SourceMuted("tonecast_mic");
    Server().UnloadModule(module);
    EXPECT_EQ((std::vector<std::string>{"Virtual Sound Card", "Null Output"}), devices);
    EXPECT_EQ((std::vector<std::string>{"Stereo Mix", "Headset Microphone"}), lines);
    EXPECT_EQ(0, line) << "the search found the loop-back line";
    EXPECT_FALSE(Server().SourceMuted(ServerEnvironment::Monitor())) << "the chosen line is switched on";
    EXPECT_TRUE(micMuted) << "and every other line off";
}

TEST_F(ServerConversionTest, AConversionOnTheMonitorRecordsTheMusicInRealTimeAndItsEndEndsIt) {
    const std::string clip = Fixture("scale.mid", midi::fixtures::CMajorScale(0));
    RunDialog([&](ConverterDialog& dlg) {
        Open(dlg, clip);
        win::testing::ClickCenter(Item(dlg, IDC_CONVERT));
        ASSERT_TRUE(win::testing::PumpUntil([&] { return dlg.m_bConverting == 1; }, 5000));
        EXPECT_TRUE(WaitReady(dlg, 20000)) << "the end of the music did not end the conversion";
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    EXPECT_TRUE(session.boxes.empty()) << session.boxes[0].text;
    const WavFile wav = ReadWavFile(home.MusicFolder() + "/scale.wav");
    ASSERT_TRUE(wav.valid) << wav.problem;
    const std::vector<float> reference = Reference(clip);
    const std::vector<float> recorded = LeftChannel(wav.samples);
    // A real card starts to sound when the player's first period has gone
    // through the server: what counts is what follows.
    const double lead = double(FirstSound(recorded) - FirstSound(reference)) / kRate;
    const double musicSeconds = double(reference.size()) / kRate;
    EXPECT_GE(wav.Seconds() - lead, musicSeconds - 0.05) << "lead " << lead;
    EXPECT_LE(wav.Seconds() - lead, musicSeconds + 1.0) << "lead " << lead;
    // The player waited prerolled while the idle monitor took its time to
    // deliver (up to 2 s): that wait is not silence in the file. (A loaded
    // machine takes a while to start the player after the recording.)
    EXPECT_LT(lead, 1.5);
    ExpectTheMusic(reference, recorded, "the recording");
}

// The line recorded is the one the search chose, not another source of the
// server (here a microphone that hears nothing).
TEST_F(ServerConversionTest, WithASecondSourceOnTheServerTheMonitorIsTheLineRecorded) {
    const int module = Server().LoadInputSource("tonecast_mic", "Headset Microphone");
    ASSERT_GE(module, 0);
    const std::string clip = Fixture("scale.mid", midi::fixtures::CMajorScale(0));
    RunDialog([&](ConverterDialog& dlg) {
        Open(dlg, clip);
        win::testing::ClickCenter(Item(dlg, IDC_CONVERT));
        ASSERT_TRUE(win::testing::PumpUntil([&] { return dlg.m_bConverting == 1; }, 5000));
        EXPECT_TRUE(WaitReady(dlg, 20000));
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    Server().UnloadModule(module);
    EXPECT_TRUE(session.boxes.empty()) << session.boxes[0].text;
    const WavFile wav = ReadWavFile(home.MusicFolder() + "/scale.wav");
    ASSERT_TRUE(wav.valid) << wav.problem;
    ExpectTheMusic(Reference(clip), LeftChannel(wav.samples), "the monitor");
}

TEST_F(ServerConversionTest, ALevelSetInAnotherMixerShowsInTheSliderAtTheNextSelection) {
    int before = -1, after = -1;
    RunDialog([&](ConverterDialog& dlg) {
        before = static_cast<int>(SendDlgItemMessageA(dlg.GetSafeHwnd(), IDC_VOLUME, TBM_GETPOS, 0, 0));
        ASSERT_TRUE(Server().Pactl({"set-source-volume", ServerEnvironment::Monitor(), "0.5"}));
        WhenTopModalIs("How to select an input device", [](HWND hint) { win::testing::PressKey(hint, VK_RETURN); });
        Pick(dlg, IDC_DEVICE_LIST, 0);
        Pick(dlg, IDC_DEVICE_LIST, kServerDevice);
        DropPendingSteps();
        after = static_cast<int>(SendDlgItemMessageA(dlg.GetSafeHwnd(), IDC_VOLUME, TBM_GETPOS, 0, 0));
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    EXPECT_EQ(200, before);
    EXPECT_EQ(100, after);
}

TEST_F(ServerConversionTest, TheSinkUnloadedDuringAConversionCompletesTheFileAndItsReturnListsItAgain) {
    const std::string clip = Fixture("speedup.mid", midi::fixtures::SpeedUp());
    const std::string output = home.MusicFolder() + "/speedup.wav";
    std::vector<std::string> devicesWhileGone, devicesBack;
    RunDialog([&](ConverterDialog& dlg) {
        Open(dlg, clip);
        ASSERT_EQ(kServerDevice, Selected(dlg, IDC_DEVICE_LIST));
        win::testing::ClickCenter(Item(dlg, IDC_CONVERT));
        ASSERT_TRUE(win::testing::PumpUntil([&] { return dlg.m_bConverting == 1; }, 5000));
        win::testing::PumpUntil([] { return false; }, 1500);
        ASSERT_TRUE(Server().UnloadModule(Server().NullSinkModule()));
        win::testing::PumpUntil([&] { return session.boxes.size() == 1; }, 8000);
        EXPECT_EQ(0, dlg.m_bConverting);
        devicesWhileGone = Items(dlg, IDC_DEVICE_LIST);
        EXPECT_TRUE(ReadWavFile(output).valid) << "the file is completed before the message";
        WhenTopModalIs("How to select an input device", [](HWND hint) { win::testing::PressKey(hint, VK_RETURN); });
        ASSERT_GE(Server().LoadNullSink(SoundServer::kNullSink, SoundServer::kNullSinkDescription), 0);
        win::testing::PumpUntil([&] { return session.boxes.size() == 2; }, 5000);
        DropPendingSteps();
        devicesBack = Items(dlg, IDC_DEVICE_LIST);
        EXPECT_FALSE(Items(dlg, IDC_LINE_LIST).empty());
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    ASSERT_EQ(2u, session.boxes.size());
    EXPECT_EQ("The selected input device was removed!", session.boxes[0].text);
    EXPECT_EQ("The audio input device has been reattached!", session.boxes[1].text);
    const WavFile wav = ReadWavFile(output);
    ASSERT_TRUE(wav.valid) << wav.problem;
    EXPECT_GT(wav.Seconds(), 1.0);
    EXPECT_LT(wav.Seconds(), 5.0);
    EXPECT_TRUE(devicesWhileGone.empty()) << "the lists wait for the device's return";
    EXPECT_EQ((std::vector<std::string>{"Virtual Sound Card", "Null Output"}), devicesBack);
}

// A player plays into the card whose device was chosen when the player was
// made: each Open after a change of device follows it.
TEST_F(ServerConversionTest, AServerThatHangsMidConversionStopsItWithAMessageAndKeepsWhatWasRecorded) {
    const std::string clip = Fixture("speedup.mid", midi::fixtures::SpeedUp());
    const std::string output = home.MusicFolder() + "/speedup.wav";
    RunDialog([&](ConverterDialog& dlg) {
        Open(dlg, clip);
        win::testing::ClickCenter(Item(dlg, IDC_CONVERT));
        ASSERT_TRUE(win::testing::PumpUntil([&] { return dlg.m_bConverting == 1; }, 5000));
        win::testing::PumpUntil([] { return false; }, 1500);
        // Frozen for longer than a recording may go without sound; taking
        // the graph down may wait on the server, so it thaws on a thread of
        // its own.
        Server().Freeze(true);
        std::thread thaw([] {
            std::this_thread::sleep_for(std::chrono::seconds(6));
            Server().Freeze(false);
        });
        win::testing::PumpUntil([&] { return session.boxes.size() == 1; }, 20000);
        thaw.join();
        EXPECT_TRUE(WaitReady(dlg, 10000));
        EXPECT_EQ(0, dlg.m_bConverting);
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    ASSERT_EQ(1u, session.boxes.size());
    EXPECT_EQ("Error", session.boxes[0].caption);
    EXPECT_NE(std::string::npos, session.boxes[0].text.find("stopped delivering sound")) << session.boxes[0].text;
    const WavFile wav = ReadWavFile(output);
    ASSERT_TRUE(wav.valid) << wav.problem;
    EXPECT_GT(wav.Seconds(), 1.0) << "what came before the freeze is kept";
}

TEST_F(ServerConversionTest, AQuitSignalEndsTheProgramEvenWhileTheServerHangs) {
    // The program itself, converting from the command line into the server's
    // card (the fixture chose it in the settings the program reads).
    const std::string clip = Fixture("speedup.mid", midi::fixtures::SpeedUp());
    const std::string output = home.Home() + "/frozen.wav";
    const std::string program = TONECAST_BINARY_DIR "/src/app/tonecast";
    std::vector<std::string> args = {program, "--convert", clip, "--output", output};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(0, posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ));
    const auto recording = [&] {
        std::error_code error;
        return std::filesystem::file_size(output, error) > 44 + 44100 * 4 && !error;
    };
    for (int i = 0; i < 200 && !recording(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(recording()) << "the conversion did not start";
    Server().Freeze(true);
    std::error_code sizeError;
    const double onDiskAtFreeze = static_cast<double>(std::filesystem::file_size(output, sizeError) - 44) / (44100 * 4);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(pid, SIGTERM);
    const auto signalled = std::chrono::steady_clock::now();
    int status = 0;
    bool ended = false;
    // The deadline is the kernel's alarm, which a loaded machine does not
    // hold up: 10 s after the signal, and a margin.
    while (!ended && std::chrono::steady_clock::now() - signalled < std::chrono::seconds(25)) {
        ended = waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Server().Freeze(false);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(ended) << "the program was still running 25 s after SIGTERM";
    EXPECT_TRUE(WIFEXITED(status)) << "ended by a signal: " << status;
    EXPECT_EQ(1, WEXITSTATUS(status)) << "the file was not converted";
    const WavFile wav = ReadWavFile(output, WavReading::HeaderMayLag);
    ASSERT_TRUE(wav.valid) << wav.problem;
    // What came before is kept, less at most the last second that the
    // header may lag behind the data.
    EXPECT_GE(wav.Seconds(), onDiskAtFreeze - 1.0) << onDiskAtFreeze << " s were on disk at the freeze";
}

TEST_F(ServerConversionTest, ThePlayerPlaysIntoTheChosenCardWhetherItWasOpenedBeforeOrAfterTheChoice) {
    const std::string clip = Fixture("scale.mid", midi::fixtures::CMajorScale(0));
    struct Step {
        int device;
        bool openFirst;  // the file opened before the device is chosen
        std::string output;
    };
    const Step steps[] = {
        {0, false, home.Home() + "/builtin.wav"},
        {kServerDevice, true, home.Home() + "/server.wav"},
        {0, true, home.Home() + "/builtin-again.wav"},
    };
    const auto pick = [&](ConverterDialog& dlg, int device) {
        WhenTopModalIs("How to select an input device", [](HWND hint) { win::testing::PressKey(hint, VK_RETURN); });
        Pick(dlg, IDC_DEVICE_LIST, device);
        DropPendingSteps();
    };
    RunDialog(
        [&](ConverterDialog& dlg) {
            for (const Step& step : steps) {
                SCOPED_TRACE(step.output);
                if (step.openFirst) Open(dlg, clip);
                pick(dlg, step.device);
                if (!step.openFirst) Open(dlg, clip);
                SetWindowTextA(Item(dlg, IDC_OUTPUT_EDIT), step.output.c_str());
                win::testing::ClickCenter(Item(dlg, IDC_CONVERT));
                ASSERT_TRUE(win::testing::PumpUntil([&] { return std::filesystem::exists(step.output); }, 5000));
                ASSERT_TRUE(WaitReady(dlg, 20000));
            }
            win::testing::RequestClose(dlg.GetSafeHwnd());
        },
        60000);  // three conversions, one of them in real time
    const std::vector<float> reference = Reference(clip);
    for (const Step& step : steps) {
        const WavFile wav = ReadWavFile(step.output);
        ASSERT_TRUE(wav.valid) << step.output << ": " << wav.problem;
        ExpectTheMusic(reference, LeftChannel(wav.samples), step.output);
    }
}

TEST_F(ServerConversionTest, AClipWithAPictureOpenedBeforeAChangeOfDeviceIsHeardOnTheNewCard) {
    const std::string clip = home.Home() + "/midi/clip.ogg";
    clips::ClipShape shape;
    shape.seconds = 2.0;
    ASSERT_TRUE(clips::WriteOggClip(clip, shape));
    const std::string output = home.Home() + "/clip.wav";
    RunDialog([&](ConverterDialog& dlg) {
        WhenTopModalIs("How to select an input device", [](HWND hint) { win::testing::PressKey(hint, VK_RETURN); });
        Pick(dlg, IDC_DEVICE_LIST, 0);
        DropPendingSteps();
        Open(dlg, clip);
        WhenTopModalIs("How to select an input device", [](HWND hint) { win::testing::PressKey(hint, VK_RETURN); });
        Pick(dlg, IDC_DEVICE_LIST, kServerDevice);
        DropPendingSteps();
        SetWindowTextA(Item(dlg, IDC_OUTPUT_EDIT), output.c_str());
        win::testing::ClickCenter(Item(dlg, IDC_CONVERT));
        ASSERT_TRUE(win::testing::PumpUntil([&] { return std::filesystem::exists(output); }, 5000));
        EXPECT_TRUE(WaitReady(dlg, 20000)) << "the end of the clip did not end the conversion";
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    const WavFile wav = ReadWavFile(output);
    ASSERT_TRUE(wav.valid) << wav.problem;
    // The clip's sound is white noise, which the server's resampling to and
    // from its own rate keeps loud but not sample for sample: every 10 ms of
    // the clip's length is heard, none is silent.
    const std::vector<float> recorded = LeftChannel(wav.samples);
    const std::size_t start = static_cast<std::size_t>(FirstSound(recorded));
    constexpr std::size_t kPeriod = kRate / 100;
    const std::size_t periods = static_cast<std::size_t>((shape.seconds - 0.1) * 100);
    ASSERT_GE(recorded.size(), start + periods * kPeriod) << "the new card did not hear all of it";
    int silent = 0;
    for (std::size_t p = 0; p < periods; ++p) {
        double energy = 0;
        for (std::size_t i = start + p * kPeriod; i < start + (p + 1) * kPeriod; ++i)
            energy += recorded[i] * recorded[i];
        silent += std::sqrt(energy / kPeriod) < 0.01;
    }
    EXPECT_EQ(0, silent) << "periods of the clip not heard on the new card";
}
