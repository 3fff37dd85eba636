/*
 * Clicks through the converter dialog and checks the files, window texts, message boxes and
 * launches that come of it. A test usually writes a MIDI file into the fresh home, then hands
 * RunDialog a lambda that opens the file, converts it and asks the dialog to close. What the
 * lambda sees is kept in locals of the test and judged with the finished WAV files after RunDialog
 * returns. Recordings are held against an offline render of the same MIDI file, sample by sample
 * through MatchRender or by AlignedCorrelation. The card runs free unless a test sets its pace to
 * real time, which has to happen before the Convert it is meant for.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "app/TopModal.h"
#include "conversion/ConversionFixture.h"
#include "conversion/RenderMatch.h"
#include "midi/MidiFixtures.h"
#include "platform/audio/SoundCard.h"
#include "platform/com/Testing.h"
#include "platform/media/midi/MidiRender.h"
#include "platform/media/midi/SmfReader.h"
#include "platform/media/midi/Synth.h"
#include "platform/system/DebugLog.h"
#include "platform/system/ProcessLaunch.h"
#include "platform/system/SettingsStore.h"
#include "platform/win/FileDialogTesting.h"
#include "platform/win/Testing.h"
#include "playback/ClipPlayer.h"
#include "res/ProductLinks.h"
#include "res/ResourceIds.h"
#include "support/base/FileBytes.h"
#include "support/base/WavFile.h"
#include "platform/system/Testing.h"
#include "platform/audio/Testing.h"

namespace {

// Frames per second, used to turn seconds into indexes of a left-channel vector: 12.0 s is index
// 529200. The arithmetic holds only for renders and recordings at this rate.
constexpr int kRate = 44100;

// Adds two things to the shared fixture: the hooks a test sets are removed again, and the COM
// objects are counted before and after it.
class ConversionTest : public ConversionFixture {
protected:
    void SetUp() override {
        ConversionFixture::SetUp();
        // Counted after the fixture is set up and before a dialog exists, so objects made by the
        // setup belong to the baseline and are not taken for leaks.
        objectsBefore = com::testing::LiveObjectCount();
    }
    void TearDown() override {
        // The observers capture locals of the test body by reference, such as `seen` and
        // `launched`, which are gone by now. They are removed here rather than in the tests
        // because TearDown also runs when an ASSERT leaves a test early.
        sys::testing::SetLaunchObserver(nullptr);
        win::testing::SetFileDialogObserver(nullptr);
        // An answer queued but not used would otherwise be waiting for the next file dialog in the
        // process.
        win::testing::ClearFileDialogAnswers();
        EXPECT_EQ(objectsBefore, com::testing::LiveObjectCount()) << "every COM object is released after the dialog";
        // ConversionFixture overrides SetUp but not TearDown, so AppTest's is called directly. A
        // TearDown added to ConversionFixture would be skipped unless this call is changed to it.
        AppTest::TearDown();
    }

    // The left channel of the whole clip rendered offline, leading silence included, so callers
    // look for the first sound themselves. A function that returns a value cannot use ASSERT: when
    // the file cannot be read the failure is noted and the render goes on with whatever `info`
    // holds.
    static std::vector<float> Reference(const std::string& clip) {
        midi::SmfInfo info;
        midi::SmfError error;
        EXPECT_TRUE(midi::ReadSmf(clip, info, error)) << error.text;
        return LeftChannel(midi::RenderOffline(info));
    }

    long objectsBefore = 0;
};

}  // namespace

// Two conversions in one dialog: free-running into the proposed path, then at real pace into a
// typed one. Both files must equal the render in every sample, so neither the pace nor a
// conversion before may leave a trace.
TEST_F(ConversionTest, TheEndOfTheMusicFinishesARecordingOfItsEverySampleAtEitherPace) {
    const std::string clip = Fixture("scale.mid", midi::fixtures::CMajorScale(0));
    const std::string free = home.MusicFolder() + "/scale.wav";
    const std::string realTime = home.Home() + "/real-time.wav";
    double freeSeconds = 0;
    std::string realTimeStatus;
    RunDialog([&](ConverterDialog& dlg) {
        Open(dlg, clip);
        // The caption is the file name, three spaces and the length. These four seconds are also
        // the limit that the free-running conversion is timed against below.
        EXPECT_EQ("scale.mid   00:00:04", Text(dlg.GetSafeHwnd()));
        EXPECT_EQ(free, Text(Item(dlg, IDC_OUTPUT_EDIT)));
        // The clock starts before the click, so the handling of the click and the polling count
        // too. The figure can only overstate the conversion, never flatter it.
        const auto started = std::chrono::steady_clock::now();
        win::testing::ClickCenter(Item(dlg, IDC_CONVERT));
        // The click is handled in the loop; the file is made at once.
        EXPECT_TRUE(win::testing::PumpUntil([&] { return std::filesystem::exists(free); }, 2000));
        EXPECT_TRUE(WaitReady(dlg, 15000)) << "the end of the music did not end the conversion";
        freeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_TRUE(IsWindowEnabled(Item(dlg, IDC_CONVERT)));

        // The same file again, at the pace of a real card: the used time
        // counts its seconds.
        home.SetCardPace("real-time");
        Open(dlg, clip);
        // Has to follow Open, which puts the proposed path into the box. Typed before it, this
        // path would be replaced and the first recording would be the target again.
        SetWindowTextA(Item(dlg, IDC_OUTPUT_EDIT), realTime.c_str());
        win::testing::ClickCenter(Item(dlg, IDC_CONVERT));
        // The first conversion left the status at Ready, which differs from the 00:00:00 text
        // polled for next and would end that wait at once. The flag is therefore awaited first.
        win::testing::PumpUntil([&] { return dlg.m_bConverting == 1; }, 2000);
        win::testing::PumpUntil(
            [&] { return Text(Item(dlg, IDC_STATUS)) != "Status : Converting - Used Time: 00:00:00"; }, 3000);
        realTimeStatus = Text(Item(dlg, IDC_STATUS));
        EXPECT_TRUE(WaitReady(dlg, 15000)) << "the end of the music did not end the conversion";
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    // No message box is expected here. Each one that came up is reported with its text, which
    // explains a failed conversion better than a count would.
    for (const auto& box : session.boxes) ADD_FAILURE() << box.caption << ": " << box.text;
    // The text was taken at its first change away from 00:00:00, so a count that skips a second
    // would show here as 00:00:02.
    EXPECT_EQ("Status : Converting - Used Time: 00:00:01", realTimeStatus);
    // Faster than the music lasts, which no card that keeps real time can be,
    // however idle the machine; a loaded one only makes it slower (bench/ has
    // the figure).
    EXPECT_LT(freeSeconds, 4.0) << "the free-running card converted at the pace of real time";
    RecordProperty("free_ms", std::to_string(int(freeSeconds * 1000)));

    for (const std::string& path : {free, realTime}) {
        SCOPED_TRACE(path);
        const WavFile wav = ReadWavFile(path);
        ASSERT_TRUE(wav.valid) << wav.problem;
        // `trailingSeconds` is what the recording holds beyond the end of the rendered music:
        // below zero the end is missing, and up to one second of surplus is accepted at either
        // pace.
        const RenderMatch match = MatchRender(wav.samples, clip);
        ASSERT_TRUE(match.rendered && match.found);
        EXPECT_EQ(0u, match.differing) << "from frame " << match.firstDiffering;
        EXPECT_GE(match.trailingSeconds, 0.0) << "the end of the music is cut";
        EXPECT_LE(match.trailingSeconds, 1.0);
    }
}

TEST_F(ConversionTest, TheSameFileConvertsToTheSameWavByteForByteAtEitherPace) {
    // The card leaves out the wait for the player's first sample and the
    // time the program takes to hear the music's end: neither shows in the
    // file, however busy the machine.
    const std::string clip = Fixture("scale.mid", midi::fixtures::CMajorScale(0));
    // The first two runs show that a conversion repeats itself, the third that the pace leaves no
    // mark on the file.
    const struct {
        const char* pace;
        std::string output;
    } runs[] = {
        {"free", home.Home() + "/first.wav"},
        {"free", home.Home() + "/second.wav"},
        {"real-time", home.Home() + "/real-time.wav"},
    };
    RunDialog([&](ConverterDialog& dlg) {
        // All runs share one dialog, so anything a conversion leaves behind in it would show in
        // the bytes of the next file.
        for (const auto& run : runs) {
            home.SetCardPace(run.pace);
            Open(dlg, clip);
            SetWindowTextA(Item(dlg, IDC_OUTPUT_EDIT), run.output.c_str());
            win::testing::ClickCenter(Item(dlg, IDC_CONVERT));
            EXPECT_TRUE(win::testing::PumpUntil([&] { return dlg.m_bConverting == 1; }, 2000));
            EXPECT_TRUE(WaitReady(dlg, 15000)) << "the end of the music did not end the conversion";
        }
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    for (const auto& box : session.boxes) ADD_FAILURE() << box.caption << ": " << box.text;
    const std::string first = ReadBytes(runs[0].output);
    // The first file is checked against the render on its own, since three files that are wrong in
    // the same way would still equal each other.
    const RenderMatch match = MatchRender(ReadWavFile(runs[0].output).samples, clip);
    ASSERT_TRUE(match.rendered && match.found);
    EXPECT_EQ(0u, match.differing) << "from frame " << match.firstDiffering;
    for (const auto& run : runs) {
        SCOPED_TRACE(run.output);
        const std::string bytes = ReadBytes(run.output);
        // The sizes are compared apart from the contents so that a difference in length is printed
        // as two numbers. The contents are compared as a bool, which keeps gtest from printing
        // whole WAV files.
        EXPECT_EQ(first.size(), bytes.size());
        EXPECT_TRUE(first == bytes) << "the files differ";
    }
}

TEST_F(ConversionTest, OneOpenReadsTheMidiFileOnceAndAConversionParsesTheSoundFontOnce) {
    // The length probe, the player, the conversion and the rewind at its end
    // share one reading of the file and one parse of the SoundFont; a file
    // changed since is read again.
    const std::string clip = Fixture("scale.mid", midi::fixtures::CMajorScale(0));
    long readsAtOpen = -1;
    long readsAtConvert = -1;
    long parses = -1;
    std::string changedCaption;
    RunDialog([&](ConverterDialog& dlg) {
        // Both counters are running totals, so only differences mean anything. With 7 reads before
        // Open and 8 after it, `readsAtOpen` is 1; if the total is still 8 after the conversion,
        // `readsAtConvert` is 8 - 7 - 1 = 0.
        const long reads = midi::SmfFileReads();
        const long parsesBefore = midi::SoundFontParses();
        Open(dlg, clip);
        readsAtOpen = midi::SmfFileReads() - reads;
        win::testing::ClickCenter(Item(dlg, IDC_CONVERT));
        EXPECT_TRUE(win::testing::PumpUntil([&] { return dlg.m_bConverting == 1; }, 2000));
        EXPECT_TRUE(WaitReady(dlg, 15000)) << "the end of the music did not end the conversion";
        readsAtConvert = midi::SmfFileReads() - reads - readsAtOpen;
        parses = midi::SoundFontParses() - parsesBefore;

        // The path stays the same and only the content changes, so a reading kept by path alone
        // would show the old four seconds in the caption instead of 59.
        ASSERT_TRUE(midi::fixtures::WriteFile(clip, midi::fixtures::AlmostOneMinute()));
        Open(dlg, clip);
        changedCaption = Text(dlg.GetSafeHwnd());
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    for (const auto& box : session.boxes) ADD_FAILURE() << box.caption << ": " << box.text;
    EXPECT_EQ(1, readsAtOpen);
    EXPECT_EQ(0, readsAtConvert);
    EXPECT_EQ(1, parses) << "the SoundFont is parsed once in a process";
    EXPECT_EQ("scale.mid   00:00:59", changedCaption) << "the file written since was not read again";
}

// One MIDI file to convert whole. `name` is the file name in ~/midi and, with its dot replaced,
// the name of the test, so it must be unique. `make` is a plain function pointer without
// arguments, which is why variants that need some are wrapped in functions of their own.
struct WholeMusicCase {
    const char* name;
    midi::fixtures::Bytes (*make)();
};

// A note held by the sustain pedal past the end of its track: the renderer
// lets it ring out before it ends the stream.
midi::fixtures::Bytes LongRelease() {
    using midi::fixtures::TrackBuilder;
    // At 500000 microseconds a quarter and 480 ticks a quarter, the note off comes after half a
    // second. The raw bytes press the sustain pedal (controller 64, value 127) on channel 0 and
    // nothing releases it, so the note off does not silence the note.
    TrackBuilder track;
    track.Tempo(0, 500000).Program(0, 0, 0).Raw({0x00, 0xB0, 64, 127}).NoteOn(0, 0, 60, 110).NoteOff(480, 0, 60);
    return midi::fixtures::Smf(0, 480, {track.Build(10)});
}

// The same music inside a RIFF container, wrapped to fit the pointer type of `make`.
midi::fixtures::Bytes SpeedUpInAnRmi() { return midi::fixtures::RmiWrap(midi::fixtures::SpeedUp()); }

// Derives from ConversionFixture and not from ConversionTest, so it goes without the object count
// and the removal of observers. A test added here that sets an observer has to remove it itself.
class WholeMusicTest : public ConversionFixture, public ::testing::WithParamInterface<WholeMusicCase> {};

TEST_P(WholeMusicTest, TheFreeRunningCardRecordsAllOfTheMusicAndItsTailAndLittleMore) {
    const std::string clip = Fixture(GetParam().name, GetParam().make());
    const std::string name = GetParam().name;
    // The name is cut at its last dot: both speedup.mid and speedup.rmi give speedup.wav. They do
    // not meet, because each test has a fresh home.
    const std::string output = home.MusicFolder() + "/" + name.substr(0, name.rfind('.')) + ".wav";
    RunDialog([&](ConverterDialog& dlg) {
        Open(dlg, clip);
        win::testing::ClickCenter(Item(dlg, IDC_CONVERT));
        // A file stays once it is made, so this wait succeeds even when the conversion is already
        // over by the time it polls.
        EXPECT_TRUE(win::testing::PumpUntil([&] { return std::filesystem::exists(output); }, 2000));
        EXPECT_TRUE(WaitReady(dlg, 15000)) << "the end of the music did not end the conversion";
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    const WavFile wav = ReadWavFile(output);
    ASSERT_TRUE(wav.valid) << wav.problem;
    const RenderMatch match = MatchRender(wav.samples, clip);
    ASSERT_TRUE(match.rendered && match.found);
    EXPECT_EQ(0u, match.differing) << "from frame " << match.firstDiffering;
    EXPECT_GE(match.trailingSeconds, 0.0) << "the tail is cut";
    // The end of the music stops the recording at once: only the time the
    // dialog takes to hear of it is recorded after the tail.
    EXPECT_LE(match.trailingSeconds, 0.25);
    RecordProperty("trailing_ms", std::to_string(int(match.trailingSeconds * 1000)));
}

INSTANTIATE_TEST_SUITE_P(Files, WholeMusicTest,
                         ::testing::Values(WholeMusicCase{"speedup.mid", midi::fixtures::SpeedUp},
                                           WholeMusicCase{"release.mid", LongRelease},
                                           WholeMusicCase{"speedup.rmi", SpeedUpInAnRmi}),
                         [](const auto& info) {
                             // Test names in gtest may hold only letters, digits and underscores,
                             // so speedup.mid becomes speedup_mid. The extension is kept because
                             // it alone tells the two speedup cases apart.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == '.') c = '_';
                             return name;
                         });

TEST_F(ConversionTest, TheLastNoteOfAFileThatSpeedsUpIsRecorded) {
    const std::string clip = Fixture("speedup.mid", midi::fixtures::SpeedUp());
    RunDialog([&](ConverterDialog& dlg) {
        Open(dlg, clip);
        // The music lasts 12.19 s and the caption drops the fraction. A recording cut at the
        // length shown would lose the sound measured below.
        EXPECT_EQ("speedup.mid   00:00:12", Text(dlg.GetSafeHwnd()));
        win::testing::ClickCenter(Item(dlg, IDC_CONVERT));
        // A failed ASSERT leaves only the lambda, not the test: the checks after RunDialog still
        // run.
        ASSERT_TRUE(win::testing::PumpUntil([&] { return dlg.m_bConverting == 1; }, 2000));
        EXPECT_TRUE(WaitReady(dlg, 25000));
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    const WavFile wav = ReadWavFile(home.MusicFolder() + "/speedup.wav");
    ASSERT_TRUE(wav.valid) << wav.problem;
    // The last beat falls at 12.19 - 60/140 s: its note still sounds after
    // 12.0 s, in the recording as in the music.
    const auto tailEnergy = [](const std::vector<float>& s) {
        // The recording and the render may begin with different stretches of silence, so the
        // window is counted from the first sample that reaches 0.01. For a silent vector `first`
        // is its size and the energy is 0.
        std::size_t first = 0;
        while (first < s.size() && std::fabs(s[first]) < 0.01f) ++first;
        double energy = 0;
        // Sums the squares from 12.0 s to 12.4 s after the first sound, an offset of 529200 to
        // about 546840 frames. The size check lets a recording that ends early give a small sum or
        // 0 instead of reading past its end.
        for (std::size_t i = first + std::size_t(12.0 * kRate); i < s.size() && i < first + std::size_t(12.4 * kRate);
             ++i)
            energy += double(s[i]) * s[i];
        return energy;
    };
    const std::vector<float> recorded = LeftChannel(wav.samples);
    const std::vector<float> reference = Reference(clip);
    // Guards the comparison below: with no energy in the reference, the threshold would be 0 and
    // the faintest noise would pass for the last note.
    ASSERT_GT(tailEnergy(reference), 0.0);
    EXPECT_GT(tailEnergy(recorded), 0.8 * tailEnergy(reference)) << "the last note is missing";
    EXPECT_GE(AlignedCorrelation(reference, recorded, 64), 0.99);
}

// The second Convert follows no new Open, so its recording can begin with the start of the music
// only if the player was rewound in between.
TEST_F(ConversionTest, StopInTheMiddleLeavesAShorterFinishedFileAndConvertPlaysFromTheStartAgain) {
    home.SetCardPace("real-time");  // it happens in the middle of the music
    const std::string clip = Fixture("speedup.mid", midi::fixtures::SpeedUp());
    const std::string second = home.Home() + "/second.wav";
    const std::string proposed = home.MusicFolder() + "/speedup.wav";
    // Switched on before the dialog runs, because the lines looked for would be written while the
    // files are finished. It stays on until they have been read.
    sys::testing::CaptureDebugLog(true);
    RunDialog([&](ConverterDialog& dlg) {
        Open(dlg, clip);
        win::testing::ClickCenter(Item(dlg, IDC_CONVERT));
        win::testing::PumpUntil([] { return false; }, 1500);
        win::testing::ClickCenter(Item(dlg, IDC_STOP));
        win::testing::PumpIdle();
        EXPECT_EQ(0, dlg.m_bConverting);
        // The used-time timer went with the conversion.
        win::testing::PumpUntil([] { return false; }, 1500);
        // The wait before this is longer than one tick, so a timer still running would have put a
        // Used Time text in place of Ready.
        EXPECT_EQ("Status : Ready", Text(Item(dlg, IDC_STATUS)));
        // Stop while not converting changes nothing.
        win::testing::ClickCenter(Item(dlg, IDC_STOP));
        win::testing::PumpIdle();
        EXPECT_EQ("Status : Ready", Text(Item(dlg, IDC_STATUS)));

        // A path typed just before Convert is the one recorded into.
        SetWindowTextA(Item(dlg, IDC_OUTPUT_EDIT), second.c_str());
        win::testing::ClickCenter(Item(dlg, IDC_CONVERT));
        win::testing::PumpUntil([] { return false; }, 1500);
        win::testing::ClickCenter(Item(dlg, IDC_STOP));
        win::testing::PumpIdle();
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    // The drain finished both files; nothing had to be mended afterwards.
    for (const std::string& line : sys::testing::CapturedDebugLines())
        EXPECT_EQ(std::string::npos, line.find("corrected the RIFF sizes")) << line;
    sys::testing::CaptureDebugLog(false);
    // Both recordings start with the first second of the music.
    std::vector<float> start = Reference(clip);
    // Finds where the render starts to sound, so that the second of music kept for comparison is
    // not used up by leading silence.
    std::size_t firstSound = 0;
    while (firstSound < start.size() && std::fabs(start[firstSound]) < 0.01f) ++firstSound;
    // Keeps the silence and one second of music: a first sound at frame 1000 leaves 45100 frames.
    // The clip lasts over twelve seconds, so this shortens the vector and does not pad it with
    // zeros.
    start.resize(firstSound + kRate);
    for (const std::string& path : {proposed, second}) {
        const WavFile wav = ReadWavFile(path);
        ASSERT_TRUE(wav.valid) << path << ": " << wav.problem;
        // Stop came about 1.5 s after Convert. More than 1 s is needed for the reference second to
        // fit in, and less than 3 s tells a stopped recording from the whole twelve seconds.
        EXPECT_GT(wav.Seconds(), 1.0) << path;
        EXPECT_LT(wav.Seconds(), 3.0) << path;
        EXPECT_GE(AlignedCorrelation(start, LeftChannel(wav.samples), 64), 0.99) << path;
    }
}

// Sends the timer messages directly, so an hour of used time is tested without a conversion or a
// wait. SendMessage returns after the message is handled, and the text can be read without pumping
// the loop.
TEST_F(ConversionTest, TheStatusLineCountsTheTimerTicks) {
    RunDialog([&](ConverterDialog& dlg) {
        HWND h = dlg.GetSafeHwnd();
        dlg.m_nUsedSeconds = 0;
        for (int i = 0; i < 59; ++i) SendMessageA(h, WM_TIMER, 1113, 0);
        EXPECT_EQ("Status : Converting - Used Time: 00:00:59", Text(Item(dlg, IDC_STATUS)));
        // `i` runs on from 59, which makes 3725 ticks in all: 3600 + 2 * 60 + 5 gives 01:02:05 and
        // shows the carry into both minutes and hours.
        for (int i = 59; i < 3725; ++i) SendMessageA(h, WM_TIMER, 1113, 0);
        EXPECT_EQ("Status : Converting - Used Time: 01:02:05", Text(Item(dlg, IDC_STATUS)));
        win::testing::PressKey(h, VK_ESCAPE);
    });
}

TEST_F(ConversionTest, AFailedWriteStopsTheConversionSaysSoAndKeepsAReadableFile) {
    const std::string clip = Fixture("speedup.mid", midi::fixtures::SpeedUp());
    const std::string output = home.MusicFolder() + "/speedup.wav";
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process when a write passes the size limit. Ignored, it lets the
    // write fail with an error that the program can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    RunDialog([&](ConverterDialog& dlg) {
        Open(dlg, clip);
        // A file may grow to 200 kB: the disk is full after about a second.
        rlimit small = old;
        // Only the soft limit is lowered. The hard limit stays as it was, since a process without
        // privileges could not raise it again.
        small.rlim_cur = 200 * 1024;
        // The limit holds for every file the process writes, so it is set after Open and lifted as
        // soon as the message box has come, before the dialog goes on.
        setrlimit(RLIMIT_FSIZE, &small);
        win::testing::ClickCenter(Item(dlg, IDC_CONVERT));
        win::testing::PumpUntil([&] { return !session.boxes.empty(); }, 10000);
        setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_TRUE(WaitReady(dlg, 5000));
        EXPECT_EQ(0, dlg.m_bConverting);
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    // Limit and signal handler belong to the whole process and would reach into later tests. They
    // are put back before the ASSERT below can leave this one.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_EQ(1u, session.boxes.size());
    EXPECT_EQ("Error", session.boxes[0].caption);
    EXPECT_EQ("The output file could not be written (the disk may be full, or the file or its folder cannot be "
              "written to):\n" +
                  output + "\n\nThe conversion was stopped. What was recorded until then is kept in the file.",
              session.boxes[0].text);
    EXPECT_TRUE(session.boxes[0].type & MB_ICONERROR);
    const WavFile wav = ReadWavFile(output);
    EXPECT_TRUE(wav.valid) << wav.problem;
    EXPECT_GT(wav.Seconds(), 0.5);
}

// Follows one device through removal and return within a single dialog: the conversion ends, the
// lists empty, then both fill again. The two message boxes mark the stages the test waits for.
TEST_F(ConversionTest, ARemovedDeviceCompletesTheFileEmptiesTheListsAndComesBack) {
    home.SetCardPace("real-time");  // it happens in the middle of the music
    const std::string clip = Fixture("speedup.mid", midi::fixtures::SpeedUp());
    const std::string output = home.MusicFolder() + "/speedup.wav";
    RunDialog([&](ConverterDialog& dlg) {
        Open(dlg, clip);
        win::testing::ClickCenter(Item(dlg, IDC_CONVERT));
        win::testing::PumpUntil([] { return false; }, 1000);
        audio::testing::UnplugVirtualCard();
        win::testing::PumpUntil([&] { return session.boxes.size() == 1; }, 5000);
        EXPECT_EQ(0, dlg.m_bConverting);
        EXPECT_EQ(0, SendMessageA(Item(dlg, IDC_DEVICE_LIST), CB_GETCOUNT, 0, 0));
        EXPECT_EQ(0, SendMessageA(Item(dlg, IDC_LINE_LIST), CB_GETCOUNT, 0, 0));
        // Read while the dialog is still open, so the file cannot owe its completion to the
        // dialog's closing.
        EXPECT_TRUE(ReadWavFile(output).valid) << "the file is completed before the message";
        // The device's return selects its line again, and a fresh home has
        // not dismissed the input hint yet: it comes before the message.
        bool hinted = false;
        // Set up before the card is plugged in again, because the hint is modal: with nobody to
        // press Return, the second message would not come.
        WhenTopModalIs("How to select an input device", [&](HWND hint) {
            hinted = true;
            win::testing::PressKey(hint, VK_RETURN);
        });
        audio::testing::ReplugVirtualCard();
        win::testing::PumpUntil([&] { return session.boxes.size() == 2; }, 5000);
        // If the hint did not appear, its step is still waiting and refers to the local `hinted`.
        // It is dropped before that variable goes out of scope.
        DropPendingSteps();
        EXPECT_TRUE(hinted);
        EXPECT_EQ(1, SendMessageA(Item(dlg, IDC_DEVICE_LIST), CB_GETCOUNT, 0, 0));
        EXPECT_EQ(3, SendMessageA(Item(dlg, IDC_LINE_LIST), CB_GETCOUNT, 0, 0));
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    ASSERT_EQ(2u, session.boxes.size());
    EXPECT_EQ("DirectShow Audio Capture Sample", session.boxes[0].caption);
    EXPECT_EQ("The selected input device was removed!", session.boxes[0].text);
    EXPECT_TRUE(session.boxes[0].type & MB_ICONEXCLAMATION);
    EXPECT_EQ("The audio input device has been reattached!", session.boxes[1].text);
}

TEST_F(ConversionTest, OpenStartsInTheFolderOfTheLastMidiFile) {
    const std::string clip = Fixture("scale.mid", midi::fixtures::CMajorScale(0));
    std::vector<win::testing::FileDialogInfo> seen;
    win::testing::SetFileDialogObserver([&](const win::testing::FileDialogInfo& info) { seen.push_back(info); });
    // With no folder remembered in a fresh home, the first Open falls back to the process's
    // current folder, so that is set to a known place before the dialog runs.
    std::filesystem::current_path(home.Home());
    RunDialog([&](ConverterDialog& dlg) {
        Open(dlg, clip);
        // An empty answer stands for Cancel. The dialog still comes up and reaches the observer,
        // which gives the second entry in `seen`.
        win::testing::QueueFileDialogAnswer(std::nullopt);
        win::testing::ClickCenter(Item(dlg, IDC_OPEN));
        win::testing::PumpIdle();
        EXPECT_EQ("scale.mid   00:00:04", Text(dlg.GetSafeHwnd())) << "a cancelled Open changes nothing";
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ("Select an MIDI file", seen[0].title);
    ASSERT_EQ(2u, seen[0].filters.size());
    EXPECT_EQ("MIDI files (*.midi;*.mid;*.rmi)", seen[0].filters[0].description);
    EXPECT_EQ((std::vector<std::string>{"*.midi", "*.mid", "*.rmi"}), seen[0].filters[0].patterns);
    EXPECT_EQ(home.Home(), seen[0].initialFolder) << "a first Open starts in the current folder";
    EXPECT_EQ(home.Home() + "/midi", seen[1].initialFolder);
    sys::SettingsStore store("Quillmoor", "tonecast");
    // The key LastPhotoFolder holds the folder of the last MIDI file. It is stored with a trailing
    // slash, while the file dialog was given the same folder without one.
    EXPECT_EQ(home.Home() + "/midi/", store.GetString("Option", "LastPhotoFolder", ""));
}

TEST_F(ConversionTest, BrowseChoosesTheOutputFileAndRemembersItsFolder) {
    const std::string clip = Fixture("scale.mid", midi::fixtures::CMajorScale(0));
    std::filesystem::create_directories(home.Home() + "/out");
    std::vector<win::testing::FileDialogInfo> seen;
    win::testing::SetFileDialogObserver([&](const win::testing::FileDialogInfo& info) { seen.push_back(info); });
    // The extension is added only where it is missing: song becomes song.wav, song.wav stays as it
    // is, and the extra dot in take.2.wav neither cuts the name nor brings a second extension.
    const struct {
        std::string chosen;
        std::string shown;
    } cases[] = {
        {home.Home() + "/out/song", home.Home() + "/out/song.wav"},
        {home.Home() + "/out/song.wav", home.Home() + "/out/song.wav"},
        {home.Home() + "/out/take.2.wav", home.Home() + "/out/take.2.wav"},
    };
    RunDialog([&](ConverterDialog& dlg) {
        Open(dlg, clip);
        for (const auto& c : cases) {
            win::testing::QueueFileDialogAnswer(c.chosen);
            win::testing::ClickCenter(Item(dlg, IDC_BROWSE));
            win::testing::PumpIdle();
            EXPECT_EQ(c.shown, Text(Item(dlg, IDC_OUTPUT_EDIT)));
        }
        win::testing::QueueFileDialogAnswer(std::nullopt);
        win::testing::ClickCenter(Item(dlg, IDC_BROWSE));
        win::testing::PumpIdle();
        EXPECT_EQ(home.Home() + "/out/take.2.wav", Text(Item(dlg, IDC_OUTPUT_EDIT))) << "cancel changes nothing";
        win::testing::PressKey(dlg.GetSafeHwnd(), VK_ESCAPE);
    });
    // One Open, three choices and one Cancel make five dialogs. `seen[0]` is therefore the MIDI
    // dialog, `seen[1]` the first Browse with nothing remembered yet, and `seen[2]` the first to
    // start in the folder just chosen.
    ASSERT_EQ(5u, seen.size());
    EXPECT_EQ("Select Output", seen[1].title);
    EXPECT_EQ(win::testing::FileDialogInfo::Kind::Save, seen[1].kind);
    EXPECT_EQ(home.MusicFolder(), seen[1].initialFolder);
    EXPECT_EQ("", seen[1].initialFileName);
    EXPECT_EQ(home.Home() + "/out", seen[2].initialFolder);
    sys::SettingsStore store("Quillmoor", "tonecast");
    EXPECT_EQ(home.Home() + "/out/", store.GetString("Option", "last_output_folder", ""));
}

TEST_F(ConversionTest, PlayHelpAndHomepageHandTheirTargetToTheDesktop) {
    const std::string clip = Fixture("scale.mid", midi::fixtures::CMajorScale(0));
    // The name holds spaces, an apostrophe and double quotes, the characters that would split or
    // end a target passed on as quoted text.
    const std::string wav = home.Home() + "/it's \"quoted\" here.wav";
    std::ofstream(wav) << "RIFF";
    std::vector<sys::testing::LaunchRecord> launched;
    sys::testing::SetLaunchObserver([&](const sys::testing::LaunchRecord& r) {
        launched.push_back(r);
        return true;
    });
    RunDialog([&](ConverterDialog& dlg) {
        Open(dlg, clip);
        SetWindowTextA(Item(dlg, IDC_OUTPUT_EDIT), wav.c_str());
        win::testing::ClickCenter(Item(dlg, IDC_PLAY));
        win::testing::ClickCenter(Item(dlg, IDC_HELP_BUTTON));
        win::testing::ClickCenter(Item(dlg, IDC_HOMEPAGE));
        win::testing::PumpIdle();
        win::testing::PressKey(dlg.GetSafeHwnd(), VK_ESCAPE);
    });
    // The clicks are handled in order, so the entries are Play, Help and Homepage. The first
    // target may hold no bare space although the path has some, yet "quoted" must still be found
    // in it.
    ASSERT_EQ(3u, launched.size());
    EXPECT_EQ(sys::testing::LaunchRecord::Kind::Open, launched[0].kind);
    EXPECT_EQ(std::string::npos, launched[0].target.find(' '))
        << "the path is one whole target: " << launched[0].target;
    EXPECT_NE(std::string::npos, launched[0].target.find("quoted")) << launched[0].target;
    EXPECT_NE(std::string::npos, launched[1].target.find("/help/Introduction.htm")) << launched[1].target;
    EXPECT_EQ(std::string(kProductHomePage), launched[2].target);
}

// The folder and the name are joined as they stand: "/srv/out" and "scale.wav" give
// "/srv/outscale.wav". Browse stores its folder with the slash, so a value like this one comes
// from settings written another way.
TEST_F(ConversionTest, AnOutputFolderWithoutATrailingSlashIsGluedToTheName) {
    const std::string clip = Fixture("scale.mid", midi::fixtures::CMajorScale(0));
    // Written before RunDialog because the dialog shows the stored folder in the output box from
    // the start, before a file is opened.
    home.WriteSettings("[Option]\nlast_output_folder=/srv/out\n");
    RunDialog([&](ConverterDialog& dlg) {
        EXPECT_EQ("/srv/out", Text(Item(dlg, IDC_OUTPUT_EDIT)));
        Open(dlg, clip);
        EXPECT_EQ("/srv/outscale.wav", Text(Item(dlg, IDC_OUTPUT_EDIT)));
        win::testing::PressKey(dlg.GetSafeHwnd(), VK_ESCAPE);
    });
}
