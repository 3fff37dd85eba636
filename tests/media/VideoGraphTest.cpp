// A filter graph rendering clips with pictures: the video's size, its frames
// painted in a child of the owner the program names, scaled to the place it
// is given, input on the picture passed on to the drain, sound-only files
// without video, a missing video decoder refused, and the sound of a clip
// with pictures recorded unchanged.
#include <cstdlib>

#include "media/MediaFixture.h"
#include "platform/system/Utf16.h"
#include "platform/win/Gdi.h"
#include "platform/win/Testing.h"
#include "support/base/WavFile.h"
#include "support/clips/TestClips.h"

namespace media_test {
namespace {

// The size a default clip's picture is expected to have. Placed at this size it is shown unscaled,
// and halving both tests the scaling.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// One button release as the drain received it, in the drain window's client coordinates.
struct Click {
    UINT message;
    int x, y;
};
// Global because a window procedure has no fixture to reach. It outlives a test, so SetUp empties
// it.
std::vector<Click> g_drained;

// Records button releases only, so a press and its release add one entry. Every message still goes
// on to the default procedure, which erases the window with the class's brush.
LRESULT DrainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_RBUTTONUP || message == WM_LBUTTONUP)
        g_drained.push_back({message, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Compares the three low bytes, each within 40, and ignores the top one. 0xE0F01E is near 0xFFFF00
// (off by 31, 15 and 30); a single byte off by 41 is not. Both values need the same channel order.
bool Near(DWORD pixel, unsigned expected) {
    for (int shift : {0, 8, 16}) {
        int got = static_cast<int>((pixel >> shift) & 0xFF), want = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(got - want) > 40) return false;
    }
    return true;
}

class VideoGraphTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        g_drained.clear();
    }

    void TearDown() override {
        // Still null in tests that never ask for an owner.
        if (m_owner) DestroyWindow(m_owner);
        MediaTest::TearDown();
    }

    // An EXPECT, since a fatal assertion cannot be used in a function that returns a value. After
    // a failure the path is still returned.
    std::string Clip(const char* name, const clips::ClipShape& shape = {}) {
        std::string path = Scratch(name);
        EXPECT_TRUE(clips::WriteOggClip(path, shape)) << "GStreamer could not make " << name;
        return path;
    }

    static HRESULT Render(IGraphBuilder* graph, const std::string& path) {
        return graph->RenderFile(sys::Utf8ToUtf16(path).c_str(), nullptr);
    }

    // A frameless top-level window, shown, so that its client area is its
    // framebuffer; it is also the drain.
    HWND Owner() {
        // Window classes last for the whole process, so only the first test to get here registers
        // this one; `existing` serves just the lookup.
        WNDCLASSA existing;
        if (!GetClassInfoA(nullptr, "VideoTestOwner", &existing)) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = DrainProc;
            wc.lpszClassName = "VideoTestOwner";
            wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
            RegisterClassA(&wc);
        }
        // At 400 by 300 the owner is larger than the picture, which leaves background to check
        // beside it. Call this once a test: TearDown destroys only the handle kept in m_owner.
        m_owner =
            CreateWindowExA(0, "VideoTestOwner", "owner", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(m_owner, SW_SHOW);
        return m_owner;
    }

    // The program's steps: a borderless child of the owner, input to the
    // owner, placed at `rect`.
    static void Attach(IVideoWindow* video, HWND owner, int left, int top, int width, int height) {
        // The interface takes window handles as integers. A failed assertion below leaves this
        // helper only, not the test that called it.
        auto handle = reinterpret_cast<OAHWND>(owner);
        LONG style = 0;
        ASSERT_EQ(video->get_WindowStyle(&style), S_OK);
        // Changes only the frame and child bits of the style just read, keeping the rest. The
        // position is set last, when the window has its owner, because it is meant in the owner's
        // client area.
        ASSERT_EQ(video->put_WindowStyle((style & ~static_cast<LONG>(WS_CAPTION | WS_THICKFRAME)) | WS_CHILD), S_OK);
        ASSERT_EQ(video->put_Owner(handle), S_OK);
        ASSERT_EQ(video->put_MessageDrain(handle), S_OK);
        ASSERT_EQ(video->SetWindowPosition(left, top, width, height), S_OK);
    }

