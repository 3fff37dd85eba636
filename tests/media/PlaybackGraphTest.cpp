// A filter graph rendering files: MIDI through the renderer to the card,
// lengths known at once, completion posted to a window, refusals of files
// nothing can play, and the named faults.
#include "media/MediaFixture.h"
#include "midi/MidiFixtures.h"
#include "platform/system/Utf16.h"
#include "platform/com/Testing.h"

namespace media_test {
namespace {

namespace fx = midi::fixtures;

// Lies above WM_USER, the lowest message the notify window's procedure records.
constexpr UINT kNotify = WM_USER + 13;

// Half a second: one quarter note at 120 bpm.
fx::Bytes ShortTune() {
    // The file has 480 ticks to a quarter note and a tempo of 500000 microseconds per quarter, so
    // the note's end at tick 480 falls at 0.5 s.
    fx::TrackBuilder track;
    track.Tempo(0, 500000).Program(0, 0, 0).NoteOn(0, 0, 60, 100).NoteOff(480, 0, 60);
    return fx::Smf(0, 480, {track.Build()});
}

class PlaybackGraphTest : public MediaTest {
protected:
    // Writes the bytes into the test's scratch folder and returns the path as UTF-16, the form
    // RenderFile takes. The callers pass c_str() of the returned temporary, which lives until the
    // call is over.
    std::u16string WriteFile(const std::string& name, const fx::Bytes& bytes) {
        std::string path = Scratch(name);
        EXPECT_TRUE(fx::WriteFile(path, bytes));
        return sys::Utf8ToUtf16(path);
    }
};

TEST_F(PlaybackGraphTest, MidiLengthIsKnownRightAfterRender) {
    auto graph = NewGraph();
    ASSERT_EQ(graph->RenderFile(WriteFile("scale.mid", fx::CMajorScale(1)).c_str(), nullptr), S_OK);
    com::Ptr<IMediaSeeking> seeking;
    ASSERT_EQ(graph.As(seeking), S_OK);
    EXPECT_EQ(seeking->IsFormatSupported(&TIME_FORMAT_MEDIA_TIME), S_OK);
    // The graph has not been run at this point, so the length has to come from reading the file.
    // current starts at -1 to show that the 0 was really written.
    LONGLONG stop = 0, duration = 0, current = -1;
    EXPECT_EQ(seeking->GetStopPosition(&stop), S_OK);
    EXPECT_EQ(seeking->GetDuration(&duration), S_OK);
    EXPECT_EQ(seeking->GetCurrentPosition(&current), S_OK);
    EXPECT_EQ(stop, fx::kScaleLength);
    EXPECT_EQ(duration, fx::kScaleLength);
    EXPECT_EQ(current, 0);

    com::Ptr<IMediaControl> control;
    ASSERT_EQ(graph.As(control), S_OK);
    OAFilterState state = -1;
    EXPECT_EQ(control->GetState(0, &state), S_OK);
    EXPECT_EQ(state, State_Stopped);
}

TEST_F(PlaybackGraphTest, MidiHasNoVideoAndCompletesEachTimeItIsPlayed) {
    auto graph = NewGraph();
    ASSERT_EQ(graph->RenderFile(WriteFile("short.mid", ShortTune()).c_str(), nullptr), S_OK);
    com::Ptr<IMediaControl> control;
    com::Ptr<IMediaEventEx> events;
    com::Ptr<IMediaSeeking> seeking;
    com::Ptr<IVideoWindow> video;
    com::Ptr<IBasicVideo> basicVideo;
    com::Ptr<IBasicAudio> basicAudio;
    ASSERT_EQ(graph.As(control), S_OK);
    ASSERT_EQ(graph.As(events), S_OK);
    ASSERT_EQ(graph.As(seeking), S_OK);
    ASSERT_EQ(graph.As(video), S_OK);
    ASSERT_EQ(graph.As(basicVideo), S_OK);
    ASSERT_EQ(graph.As(basicAudio), S_OK);
    LONG visible = 0, width = 0, height = 0;
    // Every graph hands out the video interfaces, so getting one proves nothing. That a file has
    // no picture shows only in the result of a call on it.
    EXPECT_EQ(video->get_Visible(&visible), E_NOINTERFACE);
    EXPECT_EQ(basicVideo->GetVideoSize(&width, &height), E_NOINTERFACE);

    ASSERT_EQ(events->SetNotifyWindow(reinterpret_cast<OAHWND>(NotifyWindow()), kNotify, 0), S_OK);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Without this the message left from the first round would satisfy the wait in the second
        // one at once.
        posted.clear();
        ASSERT_EQ(control->Run(), S_OK);
        ASSERT_EQ(seeking->SetRate(1.0), S_OK);
        ASSERT_TRUE(WaitForPosted(kNotify, 15000)) << "no notification for the end of the clip";
        LONG code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        // The posted message only says that events are waiting; which event it was has to be read
        // from the queue.
        ASSERT_TRUE(NextEvent(events.Get(), &code, &p1, &p2, 1000));
        EXPECT_EQ(code, EC_COMPLETE);
        // What the player does at the end: stop, rewind, pause.
        EXPECT_EQ(control->Stop(), S_OK);
        // Moves only the current position back to the start. The stop position stays as it is,
        // because its pointer is null and its flag says no positioning.
        LONGLONG zero = 0;
        EXPECT_EQ(seeking->SetPositions(&zero, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
                  S_OK);
        // The second round therefore calls Run on a paused, rewound graph, and must still get its
        // own completion event.
        EXPECT_EQ(control->Pause(), S_OK);
        LONGLONG current = -1;
        EXPECT_EQ(seeking->GetCurrentPosition(&current), S_OK);
        EXPECT_EQ(current, 0);
    }
    EXPECT_EQ(events->SetNotifyWindow(0, 0, 0), S_OK);
    EXPECT_EQ(control->Stop(), S_OK);
}

// A second of stereo 16-bit silence at 44100 Hz.
fx::Bytes SilentWav() {
    // Writes the low byte first, as RIFF wants on any machine: 44100 is 0xAC44 and becomes 44 AC
    // 00 00.
    auto le32 = [](fx::Bytes& b, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // Copies exactly four characters and no terminator, so each tag has to be four long; "fmt "
    // needs its trailing space.
    auto text = [](fx::Bytes& b, const char* t) { b.insert(b.end(), t, t + 4); };
    const std::uint32_t data = 44100 * 4;
    fx::Bytes b;
    text(b, "RIFF");
    // The 36 bytes are "WAVE" (4), the whole format chunk (8 + 16) and the data chunk's tag and
    // size (8). With 176400 bytes of data the field holds 176436 and the file is 176444 bytes
    // long.
    le32(b, 36 + data);
    text(b, "WAVE");
    text(b, "fmt ");
    le32(b, 16);
    // Format 1 is plain PCM, followed by 2 channels, both as 16-bit little-endian numbers.
    b.insert(b.end(), {1, 0, 2, 0});
    le32(b, 44100);
    le32(b, 44100 * 4);
    // 4 bytes per frame and 16 bits per sample. These have to agree with the byte rate of 44100 *
    // 4 above.
    b.insert(b.end(), {4, 0, 16, 0});
    text(b, "data");
    le32(b, data);
    b.resize(b.size() + data, 0);
    return b;
}

TEST_F(PlaybackGraphTest, OtherAudioGoesThroughTheDecoders) {
    auto graph = NewGraph();
    ASSERT_EQ(graph->RenderFile(WriteFile("silence.wav", SilentWav()).c_str(), nullptr), S_OK);
    com::Ptr<IMediaSeeking> seeking;
    com::Ptr<IVideoWindow> video;
    ASSERT_EQ(graph.As(seeking), S_OK);
    ASSERT_EQ(graph.As(video), S_OK);
    LONGLONG duration = 0;
    EXPECT_EQ(seeking->GetDuration(&duration), S_OK);
    // Media time counts in units of 100 ns, so one second is 10,000,000.
    EXPECT_EQ(duration, 10'000'000);
    LONG visible = 0;
    EXPECT_EQ(video->get_Visible(&visible), E_NOINTERFACE);
    EXPECT_EQ(graph->RenderFile(WriteFile("again.wav", SilentWav()).c_str(), nullptr), VFW_E_WRONG_STATE)
        << "one file per graph";
}

TEST_F(PlaybackGraphTest, FilesNothingCanPlayAreRefused) {
    // notes.txt and renamed.mid hold the same bytes, so a MIDI extension alone must not get a file
    // accepted.
    struct Case {
        const char* name;
        fx::Bytes bytes;
    } cases[] = {
        {"notes.txt", fx::NotMidi()},
        {"renamed.mid", fx::NotMidi()},
        {"cut.mid", fx::Truncated()},
        {"noise.dat", fx::Bytes(4096, 0x5A)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new graph for each case, so that a refusal comes from the file and not from what an
        // earlier call left in the graph.
        auto graph = NewGraph();
        HRESULT hr = graph->RenderFile(WriteFile(c.name, c.bytes).c_str(), nullptr);
        // Any failure code will do, since failing HRESULTs are negative.
        EXPECT_LT(hr, 0);
    }
    auto graph = NewGraph();
    EXPECT_LT(graph->RenderFile(sys::Utf8ToUtf16(Scratch("missing.mid")).c_str(), nullptr), 0);
}

TEST_F(PlaybackGraphTest, FaultsReachTheNamedCalls) {
    IGraphBuilder* raw = nullptr;
    com::testing::FailNext("CoCreateInstance:FilterGraph", E_OUTOFMEMORY);
    EXPECT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&raw)), E_OUTOFMEMORY);
    EXPECT_EQ(raw, nullptr);

