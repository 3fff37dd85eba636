#include "platform/media/graph/FilterGraph.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SoundCard.h"
#include "platform/com/ComObject.h"
#include "platform/system/DebugLog.h"
#include "platform/system/LastError.h"
#include "platform/system/Utf16.h"
#include "platform/media/PlaybackInterfaces.h"
#include "platform/media/graph/DeviceArrivals.h"
#include "platform/media/graph/EventQueue.h"
#include "platform/media/graph/GraphAudio.h"
#include "platform/media/graph/GraphBus.h"
#include "platform/media/graph/GraphContext.h"
#include "platform/media/graph/GraphEvents.h"
#include "platform/media/graph/GraphFilters.h"
#include "platform/media/graph/GraphSeeking.h"
#include "platform/media/graph/GraphVideo.h"
#include "platform/media/graph/PlaybackBranch.h"
#include "platform/media/graph/RunState.h"
#include "platform/media/gst/GstSupport.h"

namespace media {
namespace {

constexpr int kPrerollTimeoutMs = 10000;
constexpr int kRunTimeoutMs = 2000;
// A sound server's idle monitor takes up to 2 s for its first buffer.
constexpr int kCaptureStartTimeoutMs = 4000;
constexpr int kDrainTimeoutMs = 3000;
constexpr int kStopTimeoutMs = 2000;

GstElement* NewPipeline() {
    gst::EnsureInitialised();
    GstElement* pipeline = gst_pipeline_new(nullptr);
    gst_object_ref_sink(pipeline);
    return pipeline;
}

// The graph itself: its filters, what RenderFile builds, and the state
// machine of Run, Pause and Stop. Events, seeking, video and audio are
// facets on the same object.
class FilterGraph final : public com::Object<IGraphBuilder, IMediaControl>, private GraphContext {
public:
    FilterGraph(audio::SoundCard& card, const PlaybackRoute& route) : m_card(card), m_route(route) {
        m_bus.Listen(m_pipeline);
        m_card.AddDeviceListener(&m_arrivals);
    }

    ~FilterGraph() override {
        m_card.RemoveDeviceListener(&m_arrivals);
        // A graph released while it writes still finishes its file.
        if (m_state != State_Stopped) Stop();
        m_video.DestroyVideoWindow();
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        m_bus.StopListening(m_pipeline);
        m_filters.LeaveAll();
        gst_object_unref(m_pipeline);
    }

    com::detail::FoundInterface FindExtraInterface(REFIID iid) override {
        if (iid == IFilterGraph::kIid) return {static_cast<IFilterGraph*>(this), IFilterGraph::kName};
        if (iid == IMediaEventEx::kIid) return {static_cast<IMediaEventEx*>(&m_events), IMediaEventEx::kName};
        if (iid == IMediaEvent::kIid) return {static_cast<IMediaEvent*>(&m_events), IMediaEvent::kName};
        if (iid == IMediaSeeking::kIid) return {static_cast<IMediaSeeking*>(&m_seeking), IMediaSeeking::kName};
        if (iid == IVideoWindow::kIid) return {static_cast<IVideoWindow*>(&m_video), IVideoWindow::kName};
        if (iid == IBasicVideo::kIid) return {static_cast<IBasicVideo*>(&m_video), IBasicVideo::kName};
        if (iid == IBasicAudio::kIid) return {static_cast<IBasicAudio*>(&m_audio), IBasicAudio::kName};
        return {};
    }

    // IFilterGraph
    HRESULT AddFilter(IBaseFilter* filter, LPCOLESTR name) override { return m_filters.Add(filter, name); }

    HRESULT RemoveFilter(IBaseFilter* filter) override {
        const GraphFilter* held = m_filters.Find(filter);
        if (!held) return VFW_E_NOT_FOUND;
        // A writer taken out of a running graph still finishes its file:
        // the graph stops (and drains) first.
        if (m_state != State_Stopped && held->gst->Role() != FilterRole::Capture && !m_filters.WrittenFile().empty())
            Stop();
        return m_filters.Remove(filter);
    }

    HRESULT FindFilterByName(LPCOLESTR name, IBaseFilter** out) override { return m_filters.FindByName(name, out); }

