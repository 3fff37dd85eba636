/*
 * Checks the COM identity rules on a filter graph by asking each interface for the next one and
 * watching a single reference count grow and shrink. Two helpers do the measuring: one reads the
 * count without changing it, the other gets the IUnknown pointer that identifies an object. A
 * graph with a rendered file is used, so that duration and volume can also be tried through the
 * interfaces obtained.
 */
#include "media/MediaFixture.h"
#include "midi/MidiFixtures.h"
#include "platform/system/Utf16.h"

namespace media_test {
namespace {
namespace fx = midi::fixtures;

// Release returns the count left after it, so the pair reads the count and leaves it unchanged.
ULONG Count(IUnknown* u) {
    u->AddRef();
    return u->Release();
}

template <typename I>
IUnknown* IdentityOf(I* p) {
    // The reference is given back at once, so the result is borrowed: it is good for comparing,
    // and for use only while something else holds the object.
    IUnknown* u = nullptr;
    EXPECT_EQ(p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&u)), S_OK);
    if (u) u->Release();
    return u;
}

class GraphIdentityTest : public MediaTest {};

// Every interface of a graph is the graph: one identity, one reference count,
// whichever interface a reference was taken or given back through.
TEST_F(GraphIdentityTest, EveryInterfaceIsTheOneGraphAndSharesItsCount) {
    auto graph = NewGraph();
    std::string path = Scratch("scale.mid");
    ASSERT_TRUE(fx::WriteFile(path, fx::CMajorScale(1)));
    ASSERT_EQ(graph->RenderFile(sys::Utf8ToUtf16(path).c_str(), nullptr), S_OK);
    IUnknown* id = IdentityOf(graph.Get());
    ASSERT_NE(id, nullptr);
    // Only the graph variable counts here, so nothing inside the rendered graph may hold a counted
    // reference to it.
    EXPECT_EQ(Count(id), 1u);
    com::Ptr<IMediaControl> control;
    com::Ptr<IMediaEventEx> events;
    com::Ptr<IMediaSeeking> seeking;
    com::Ptr<IVideoWindow> video;
    com::Ptr<IBasicVideo> basicVideo;
    com::Ptr<IBasicAudio> audio;
    com::Ptr<IMediaEvent> ev;
    com::Ptr<IFilterGraph> fg;
    ASSERT_EQ(graph.As(control), S_OK);
    EXPECT_EQ(Count(id), 2u);
    ASSERT_EQ(control.As(events), S_OK);
    EXPECT_EQ(Count(id), 3u);
    ASSERT_EQ(events.As(seeking), S_OK);
    EXPECT_EQ(Count(id), 4u);
    ASSERT_EQ(seeking.As(video), S_OK);
    EXPECT_EQ(Count(id), 5u);
    ASSERT_EQ(video.As(basicVideo), S_OK);
    EXPECT_EQ(Count(id), 6u);
    ASSERT_EQ(basicVideo.As(audio), S_OK);
    EXPECT_EQ(Count(id), 7u);
    ASSERT_EQ(audio.As(ev), S_OK);
    EXPECT_EQ(Count(id), 8u);
    ASSERT_EQ(ev.As(fg), S_OK);
    EXPECT_EQ(Count(id), 9u);
    EXPECT_EQ(IdentityOf(control.Get()), id);
    EXPECT_EQ(IdentityOf(events.Get()), id);
    EXPECT_EQ(IdentityOf(seeking.Get()), id);
    EXPECT_EQ(IdentityOf(video.Get()), id);
    EXPECT_EQ(IdentityOf(basicVideo.Get()), id);
    EXPECT_EQ(IdentityOf(audio.Get()), id);
    EXPECT_EQ(IdentityOf(ev.Get()), id);
    EXPECT_EQ(IdentityOf(fg.Get()), id);
    EXPECT_EQ(Count(audio.Get()), 9u);
    EXPECT_EQ(Count(seeking.Get()), 9u);
    LONGLONG d = 0;
    EXPECT_EQ(seeking->GetDuration(&d), S_OK);
    EXPECT_EQ(d, fx::kScaleLength);
    EXPECT_EQ(audio->put_Volume(-100), S_OK);
    LONG v = 0;
    EXPECT_EQ(audio->get_Volume(&v), S_OK);
    EXPECT_EQ(v, -100);
    // Releasing through facets leaves the graph alive until the last one.
    control = nullptr;
    events = nullptr;
    seeking = nullptr;
    video = nullptr;
    basicVideo = nullptr;
    ev = nullptr;
    fg = nullptr;
    // Seven of the nine references are gone, which leaves graph and audio.
    EXPECT_EQ(Count(id), 2u);
    graph = nullptr;
    // Asked through audio, now the sole owner; releasing it below ends the graph.
    EXPECT_EQ(Count(audio.Get()), 1u);
    audio = nullptr;
}

}  // namespace
}  // namespace media_test
