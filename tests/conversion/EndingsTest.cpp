// However a conversion ends, the WAV file on disk is readable and its header
// matches its data; the MIDI file being converted is never recorded over.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/TopModal.h"
#include "conversion/ConversionFixture.h"
#include "midi/MidiFixtures.h"
#include "platform/audio/SoundCard.h"
#include "platform/media/Testing.h"
#include "platform/win/FileDialogTesting.h"
#include "platform/win/Testing.h"
#include "res/ResourceIds.h"
#include "support/base/FileBytes.h"
#include "support/base/WavFile.h"
#include "platform/audio/Testing.h"

// POSIX leaves the declaration of environ to the program. StartConverting hands it to posix_spawn,
// so the driver starts with the environment of this process.
extern char** environ;

namespace {

class EndingsTest : public ConversionFixture {
protected:
    void SetUp() override {
        ConversionFixture::SetUp();
        // The base set-up has to come first, since these lines already use its Fixture and home.
        clip = Fixture("speedup.mid", midi::fixtures::SpeedUp());
        // The tests never type this path: it is where the program is expected to write when a clip
        // named speedup.mid is opened and the output box is left alone.
        output = home.MusicFolder() + "/speedup.wav";
    }

    std::string clip;
    std::string output;
};

TEST_F(EndingsTest, EnterAndEscapeInTheMiddleFinishTheFileWithTheSecondsRecorded) {
    // At real time the 1.5 s wait below records about 1.5 s of music. A faster pace could reach
    // the end of the clip before the key is pressed.
    home.SetCardPace("real-time");
    for (const int key : {VK_ESCAPE, VK_RETURN}) {
        SCOPED_TRACE(key == VK_ESCAPE ? "Escape" : "Enter");
        // Without this the second round could pass on the recording that the first one left.
        std::filesystem::remove(output);
        RunDialog([&](ConverterDialog& dlg) {
            Open(dlg, clip);
            win::testing::ClickCenter(Item(dlg, IDC_CONVERT));
            Wait(1500);
            // Enter ends the dialog from the output box; on a button (Stop
            // has the focus after Convert) it would press that button.
            SetFocus(Item(dlg, IDC_OUTPUT_EDIT));
            // No RequestClose follows, because the key itself has to end the dialog.
            win::testing::PressKey(dlg.GetSafeHwnd(), key);
        });
        // The file is read only after RunDialog has returned, so what is checked is the state the
        // closing dialog left. The bounds of 1 and 3 s leave slack around the 1.5 s wait for a
        // slow start or stop.
        const WavFile wav = ReadWavFile(output);
        ASSERT_TRUE(wav.valid) << wav.problem;
        EXPECT_GT(wav.Seconds(), 1.0);
        EXPECT_LT(wav.Seconds(), 3.0);
    }
}

TEST_F(EndingsTest, TheOutputBoxNamingTheOpenedMidiFileIsRefusedAndTheMidiFileStays) {
    std::ifstream in(clip, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::create_symlink(clip, home.Home() + "/link.mid");
    // The same file under its own path, through dot segments and through a symbolic link.
    // Comparing the strings would catch only the first, so the refusal has to rest on which file a
    // path leads to.
    const std::string spellings[] = {clip, home.Home() + "/midi/../midi/./speedup.mid", home.Home() + "/link.mid"};
    RunDialog([&](ConverterDialog& dlg) {
        Open(dlg, clip);
        for (const std::string& spelling : spellings) {
            SetWindowTextA(Item(dlg, IDC_OUTPUT_EDIT), spelling.c_str());
            win::testing::ClickCenter(Item(dlg, IDC_CONVERT));
            win::testing::PumpIdle();
            EXPECT_EQ(0, dlg.m_bConverting) << spelling;
            EXPECT_EQ("Status : Ready", Text(Item(dlg, IDC_STATUS)));
        }
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    // One box for each spelling: a missing refusal or a doubled message changes the count.
    ASSERT_EQ(3u, session.boxes.size());
    for (const RecordedBox& box : session.boxes) {
        EXPECT_EQ("Error", box.caption);
        EXPECT_NE(std::string::npos, box.text.find("is the MIDI file being converted")) << box.text;
    }
    std::ifstream after(clip, std::ios::binary);
    // The whole content is compared, so a file that was truncated or given a new header before the
    // refusal would show.
    EXPECT_EQ(before, std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()));
}

TEST_F(EndingsTest, ConvertWithoutACaptureDeviceTouchesNoFileAndTheDeviceIsStillHeardComingBack) {
    RunDialog([&](ConverterDialog& dlg) {
        Open(dlg, clip);
        win::testing::ClickCenter(Item(dlg, IDC_CONVERT));
        Wait(1000);
        // Unplugging ends a genuine recording after about a second. It brings the first box and
        // leaves a complete file, which the second Convert could then damage.
        audio::testing::UnplugVirtualCard();
        win::testing::PumpUntil([&] { return session.boxes.size() == 1; }, 5000);
        ASSERT_TRUE(ReadWavFile(output).valid);
        const auto completed = std::filesystem::file_size(output);

        // With no device this attempt must fail before the output is opened. Opening it for
        // writing first would cut the finished file short, which the size comparison below shows.
        win::testing::ClickCenter(Item(dlg, IDC_CONVERT));
        win::testing::PumpIdle();
        EXPECT_EQ(0, dlg.m_bConverting);
        EXPECT_EQ(completed, std::filesystem::file_size(output)) << "the file just completed is kept";

        // The device's return selects its line again, and a fresh home has
        // not dismissed the input hint yet: it comes before the message.
        bool hinted = false;
        // Registered before the device returns, because the hint is modal: it has to be answered
        // from inside its own loop, and the message about the device comes only after it.
        WhenTopModalIs("How to select an input device", [&](HWND hint) {
            hinted = true;
            win::testing::PressKey(hint, VK_RETURN);
        });
        audio::testing::ReplugVirtualCard();
        win::testing::PumpUntil([&] { return session.boxes.size() == 3; }, 5000);
        // If the hint never came, its step is still waiting. It is dropped here so that it cannot
        // act on a later window, and the check of hinted reports the failure.
        DropPendingSteps();
        EXPECT_TRUE(hinted);
        EXPECT_EQ(3, SendMessageA(Item(dlg, IDC_LINE_LIST), CB_GETCOUNT, 0, 0));
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    // The boxes in order: the unplugging, the refused Convert, the return of the device. The count
    // is asserted first because the lines below index into the list.
    ASSERT_EQ(3u, session.boxes.size());
    EXPECT_EQ("Error", session.boxes[1].caption);
    EXPECT_NE(std::string::npos, session.boxes[1].text.find("no input device")) << session.boxes[1].text;
    EXPECT_EQ("The audio input device has been reattached!", session.boxes[2].text);
}

TEST_F(EndingsTest, ADiskFullAtTheStartSaysNothingWasRecordedAndLeavesNoEmptyFile) {
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // A write beyond RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. With the
    // signal ignored the write fails with an error instead, much as on a full disk.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    RunDialog([&](ConverterDialog& dlg) {
        Open(dlg, clip);
        rlimit none = old;
        // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise
        // the soft one again afterwards.
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
        win::testing::ClickCenter(Item(dlg, IDC_CONVERT));
        win::testing::PumpUntil([&] { return !session.boxes.empty(); }, 10000);
        // The limit covers every file this process writes, not just the output, so it is lifted as
        // soon as the box has come.
        setrlimit(RLIMIT_FSIZE, &old);
        win::testing::PumpIdle();
        EXPECT_EQ(0, dlg.m_bConverting);
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    // The limit goes back before the handler. In the other order a write in between could still
    // raise the signal, now with its default action.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_FALSE(session.boxes.empty());
    EXPECT_EQ("Error", session.boxes[0].caption);
    EXPECT_NE(std::string::npos, session.boxes[0].text.find("Nothing was recorded.")) << session.boxes[0].text;
    // Nothing was recorded, so the message must not speak of a kept part either.
    EXPECT_EQ(std::string::npos, session.boxes[0].text.find("kept")) << session.boxes[0].text;
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(EndingsTest, ARecordingStopsWithAMessageWhereAWavFileMustEnd) {
    // One second stands for the 4 GB that a WAV file can describe.
    constexpr std::uint64_t kLimit = 44100 * 4;
    // The limit counts bytes of audio: 44100 frames of 4 bytes, 16-bit stereo, make 176400.
    media::testing::SetWavAudioLimit(kLimit);
    RunDialog([&](ConverterDialog& dlg) {
        Open(dlg, clip);
        win::testing::ClickCenter(Item(dlg, IDC_CONVERT));
        win::testing::PumpUntil([&] { return !session.boxes.empty(); }, 10000);
        EXPECT_EQ(0, dlg.m_bConverting);
        EXPECT_EQ("Status : Ready", Text(Item(dlg, IDC_STATUS)));
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    media::testing::SetWavAudioLimit(0);
    ASSERT_EQ(1u, session.boxes.size());
    EXPECT_EQ("Error", session.boxes[0].caption);
    EXPECT_NE(std::string::npos, session.boxes[0].text.find("largest size a WAV file can have"));
    EXPECT_TRUE(session.boxes[0].type & MB_ICONERROR);
    const WavFile wav = ReadWavFile(output);
    ASSERT_TRUE(wav.valid) << wav.problem;
    // Each sample takes two bytes, so 176400 bytes are exactly 88200 samples. Equality rules out
    // both a lost last block and one written past the limit.
    EXPECT_EQ(kLimit / 2, wav.samples.size()) << "the file holds everything up to the limit";
}

// The real program, run by the driver in a process of its own, ended from
// outside while it converts.
class OutsideEndingTest : public EndingsTest {
protected:
    // At real time by default, so that the program is ended in the middle of
    // the music.
    pid_t StartConverting(const std::string& pace = "real-time") {
        // The driver is a separate process, so the pace has to be set before it starts.
        home.SetCardPace(pace);
        const std::string script = home.Home() + "/convert.script";
        // The long sleep keeps the driver converting until the test ends it from outside. The
        // stream is a temporary, so the script is flushed and closed at the end of this statement,
        // before the driver reads it.
        std::ofstream(script) << "file " << clip << "\nclick " << IDC_OPEN << "\nclick " << IDC_CONVERT
                              << "\nsleep 60\nclose\nquit-wait 5\n";
        const std::string driver = TONECAST_BINARY_DIR "/src/driver/tonecast-driver";
        char* argv[] = {const_cast<char*>(driver.c_str()), const_cast<char*>(script.c_str()), nullptr};
        pid_t pid = 0;
        EXPECT_EQ(0, posix_spawn(&pid, driver.c_str(), nullptr, nullptr, argv, environ));
        // Sound reaches the file once the recording runs.
        const auto recording = [&] {
            // On failure file_size returns the largest value of its type, which is also above 44,
            // so the error has to be tested as well. 44 bytes is a plain WAV header with no audio
            // behind it.
            std::error_code error;
            return std::filesystem::file_size(output, error) > 44 && !error;
        };
        // Polls for up to 10 s (200 times 50 ms). The callers' delays therefore count from the
        // first sound on disk and not from the start of the process.
        for (int i = 0; i < 200 && !recording(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(recording()) << "the conversion did not start";
        return pid;
    }
    // Waits up to 10 s for the process to end and returns its wait status. If it is still running
    // it is killed and reaped, so that none outlives the test, and the failure is recorded without
    // leaving the caller.
    static int WaitFor(pid_t pid) {
        int status = 0;
        for (int i = 0; i < 200; ++i) {
            if (waitpid(pid, &status, WNOHANG) == pid) return status;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << "the program did not end";
        return status;
    }
};

TEST_F(OutsideEndingTest, TermIntAndHangUpEndTheProgramWithAFinishedFile) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        std::filesystem::remove(output);
        const pid_t pid = StartConverting();
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        kill(pid, signal);
        const int status = WaitFor(pid);
        // A program that handles the signal exits normally. One ended by the signal's default
        // action would report WIFSIGNALED, and its file could be unfinished.
        EXPECT_TRUE(WIFEXITED(status)) << "ended by the signal itself: status " << status;
        const WavFile wav = ReadWavFile(output);
        ASSERT_TRUE(wav.valid) << wav.problem;
        EXPECT_GT(wav.Seconds(), 1.0);
        EXPECT_LT(wav.Seconds(), 4.0);
    }
}

TEST_F(OutsideEndingTest, AKilledProgramLeavesAReadableFileMissingAtMostTheLastSecond) {
    const pid_t pid = StartConverting();
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    kill(pid, SIGKILL);
    WaitFor(pid);
    // SIGKILL cannot be handled, so the program has no chance to bring the header up to date and
    // the reader is told to allow for that. Of the 3 s recorded at least 2 must be there.
    const WavFile wav = ReadWavFile(output, WavReading::HeaderMayLag);
    ASSERT_TRUE(wav.valid) << wav.problem;
    EXPECT_GE(wav.Seconds(), 2.0);
}

// The data chunk's size as the header states it, and the bytes of data the
// file holds after the header.
struct DataSizes {
    std::uint64_t declared = 0;
    std::uint64_t onDisk = 0;
    // Tells a file without a data chunk from one whose data chunk is empty.
    bool found = false;
};

// Walks the chunks and reports the two sizes separately, so that a lag can be measured in bytes. A
// missing or very short file gives no bytes to walk and leaves found false.
DataSizes ReadDataSizes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto le32 = [&](std::size_t at) {
        // Each byte goes through uint8_t first: where char is signed, 0xAC would widen to
        // 0xFFFFFFAC and spoil the higher bytes.
        return std::uint32_t(std::uint8_t(bytes[at])) | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 | std::uint32_t(std::uint8_t(bytes[at + 3])) << 24;
    };
    DataSizes sizes;
    // Chunks begin after the 12 bytes of RIFF, size and WAVE. A step covers the 8-byte chunk
    // header, the content and a pad byte when the size is odd: a 16-byte fmt chunk at 12 leads to
    // 12 + 8 + 16 = 36.
    for (std::size_t at = 12; at + 8 <= bytes.size(); at += 8 + le32(at + 4) + (le32(at + 4) & 1)) {
        if (bytes.compare(at, 4, "data") != 0) continue;
        sizes.found = true;
        sizes.declared = le32(at + 4);
        // Everything up to the end of the file counts as data, which holds as long as data is the
        // last chunk.
        sizes.onDisk = bytes.size() - (at + 8);
        break;
    }
    return sizes;
}

TEST_F(OutsideEndingTest, KilledAtTheFreePaceTheHeaderCoversTheDataOnDiskToWithinASecondOfAudio) {
    // Forty minutes of music, most of it silence: at the free pace seconds
    // of audio go by in milliseconds, so a header updated by the wall clock
    // alone would lag far behind.
    clip = Fixture(
        "forty.mid",
        midi::fixtures::Smf(
            0, 1,
            {midi::fixtures::TrackBuilder().Tempo(0, 1000000).NoteOn(0, 0, 60, 90).NoteOff(1, 0, 60).Build(2400)}));
    // StartConverting and its wait read these two members, so both change together. The 2400 ticks
    // last one second each, which makes the forty minutes.
    output = home.MusicFolder() + "/forty.wav";
    constexpr std::uint64_t kSecondOfAudio = 44100 * 4;
    // Killed as soon as audio is on disk, then a little and much later, so that the bound is tried
    // at several points of the recording.
    for (const int afterMs : {0, 300, 1500}) {
        SCOPED_TRACE(afterMs);
        std::filesystem::remove(output);
        const pid_t pid = StartConverting("free");
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
        kill(pid, SIGKILL);
        WaitFor(pid);
        const DataSizes sizes = ReadDataSizes(output);
        ASSERT_TRUE(sizes.found) << "no data chunk";
        EXPECT_LE(sizes.declared, sizes.onDisk) << "the header claims more than the file holds";
        // The sizes are unsigned, so std::min keeps the difference from wrapping when the header
        // claims too much: it is then 0 and only the check above fails. With 1000000 declared and
        // 1100000 on disk the lag is 100000, within the 176400 allowed.
        EXPECT_LE(sizes.onDisk - std::min(sizes.onDisk, sizes.declared), kSecondOfAudio)
            << "the header lags " << sizes.onDisk - sizes.declared << " bytes behind the data";
    }
}

TEST_F(OutsideEndingTest, AFileMovedIntoTheOutputsPlaceKeepsItsBytes) {
    // Another WAV of the user's, with a chunk after its data, moved to the
    // output's path while the conversion records.
    const std::string other = home.Home() + "/other.wav";
    {
        std::ofstream out(other, std::ios::binary);
        // The explicit lengths are needed because the literals contain zero bytes, at which a
        // plain conversion to std::string would stop.
        const std::string body =
            "fmt " + std::string("\x10\0\0\0\x01\0\x02\0\x44\xac\0\0\x10\xb1\x02\0\x04\0\x10\0", 20) + "data" +
            std::string("\x08\0\0\0", 4) + std::string(8, '\x22') + "LIST" + std::string("\x04\0\0\0INFO", 8);
        // The RIFF size counts what follows it: 4 bytes of WAVE and the 52 of body make 56, in a
        // file of 64 bytes.
        const std::uint32_t riff = static_cast<std::uint32_t>(4 + body.size());
        out << "RIFF" << std::string(reinterpret_cast<const char*>(&riff), 4) << "WAVE" << body;
    }
    const std::string before = ReadBytes(other);
    const pid_t pid = StartConverting();
    // The rename replaces only the name. A descriptor the program already holds still refers to
    // its own, now nameless file, so the moved file can change only if the program opens the path
    // again.
    std::filesystem::rename(other, output);
    // Long enough for the header updates of two wall-clock seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    // SIGTERM makes the program finish its recording, so the final header update is put to the
    // test along with the periodic ones.
    kill(pid, SIGTERM);
    const int status = WaitFor(pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(before, ReadBytes(output)) << "the conversion wrote into a file that was not its own";
}

}  // namespace