    // Waits until every bar shows at its centre in a picture placed at
    // `left`, `top`, `width` wide; the first bar that does not, or -1.
    int WaitForBars(int left, int top, int width) {
        // Starts as a failure, so that -1 can only come from a pass in which every bar matched.
        // Each pass starts again from the first bar, and messages are pumped between passes so the
        // picture can be painted.
        int wrong = 0;
        win::testing::PumpUntil(
            [&] {
                wrong = -1;
                for (int i = 0; i < static_cast<int>(clips::BarColours().size()); ++i) {
                    // Samples ten rows below the picture's top, in the owner's coordinates: a
                    // picture placed at 40, 30 is read in row 40. The bar's centre is worked out
                    // for the shown width, so a picture that was not scaled fails.
                    DWORD pixel = win::testing::PixelAt(m_owner, left + clips::BarCentre(i, width), top + 10);
                    if (!Near(pixel, clips::BarColours()[i])) {
                        wrong = i;
                        return false;
                    }
                }
                return true;
            },
            5000);
        return wrong;
    }

    HWND m_owner = nullptr;
};

TEST_F(VideoGraphTest, PicturePaintsInTheOwnersChildScaledToItsPlace) {
    auto graph = NewGraph();
    ASSERT_EQ(Render(graph.Get(), Clip("bars.ogg")), S_OK);
    com::Ptr<IVideoWindow> video;
    com::Ptr<IBasicVideo> basic;
    com::Ptr<IMediaControl> control;
    // Three interfaces of the same graph, so what is set through one acts on the picture the
    // others report on.
    ASSERT_EQ(graph.As(video), S_OK);
    ASSERT_EQ(graph.As(basic), S_OK);
    ASSERT_EQ(graph.As(control), S_OK);
    LONG width = 0, height = 0, visible = 0;
    ASSERT_EQ(basic->GetVideoSize(&width, &height), S_OK);
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    EXPECT_EQ(video->get_Visible(&visible), S_OK);

    HWND owner = Owner();
    Attach(video.Get(), owner, 0, 0, kWidth, kHeight);
    ASSERT_EQ(control->Pause(), S_OK);
    // The first frame shows once paused; the picture fills its place.
    EXPECT_EQ(WaitForBars(0, 0, kWidth), -1) << "a colour bar is not where it belongs";
    // Five pixels right of the picture but still inside the owner. The last bar is the one
    // compared, as its colour is what would show if the picture ran on too far.
    EXPECT_FALSE(Near(win::testing::PixelAt(owner, kWidth + 5, 10), clips::BarColours().back()))
        << "the picture spilt out of its place";

    // Moved and halved while it runs, the picture follows.
    ASSERT_EQ(video->SetWindowPosition(40, 30, kWidth / 2, kHeight / 2), S_OK);
    LONG l = 0, t = 0, w = 0, h = 0;
    EXPECT_EQ(video->GetWindowPosition(&l, &t, &w, &h), S_OK);
    // Compared as one list, so a failure prints all four numbers.
    EXPECT_EQ((std::vector<LONG>{l, t, w, h}), (std::vector<LONG>{40, 30, kWidth / 2, kHeight / 2}));
    ASSERT_EQ(control->Run(), S_OK);
    EXPECT_EQ(WaitForBars(40, 30, kWidth / 2), -1) << "the picture did not follow its new place";

    // Hidden, the owner's own background shows again.
    ASSERT_EQ(video->put_Visible(OAFALSE), S_OK);
    // Looks at the point where bar 1 was sampled, row 30 + 10, and waits for 0xFFFF00 to go. The
    // owner's white differs from it by 255 in the low byte, far over the tolerance of 40.
    EXPECT_TRUE(win::testing::PumpUntil(
        [&] { return !Near(win::testing::PixelAt(owner, 40 + clips::BarCentre(1, kWidth / 2), 40), 0xFFFF00); }, 2000));
    control->Stop();
}