    // IGraphBuilder
    HRESULT Render(IPin* pin) override { return m_filters.Render(pin); }

    HRESULT RenderFile(LPCOLESTR file, LPCOLESTR) override {
        if (!file) return E_POINTER;
        HRESULT hr = com::CheckFault("RenderFile");
        if (FAILED(hr)) return hr;
        if (m_branch) return VFW_E_WRONG_STATE;
        std::string path = sys::Utf16ToUtf8(file);
        if (!g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR)) {
            sys::DebugLogF("media", "RenderFile: no file %s", path.c_str());
            return HRESULT_FROM_WIN32(2);  // file not found
        }
        auto branch = std::make_unique<PlaybackBranch>();
        hr = Preroll(path, *branch);
        if (FAILED(hr)) {
            // Everything the render added goes; the graph is as it was.
            gst_element_set_state(m_pipeline, GST_STATE_NULL);
            ClearPipeline();
            return hr;
        }
        if (branch->knownDuration < 0) {
            gint64 ns = 0;
            if (gst_element_query_duration(m_pipeline, GST_FORMAT_TIME, &ns))
                branch->knownDuration = ns / gst::kNsPerUnit;
        }
        m_seeking.SetLength(std::max<LONGLONG>(0, branch->knownDuration));
        m_branch = std::move(branch);
        return S_OK;
    }

    // IMediaControl
    HRESULT Run() override {
        HRESULT hr = com::CheckFault("Run");
        if (FAILED(hr)) return hr;
        for (const GraphFilter& f : m_filters.All()) f.gst->ResetDelivering();
        if (m_branch && m_state != State_Running && PlaysIntoAnotherDevice(*m_branch)) FollowThePlaybackDevice();
        // Every Run starts afresh, a paused graph's too.
        m_bus.SetRun(std::make_shared<RunState>(RunState::Kind::Run));
        if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
            sys::DebugLog("media", "Run: the pipeline refuses to play");
            gst_element_set_state(m_pipeline, m_branch ? GST_STATE_PAUSED : GST_STATE_NULL);
            if (m_state == State_Stopped) m_bus.SetRun(nullptr);
            return E_FAIL;
        }
        if (!gst::WaitForState(m_pipeline, GST_STATE_PLAYING, kRunTimeoutMs))
            sys::DebugLog("media", "Run: the pipeline is still on its way to playing");
        for (const GraphFilter& f : m_filters.All()) {
            if (f.gst->Role() == FilterRole::Capture && !f.gst->WaitUntilDelivering(kCaptureStartTimeoutMs))
                sys::DebugLog("media", "Run: the capture has delivered nothing yet");
        }
        m_state = State_Running;
        return S_OK;
    }