    auto graph = NewGraph();
    std::u16string file = WriteFile("short.mid", ShortTune());
    com::testing::FailNext("RenderFile", VFW_E_CANNOT_RENDER);
    EXPECT_EQ(graph->RenderFile(file.c_str(), nullptr), VFW_E_CANNOT_RENDER);
    // The same call on the same graph now succeeds: a fault set with FailNext is used up by one
    // call, and the refused RenderFile did not count as the graph's one file.
    ASSERT_EQ(graph->RenderFile(file.c_str(), nullptr), S_OK);

    for (const char* name :
         {"IMediaControl", "IMediaEventEx", "IMediaSeeking", "IVideoWindow", "IBasicVideo", "IBasicAudio"}) {
        com::testing::FailNext(std::string("QueryInterface:") + name, E_NOINTERFACE);
    }
    com::Ptr<IMediaControl> control;
    com::Ptr<IMediaEventEx> events;
    com::Ptr<IVideoWindow> video;
    EXPECT_EQ(graph.As(control), E_NOINTERFACE);
    EXPECT_EQ(graph.As(events), E_NOINTERFACE);
    // Only the faults for IMediaControl and IMediaEventEx have been used up by now. The other four
    // are still waiting, and the one for IVideoWindow would make the query below fail.
    com::testing::ClearFaults();
    ASSERT_EQ(graph.As(control), S_OK);
    ASSERT_EQ(graph.As(events), S_OK);
    ASSERT_EQ(graph.As(video), S_OK);

    com::testing::FailNext("SetNotifyWindow", E_FAIL);
    EXPECT_EQ(events->SetNotifyWindow(reinterpret_cast<OAHWND>(NotifyWindow()), kNotify, 0), E_FAIL);
    com::testing::FailNext("get_Visible", E_UNEXPECTED);
    LONG visible = 0;
    EXPECT_EQ(video->get_Visible(&visible), E_UNEXPECTED);
    com::testing::FailNext("Run", E_ACCESSDENIED);
    EXPECT_EQ(control->Run(), E_ACCESSDENIED);
    // Starts at a value that is no graph state, so GetState has to fill it in for the check to
    // pass.
    OAFilterState state = -1;
    control->GetState(0, &state);
    EXPECT_EQ(state, State_Stopped) << "a refused Run leaves the graph as it was";
}

}  // namespace
}  // namespace media_test