TEST_F(VideoGraphTest, ClicksOnThePictureReachTheDrainAtTheDrainsPoint) {
    auto graph = NewGraph();
    ASSERT_EQ(Render(graph.Get(), Clip("bars.ogg")), S_OK);
    com::Ptr<IVideoWindow> video;
    ASSERT_EQ(graph.As(video), S_OK);
    HWND owner = Owner();
    // Placed away from the owner's corner so that the two coordinate systems differ: the owner's
    // point 50, 60 is 40, 40 in the picture. A drain given the child's own point would fail the
    // checks below.
    Attach(video.Get(), owner, 10, 20, kWidth, kHeight);
    win::testing::PumpIdle();
    win::testing::MouseDown(owner, 50, 60, 3);
    win::testing::MouseUp(owner, 50, 60, 3);
    win::testing::MouseDown(owner, 70, 80, 1);
    win::testing::MouseUp(owner, 70, 80, 1);
    // Fatal, because the lines below index the first two entries. Two presses and two releases
    // make two entries.
    ASSERT_TRUE(win::testing::PumpUntil([] { return g_drained.size() >= 2; }, 2000));
    EXPECT_EQ(g_drained[0].message, static_cast<UINT>(WM_RBUTTONUP));
    EXPECT_EQ(g_drained[0].x, 50);
    EXPECT_EQ(g_drained[0].y, 60);
    EXPECT_EQ(g_drained[1].message, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_EQ(g_drained[1].x, 70);
    EXPECT_EQ(g_drained[1].y, 80);
}

TEST_F(VideoGraphTest, SoundOnlyFilesHaveNoVideo) {
    struct Case {
        const char* name;
        bool ogg;
    };
    // One container that could hold pictures but has none here, and one that holds sound alone;
    // both must behave alike.
    for (const Case& c : {Case{"sound.ogg", true}, Case{"sound.wav", false}}) {
        SCOPED_TRACE(c.name);
        std::string path = Scratch(c.name);
        clips::ClipShape shape;
        shape.video = false;
        ASSERT_TRUE(c.ogg ? clips::WriteOggClip(path, shape) : clips::WriteWavClip(path, 1.0));
        auto graph = NewGraph();
        ASSERT_EQ(Render(graph.Get(), path), S_OK);
        com::Ptr<IVideoWindow> video;
        com::Ptr<IBasicVideo> basic;
        ASSERT_EQ(graph.As(video), S_OK);
        ASSERT_EQ(graph.As(basic), S_OK);
        LONG value = 0, other = 0;
        // The interfaces themselves are handed out even without video. It is the calls on them
        // that fail, and that is how a program learns there is no picture.
        EXPECT_EQ(video->get_Visible(&value), E_NOINTERFACE);
        EXPECT_EQ(video->put_Owner(0), E_NOINTERFACE);
        EXPECT_EQ(video->SetWindowPosition(0, 0, 10, 10), E_NOINTERFACE);
        EXPECT_EQ(basic->GetVideoSize(&value, &other), E_NOINTERFACE);
    }
}

TEST_F(VideoGraphTest, AMissingVideoDecoderFailsTheRenderAndLeavesNothing) {
    // Written before the decoder is hidden, so that only the render meets its absence.
    std::string clip = Clip("bars.ogg");
    auto graph = NewGraph();
    {
        // The decoder is hidden for as long as this object lives, so the failing render has to
        // stay inside the braces.
        clips::HiddenDecoder missing("theoradec");
        // Asks for a failure code: a success code that reports a partial render would not pass.
        EXPECT_TRUE(FAILED(Render(graph.Get(), clip))) << "half a clip was rendered";
    }
    // Nothing of the failed render is left: the same graph renders the clip
    // afresh once the decoder is back.
    ASSERT_EQ(Render(graph.Get(), clip), S_OK);
    com::Ptr<IBasicVideo> basic;
    ASSERT_EQ(graph.As(basic), S_OK);
    LONG width = 0, height = 0;
    EXPECT_EQ(basic->GetVideoSize(&width, &height), S_OK);
    EXPECT_EQ(width, kWidth);
}

TEST_F(VideoGraphTest, SoundOfAClipWithPicturesIsRecordedUnchanged) {
    clips::ClipShape shape;
    shape.seconds = 2.0;
    std::string clip = Clip("av.ogg", shape);
    std::string wavPath = Scratch("av.wav");

    // The capture side, as the program builds it: the card's first device
    // into WAV Dest and the File Writer.
    com::Ptr<ICreateDevEnum> devices;
    ASSERT_EQ(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC, IID_PPV_ARGS(devices.Out())), S_OK);
    com::Ptr<IEnumMoniker> monikers;
    // With no capture device this call gives S_FALSE and no enumerator, so the exact comparison
    // with S_OK guards the use of `monikers` below.
    ASSERT_EQ(devices->CreateClassEnumerator(CLSID_AudioInputDeviceCategory, monikers.Out(), 0), S_OK);
    IMoniker* first = nullptr;
    ASSERT_EQ(monikers->Next(1, &first, nullptr), S_OK);
    // Next hands over a reference that the caller must release; adopting it takes that one over.
    auto moniker = com::Ptr<IMoniker>::Adopt(first);
    com::Ptr<IBaseFilter> capture, wavDest, writer;
    ASSERT_EQ(moniker->BindToObject(nullptr, nullptr, IID_PPV_ARGS(capture.Out())), S_OK);
    auto recorder = NewGraph();
    ASSERT_EQ(recorder->AddFilter(capture.Get(), u"Audio Capture"), S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_WavDest, nullptr, CLSCTX_INPROC, IID_PPV_ARGS(wavDest.Out())), S_OK);
    com::Ptr<IFileSinkFilter2> sink;
    ASSERT_EQ(CoCreateInstance(CLSID_FileWriter, nullptr, CLSCTX_INPROC, IID_PPV_ARGS(sink.Out())), S_OK);
    // The same filter seen twice: the sink interface sets the file name, the filter interface goes
    // into the graph.
    ASSERT_EQ(sink.As(writer), S_OK);
    ASSERT_EQ(recorder->AddFilter(wavDest.Get(), u"WAV Dest"), S_OK);
    ASSERT_EQ(recorder->AddFilter(writer.Get(), u"File Writer"), S_OK);
    ASSERT_EQ(sink->SetFileName(sys::Utf8ToUtf16(wavPath).c_str(), nullptr), S_OK);
    com::Ptr<IEnumPins> pins;
    ASSERT_EQ(capture->EnumPins(pins.Out()), S_OK);
    IPin* pin = nullptr;
    com::Ptr<IPin> output;
    int lines = 0;
    while (pins->Next(1, &pin, nullptr) == S_OK) {
        // Owns the pin for this round, so the `continue` below releases it too.
        auto held = com::Ptr<IPin>::Adopt(pin);
        PIN_DIRECTION d;
        if (held->QueryDirection(&d) != S_OK) continue;
        if (d == PINDIR_OUTPUT) output = held;
        // The loop-back line (the first) alone, at full level.
        com::Ptr<IAMAudioInputMixer> mixer;
        if (d == PINDIR_INPUT && held.As(mixer) == S_OK) {
            // `lines` counts only input pins that have a mixer. With three of them the first is
            // enabled and the other two disabled, so no other input is mixed into the recording.
            ASSERT_EQ(mixer->put_Enable(lines == 0 ? TRUE : FALSE), S_OK);
            ASSERT_EQ(mixer->put_MixLevel(1.0), S_OK);
            ++lines;
        }
    }
    ASSERT_TRUE(output);
    // WAV Dest and the File Writer are already in the graph, so rendering the pin can connect
    // through them to the file.
    ASSERT_EQ(recorder->Render(output.Get()), S_OK);
    com::Ptr<IMediaControl> recording;
    ASSERT_EQ(recorder.As(recording), S_OK);

    auto player = NewGraph();
    ASSERT_EQ(Render(player.Get(), clip), S_OK);
    com::Ptr<IVideoWindow> video;
    com::Ptr<IMediaControl> playing;
    com::Ptr<IMediaEventEx> events;
    ASSERT_EQ(player.As(video), S_OK);
    ASSERT_EQ(player.As(playing), S_OK);
    ASSERT_EQ(player.As(events), S_OK);
    Attach(video.Get(), Owner(), 0, 0, kWidth, kHeight);

    // The recorder starts first so that the clip's opening is not lost. The sound therefore begins
    // somewhere inside the recording, and the comparison at the end has to align the two.
    ASSERT_EQ(recording->Run(), S_OK);
    ASSERT_EQ(playing->Run(), S_OK);
    LONG code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    // Other events are read and passed over until EC_COMPLETE comes or NextEvent gives up.
    bool completed = false;
    while (!completed && NextEvent(events.Get(), &code, &p1, &p2, 15000)) completed = code == EC_COMPLETE;
    EXPECT_TRUE(completed) << "the clip did not play to its end";
    // Must come before the file is read: it lets the data still under way reach the writer, then
    // stops the graph.
    ASSERT_EQ(recording->StopWhenReady(), S_OK);
    playing->Stop();

    WavFile wav = ReadWavFile(wavPath);
    ASSERT_TRUE(wav.valid) << wav.problem;
    std::vector<float> reference = clips::DecodeLeftChannel(clip);
    // Guards against a comparison with next to nothing: at 44100 Hz this is one second, half of
    // the clip.
    ASSERT_GT(reference.size(), 44100u);
    // Left channel against left channel, by correlation and not sample for sample.
    EXPECT_GE(AlignedCorrelation(reference, LeftChannel(wav.samples), 64), 0.99);
}

}  // namespace
}  // namespace media_test