    // The user chose another capture device since the render: the player's
    // sound moves to that device's card, so its loop-back line hears it, and
    // the player goes on from where it stood.
    void FollowThePlaybackDevice() {
        gint64 position = 0;
        if (!gst_element_query_position(m_pipeline, GST_FORMAT_TIME, &position) || position < 0) position = 0;
        MoveToThePlaybackDevice(*m_branch);
        // The new sinks preroll from where the player stood.
        gst_element_seek_simple(m_pipeline, GST_FORMAT_TIME,
                                static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), position);
        gst::WaitForState(m_pipeline, GST_STATE_PAUSED, kPrerollTimeoutMs);
    }

    HRESULT Pause() override {
        // Pausing a stopped graph starts a run that does not move yet.
        bool starts = m_state == State_Stopped;
        if (starts) m_bus.SetRun(std::make_shared<RunState>(RunState::Kind::Run));
        if (gst_element_set_state(m_pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
            if (starts) m_bus.SetRun(nullptr);
            return E_FAIL;
        }
        m_state = State_Paused;
        return S_OK;
    }

    HRESULT Stop() override {
        if (m_branch) {
            // As Windows does, a stopped player keeps its position: only
            // SetPositions moves it. Paused keeps it ready to run at once.
            gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
            gst::WaitForState(m_pipeline, GST_STATE_PAUSED, kStopTimeoutMs);
            EndRun();
            return S_OK;
        }
        std::string file = m_filters.WrittenFile();
        if (!file.empty() && m_state != State_Stopped) {
            if (std::shared_ptr<RunState> run = m_bus.CurrentRun()) Drain(*run);
        }
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        if (!file.empty()) m_filters.FinishWrittenFile();
        EndRun();
        return S_OK;
    }

    HRESULT StopWhenReady() override { return Stop(); }

    HRESULT GetState(LONG, OAFilterState* state) override {
        if (!state) return E_POINTER;
        *state = m_state;
        return S_OK;
    }

private:
    // GraphContext
    GstElement* Pipeline() const override { return m_pipeline; }
    const PlaybackBranch* Branch() const override { return m_branch.get(); }
    OAFilterState State() const override { return m_state; }

    // Builds `branch` into the pipeline and prerolls it; what goes wrong on
    // the way is the answer, not an event.
    HRESULT Preroll(const std::string& path, PlaybackBranch& branch) {
        auto preroll = std::make_shared<RunState>(RunState::Kind::Preroll);
        std::shared_ptr<RunState> outer = m_bus.CurrentRun();
        m_bus.SetRun(preroll);
        HRESULT hr = BuildPlaybackBranch(m_pipeline, path, m_card, m_route, branch);
        if (SUCCEEDED(hr)) {
            gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
            if (!gst::WaitForState(m_pipeline, GST_STATE_PAUSED, kPrerollTimeoutMs) || preroll->ErrorSeen() ||
                branch.linkedStreams == 0 || branch.undecodable) {
                sys::DebugLogF("media", "RenderFile: nothing in %s can be played", path.c_str());
                hr = VFW_E_UNSUPPORTED_STREAM;
            }
        }
        m_bus.SetRun(std::move(outer));
        return hr;
    }

    void EndRun() {
        m_state = State_Stopped;
        m_bus.SetRun(nullptr);
    }

    // End of stream into every capture, awaited at the writer, so that the
    // WAV encoder writes its final sizes before the file is closed.
    void Drain(RunState& run) {
        run.BeginDrain();
        if (!run.ErrorSeen()) {
            for (const GraphFilter& f : m_filters.All())
                if (f.gst->Role() == FilterRole::Capture) f.gst->EndStream();
            if (!run.AwaitDrained(kDrainTimeoutMs))
                sys::DebugLogF("media", "the writer did not finish within %d ms; its header is corrected",
                               kDrainTimeoutMs);
        } else {
            sys::DebugLog("media", "stopping a graph after an error; the file keeps what was written");
        }
        run.EndDrain();
    }

    // Removes the elements a failed render added.
    void ClearPipeline() {
        GstIterator* it = gst_bin_iterate_elements(GST_BIN(m_pipeline));
        std::vector<GstElement*> doomed;
        GValue item = G_VALUE_INIT;
        while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
            auto* e = GST_ELEMENT(g_value_get_object(&item));
            if (!m_filters.Holds(e)) doomed.push_back(GST_ELEMENT(gst_object_ref(e)));
            g_value_reset(&item);
        }
        g_value_unset(&item);
        gst_iterator_free(it);
        for (GstElement* e : doomed) {
            gst_bin_remove(GST_BIN(m_pipeline), e);
            gst_object_unref(e);
        }
    }

    audio::SoundCard& m_card;
    const PlaybackRoute& m_route;
    GstElement* m_pipeline = NewPipeline();
    std::shared_ptr<EventQueue> m_queue = std::make_shared<EventQueue>();
    GraphFilters m_filters{m_pipeline, *this, m_queue};
    GraphBus m_bus{m_queue};
    DeviceArrivals m_arrivals{m_filters, m_queue};
    GraphEvents m_events{*Identity(), m_queue};
    GraphSeeking m_seeking{*Identity(), *this};
    GraphVideo m_video{*Identity(), *this};
    GraphAudio m_audio{*Identity()};
    std::unique_ptr<PlaybackBranch> m_branch;
    OAFilterState m_state = State_Stopped;
};

}  // namespace

HRESULT CreateFilterGraph(audio::SoundCard& card, const PlaybackRoute& route, REFIID iid, void** out) {
    com::Ptr<FilterGraph> graph = com::MakeObject<FilterGraph>(card, route);
    return graph->QueryInterface(iid, out);
}

}  // namespace media
