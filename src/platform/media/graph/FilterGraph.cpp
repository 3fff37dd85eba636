#include "platform/media/graph/FilterGraph.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/SoundCard.h"
#include "platform/com/ComObject.h"
#include "platform/system/LastError.h"
#include "platform/system/Utf16.h"
#include "platform/media/PlaybackInterfaces.h"
#include "platform/media/filters/GstFilter.h"
#include "platform/media/filters/WavSizeCap.h"
#include "platform/media/graph/EventQueue.h"
#include "platform/media/graph/PlaybackBranch.h"
#include "platform/media/gst/GstSupport.h"
#include "platform/media/gst/WavHeaderRepair.h"

namespace media {
namespace {

constexpr int kPrerollTimeoutMs = 10000;
constexpr int kRunTimeoutMs = 2000;
constexpr int kDrainTimeoutMs = 3000;
constexpr int kSeekTimeoutMs = 2000;

HRESULT HResultOfError(const GError* error) {
    if (error && error->domain == WavSizeCapErrorQuark()) return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
    if (error && error->domain == GST_RESOURCE_ERROR) {
        switch (error->code) {
            case GST_RESOURCE_ERROR_NO_SPACE_LEFT: return HRESULT_FROM_WIN32(112);  // disk full
            case GST_RESOURCE_ERROR_OPEN_WRITE:
            case GST_RESOURCE_ERROR_OPEN_READ_WRITE: return E_ACCESSDENIED;
            case GST_RESOURCE_ERROR_WRITE: return HRESULT_FROM_WIN32(29);  // write fault
            default: break;
        }
    }
    return E_FAIL;
}

struct GraphFilter {
    com::Ptr<IBaseFilter> filter;
    com::Ptr<IGstFilter> gst;
    std::u16string name;
};

class FilterGraph
    : public com::Object<IGraphBuilder, IMediaControl, IMediaEventEx, IMediaSeeking, IVideoWindow, IBasicVideo,
                         IBasicAudio> {
public:
    FilterGraph() {
        gst::EnsureInitialised();
        m_pipeline = gst_pipeline_new(nullptr);
        gst_object_ref_sink(m_pipeline);
        GstBus* bus = gst_element_get_bus(m_pipeline);
        gst_bus_set_sync_handler(bus, &FilterGraph::OnBusMessage, this, nullptr);
        gst_object_unref(bus);
        audio::CurrentSoundCard().AddDeviceListener(&m_arrivals);
    }

    ~FilterGraph() override {
        audio::CurrentSoundCard().RemoveDeviceListener(&m_arrivals);
        // A graph released while it writes still finishes its file.
        if (m_state != State_Stopped) Stop();
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        GstBus* bus = gst_element_get_bus(m_pipeline);
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        for (GraphFilter& f : m_filters) {
            f.gst->SetEventQueue(nullptr);
            f.filter->JoinFilterGraph(nullptr, nullptr);
            gst_bin_remove(GST_BIN(m_pipeline), f.gst->Bin());
        }
        m_filters.clear();
        gst_object_unref(m_pipeline);
    }

    com::detail::FoundInterface FindExtraInterface(REFIID iid) override {
        if (iid == IFilterGraph::kIid) return {static_cast<IFilterGraph*>(this), IFilterGraph::kName};
        if (iid == IMediaEvent::kIid) return {static_cast<IMediaEvent*>(this), IMediaEvent::kName};
        return {};
    }

    // IFilterGraph
    HRESULT AddFilter(IBaseFilter* filter, LPCOLESTR name) override {
        if (!filter) return E_POINTER;
        com::Ptr<IGstFilter> gst;
        if (FAILED(filter->QueryInterface(IID_PPV_ARGS(gst.Out())))) {
            gst::Log("media: AddFilter of a filter that is not the layer's\n");
            return E_INVALIDARG;
        }
        std::u16string chosen = name ? std::u16string(name) : std::u16string();
        if (chosen.empty()) chosen = u"Filter " + sys::Utf8ToUtf16(std::to_string(m_filters.size() + 1));
        for (const GraphFilter& f : m_filters) {
            if (f.filter.Get() == filter) return VFW_E_DUPLICATE_NAME;
            if (f.name == chosen) return VFW_E_DUPLICATE_NAME;
        }
        if (!gst_bin_add(GST_BIN(m_pipeline), gst->Bin())) {
            gst::Log("media: AddFilter: the filter is in another graph\n");
            return E_FAIL;
        }
        filter->JoinFilterGraph(static_cast<IFilterGraph*>(this), chosen.c_str());
        gst->SetEventQueue(m_events);
        m_filters.push_back({com::Ptr<IBaseFilter>::Share(filter), std::move(gst), std::move(chosen)});
        return S_OK;
    }

    HRESULT RemoveFilter(IBaseFilter* filter) override {
        for (auto it = m_filters.begin(); it != m_filters.end(); ++it) {
            if (it->filter.Get() != filter) continue;
            // A writer taken out of a running graph still finishes its file:
            // the graph stops (and drains) first.
            FilterRole role = it->gst->Role();
            if (m_state != State_Stopped && role != FilterRole::Capture && !WrittenFile().empty()) {
                Stop();
                return RemoveFilter(filter);
            }
            DisconnectPins(filter);
            gst_element_set_state(it->gst->Bin(), GST_STATE_NULL);
            gst_bin_remove(GST_BIN(m_pipeline), it->gst->Bin());
            it->gst->SetEventQueue(nullptr);
            filter->JoinFilterGraph(nullptr, nullptr);
            m_filters.erase(it);
            return S_OK;
        }
        return VFW_E_NOT_FOUND;
    }

    HRESULT FindFilterByName(LPCOLESTR name, IBaseFilter** out) override {
        if (!name || !out) return E_POINTER;
        *out = nullptr;
        for (const GraphFilter& f : m_filters) {
            if (f.name != name) continue;
            *out = f.filter.Get();
            (*out)->AddRef();
            return S_OK;
        }
        return VFW_E_NOT_FOUND;
    }

    // IGraphBuilder
    HRESULT Render(IPin* pin) override {
        if (!pin) return E_POINTER;
        com::Ptr<IGstPin> from;
        if (FAILED(pin->QueryInterface(IID_PPV_ARGS(from.Out())))) return E_INVALIDARG;
        if (from->Direction() != PINDIR_OUTPUT) return E_INVALIDARG;
        GraphFilter* owner = FindFilter(from->OwnerFilter());
        if (!owner) return VFW_E_NOT_IN_GRAPH;
        com::Ptr<IPin> connected;
        if (SUCCEEDED(pin->ConnectedTo(connected.Out()))) return VFW_E_ALREADY_CONNECTED;

        // The one path a capture takes: capture, WAV Dest, File Writer.
        std::vector<std::pair<com::Ptr<IGstPin>, com::Ptr<IGstPin>>> links;
        com::Ptr<IGstPin> out = from;
        FilterRole role = owner->gst->Role();
        while (role != FilterRole::FileWriter) {
            FilterRole next = role == FilterRole::Capture ? FilterRole::WavDest : FilterRole::FileWriter;
            com::Ptr<IGstPin> in = FreePin(next, PINDIR_INPUT);
            if (!in) {
                gst::Log("media: Render: no free %s in the graph\n",
                         next == FilterRole::WavDest ? "WAV Dest" : "File Writer");
                return VFW_E_CANNOT_RENDER;
            }
            links.emplace_back(out, in);
            if (next == FilterRole::FileWriter) break;
            out = FreePin(next, PINDIR_OUTPUT);
            if (!out) return VFW_E_CANNOT_RENDER;
            role = next;
        }
        for (std::size_t i = 0; i < links.size(); ++i) {
            auto& [a, b] = links[i];
            if (gst_pad_link(a->Pad(), b->Pad()) != GST_PAD_LINK_OK) {
                gst::Log("media: Render: the pads refuse to link\n");
                for (std::size_t k = 0; k < i; ++k) Unlink(links[k].first.Get(), links[k].second.Get());
                return VFW_E_CANNOT_CONNECT;
            }
            a->SetConnected(AsPin(b.Get()));
            b->SetConnected(AsPin(a.Get()));
        }
        return S_OK;
    }

    HRESULT RenderFile(LPCOLESTR file, LPCOLESTR) override {
        if (!file) return E_POINTER;
        HRESULT hr = com::CheckFault("RenderFile");
        if (FAILED(hr)) return hr;
        if (m_branch) return VFW_E_WRONG_STATE;
        std::string path = sys::Utf16ToUtf8(file);
        if (!g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR)) {
            gst::Log("media: RenderFile: no file %s\n", path.c_str());
            return HRESULT_FROM_WIN32(2);  // file not found
        }
        auto branch = std::make_unique<PlaybackBranch>();
        m_rendering = true;
        hr = BuildPlaybackBranch(m_pipeline, path, *branch);
        if (SUCCEEDED(hr)) {
            gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
            if (!gst::WaitForState(m_pipeline, GST_STATE_PAUSED, kPrerollTimeoutMs) || m_errorSeen ||
                branch->linkedStreams == 0) {
                gst::Log("media: RenderFile: nothing in %s can be played\n", path.c_str());
                hr = VFW_E_UNSUPPORTED_STREAM;
            }
        }
        m_rendering = false;
        if (FAILED(hr)) {
            // Everything the render added goes; the graph is as it was.
            gst_element_set_state(m_pipeline, GST_STATE_NULL);
            ClearPipeline();
            m_errorSeen = false;
            return hr;
        }
        if (branch->knownDuration < 0) {
            gint64 ns = 0;
            if (gst_element_query_duration(m_pipeline, GST_FORMAT_TIME, &ns)) branch->knownDuration = ns / gst::kNsPerUnit;
        }
        m_duration = std::max<LONGLONG>(0, branch->knownDuration);
        m_stop = m_duration;
        m_branch = std::move(branch);
        return S_OK;
    }

    // IMediaControl
    HRESULT Run() override {
        HRESULT hr = com::CheckFault("Run");
        if (FAILED(hr)) return hr;
        for (GraphFilter& f : m_filters) f.gst->ResetDelivering();
        m_errorSeen = false;
        if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
            gst::Log("media: Run: the pipeline refuses to play\n");
            gst_element_set_state(m_pipeline, m_branch ? GST_STATE_PAUSED : GST_STATE_NULL);
            return E_FAIL;
        }
        if (!gst::WaitForState(m_pipeline, GST_STATE_PLAYING, kRunTimeoutMs))
            gst::Log("media: Run: the pipeline is still on its way to playing\n");
        for (GraphFilter& f : m_filters) {
            if (f.gst->Role() == FilterRole::Capture && !f.gst->WaitUntilDelivering(kRunTimeoutMs))
                gst::Log("media: Run: the capture has delivered nothing yet\n");
        }
        m_state = State_Running;
        return S_OK;
    }

    HRESULT Pause() override {
        if (gst_element_set_state(m_pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) return E_FAIL;
        m_state = State_Paused;
        return S_OK;
    }

    HRESULT Stop() override {
        if (m_branch) {
            // As Windows does, a stopped player keeps its position: only
            // SetPositions moves it. Paused keeps it ready to run at once.
            gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
            gst::WaitForState(m_pipeline, GST_STATE_PAUSED, kSeekTimeoutMs);
            m_state = State_Stopped;
            return S_OK;
        }
        std::string file = WrittenFile();
        if (!file.empty() && m_state != State_Stopped) Drain();
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        if (!file.empty() && g_file_test(file.c_str(), G_FILE_TEST_EXISTS)) RepairWavHeader(file);
        m_state = State_Stopped;
        return S_OK;
    }

    HRESULT StopWhenReady() override { return Stop(); }

    HRESULT GetState(LONG, OAFilterState* state) override {
        if (!state) return E_POINTER;
        *state = m_state;
        return S_OK;
    }

    // IMediaEvent(Ex)
    HRESULT GetEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG timeoutMs) override {
        return m_events->Take(code, param1, param2, timeoutMs);
    }
    HRESULT WaitForCompletion(LONG timeoutMs, LONG* code) override {
        if (!code) return E_POINTER;
        *code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        for (;;) {
            LONG c = 0;
            HRESULT hr = m_events->Take(&c, &p1, &p2, timeoutMs);
            if (FAILED(hr)) return hr;
            if (c == EC_COMPLETE || c == EC_ERRORABORT || c == EC_USERABORT) {
                *code = c;
                return S_OK;
            }
        }
    }
    HRESULT FreeEventParams(LONG, LONG_PTR, LONG_PTR) override { return S_OK; }
    HRESULT SetNotifyWindow(OAHWND window, LONG message, LONG_PTR instance) override {
        HRESULT hr = com::CheckFault("SetNotifyWindow");
        if (FAILED(hr)) return hr;
        m_events->SetNotify(reinterpret_cast<HWND>(window), static_cast<UINT>(message), instance);
        return S_OK;
    }
    HRESULT SetNotifyFlags(LONG noNotify) override {
        if (noNotify != 0 && noNotify != 1) return E_INVALIDARG;
        m_events->SetNoNotify(noNotify == 1);
        return S_OK;
    }
    HRESULT GetNotifyFlags(LONG* noNotify) override {
        if (!noNotify) return E_POINTER;
        *noNotify = m_events->NoNotify() ? 1 : 0;
        return S_OK;
    }

    // IMediaSeeking
    HRESULT GetCapabilities(DWORD* caps) override {
        if (!caps) return E_POINTER;
        *caps = m_branch ? (AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards | AM_SEEKING_CanSeekBackwards |
                            AM_SEEKING_CanGetCurrentPos | AM_SEEKING_CanGetStopPos | AM_SEEKING_CanGetDuration)
                         : 0;
        return S_OK;
    }
    HRESULT IsFormatSupported(const GUID* format) override {
        if (!format) return E_POINTER;
        return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
    }
    HRESULT QueryPreferredFormat(GUID* format) override {
        if (!format) return E_POINTER;
        *format = TIME_FORMAT_MEDIA_TIME;
        return S_OK;
    }
    HRESULT GetTimeFormat(GUID* format) override {
        if (!format) return E_POINTER;
        *format = TIME_FORMAT_MEDIA_TIME;
        return S_OK;
    }
    HRESULT IsUsingTimeFormat(const GUID* format) override {
        if (!format) return E_POINTER;
        return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
    }
    HRESULT SetTimeFormat(const GUID* format) override {
        if (!format) return E_POINTER;
        return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : E_INVALIDARG;
    }
    HRESULT GetDuration(LONGLONG* duration) override {
        if (!duration) return E_POINTER;
        if (!m_branch) return E_NOTIMPL;
        *duration = m_duration;
        return S_OK;
    }
    HRESULT GetStopPosition(LONGLONG* stop) override {
        if (!stop) return E_POINTER;
        if (!m_branch) return E_NOTIMPL;
        *stop = m_stop;
        return S_OK;
    }
    HRESULT GetCurrentPosition(LONGLONG* current) override {
        if (!current) return E_POINTER;
        if (!m_branch) return E_NOTIMPL;
        gint64 ns = 0;
        if (gst_element_query_position(m_pipeline, GST_FORMAT_TIME, &ns) && ns >= 0)
            m_lastPosition = std::min<LONGLONG>(ns / gst::kNsPerUnit, m_duration);
        *current = m_lastPosition;
        return S_OK;
    }
    HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) override {
        if (!m_branch) return E_NOTIMPL;
        DWORD how = currentFlags & AM_SEEKING_PositioningBitsMask;
        if (how != AM_SEEKING_NoPositioning && !current) return E_POINTER;
        if ((stopFlags & AM_SEEKING_PositioningBitsMask) == AM_SEEKING_AbsolutePositioning) {
            if (!stop) return E_POINTER;
            m_stop = std::clamp<LONGLONG>(*stop, 0, m_duration);
        }
        if (how == AM_SEEKING_NoPositioning) return S_OK;
        LONGLONG target = *current;
        if (how == AM_SEEKING_RelativePositioning) {
            LONGLONG now = 0;
            GetCurrentPosition(&now);
            target += now;
        }
        target = std::clamp<LONGLONG>(target, 0, m_duration);
        if (!gst_element_seek(m_pipeline, m_rate, GST_FORMAT_TIME,
                              static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                              GST_SEEK_TYPE_SET, target * gst::kNsPerUnit, GST_SEEK_TYPE_NONE, 0)) {
            gst::Log("media: SetPositions: the seek was refused\n");
            return E_FAIL;
        }
        gst::WaitForState(m_pipeline, m_state == State_Running ? GST_STATE_PLAYING : GST_STATE_PAUSED, kSeekTimeoutMs);
        m_lastPosition = target;
        if (currentFlags & AM_SEEKING_ReturnTime) *current = target;
        if ((stopFlags & AM_SEEKING_ReturnTime) && stop) *stop = m_stop;
        return S_OK;
    }
    HRESULT GetPositions(LONGLONG* current, LONGLONG* stop) override {
        if (current) GetCurrentPosition(current);
        if (stop) GetStopPosition(stop);
        return m_branch ? S_OK : E_NOTIMPL;
    }
    HRESULT SetRate(double rate) override {
        if (!(rate > 0)) return E_INVALIDARG;
        if (rate == m_rate) return S_OK;
        if (!m_branch) return E_NOTIMPL;
        LONGLONG now = 0;
        GetCurrentPosition(&now);
        if (!gst_element_seek(m_pipeline, rate, GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH, GST_SEEK_TYPE_SET,
                              now * gst::kNsPerUnit, GST_SEEK_TYPE_NONE, 0))
            return E_FAIL;
        m_rate = rate;
        return S_OK;
    }
    HRESULT GetRate(double* rate) override {
        if (!rate) return E_POINTER;
        *rate = m_rate;
        return S_OK;
    }

    // IVideoWindow: the picture is not shown yet; a graph with video keeps
    // what it is told so that the player's calls succeed.
    HRESULT put_Visible(LONG visible) override { return VideoSet(m_video.visible, visible); }
    HRESULT get_Visible(LONG* visible) override {
        HRESULT hr = com::CheckFault("get_Visible");
        if (FAILED(hr)) return hr;
        return VideoGet(m_video.visible, visible);
    }
    HRESULT put_Owner(OAHWND owner) override {
        if (!HasVideo()) return E_NOINTERFACE;
        m_video.owner = owner;
        return S_OK;
    }
    HRESULT get_Owner(OAHWND* owner) override {
        if (!HasVideo()) return E_NOINTERFACE;
        if (!owner) return E_POINTER;
        *owner = m_video.owner;
        return S_OK;
    }
    HRESULT put_WindowStyle(LONG style) override { return VideoSet(m_video.style, style); }
    HRESULT get_WindowStyle(LONG* style) override { return VideoGet(m_video.style, style); }
    HRESULT put_MessageDrain(OAHWND drain) override {
        if (!HasVideo()) return E_NOINTERFACE;
        m_video.drain = drain;
        return S_OK;
    }
    HRESULT SetWindowPosition(LONG left, LONG top, LONG width, LONG height) override {
        if (!HasVideo()) return E_NOINTERFACE;
        m_video.rect[0] = left;
        m_video.rect[1] = top;
        m_video.rect[2] = width;
        m_video.rect[3] = height;
        return S_OK;
    }
    HRESULT GetWindowPosition(LONG* left, LONG* top, LONG* width, LONG* height) override {
        if (!HasVideo()) return E_NOINTERFACE;
        if (!left || !top || !width || !height) return E_POINTER;
        *left = m_video.rect[0];
        *top = m_video.rect[1];
        *width = m_video.rect[2];
        *height = m_video.rect[3];
        return S_OK;
    }
    HRESULT NotifyOwnerMessage(OAHWND, LONG, LONG_PTR, LONG_PTR) override {
        return HasVideo() ? S_OK : E_NOINTERFACE;
    }

    // IBasicVideo
    HRESULT GetVideoSize(LONG* width, LONG* height) override {
        if (!HasVideo()) return E_NOINTERFACE;
        if (!width || !height) return E_POINTER;
        *width = m_branch->videoWidth;
        *height = m_branch->videoHeight;
        return S_OK;
    }

    // IBasicAudio: kept for the player, which holds it without using it.
    HRESULT put_Volume(LONG volume) override {
        if (volume < -10000 || volume > 0) return E_INVALIDARG;
        m_volume = volume;
        return S_OK;
    }
    HRESULT get_Volume(LONG* volume) override {
        if (!volume) return E_POINTER;
        *volume = m_volume;
        return S_OK;
    }
    HRESULT put_Balance(LONG balance) override {
        if (balance < -10000 || balance > 10000) return E_INVALIDARG;
        m_balance = balance;
        return S_OK;
    }
    HRESULT get_Balance(LONG* balance) override {
        if (!balance) return E_POINTER;
        *balance = m_balance;
        return S_OK;
    }

private:
    static GstBusSyncReply OnBusMessage(GstBus*, GstMessage* message, gpointer data) {
        static_cast<FilterGraph*>(data)->OnMessage(message);
        gst_message_unref(message);
        return GST_BUS_DROP;
    }

    // On GStreamer's threads: the event queue and the drain flags only.
    void OnMessage(GstMessage* message) {
        switch (GST_MESSAGE_TYPE(message)) {
            case GST_MESSAGE_EOS: {
                bool draining = false;
                {
                    std::lock_guard lock(m_drainMutex);
                    draining = m_draining;
                    m_eosSeen = true;
                }
                m_drained.notify_all();
                if (!draining && !m_rendering) m_events->Push(EC_COMPLETE, S_OK, 0);
                break;
            }
            case GST_MESSAGE_ERROR: {
                GError* error = nullptr;
                gchar* detail = nullptr;
                gst_message_parse_error(message, &error, &detail);
                HRESULT hr = HResultOfError(error);
                gst::Log("media: graph error from %s: %s (%s)\n", GST_OBJECT_NAME(GST_MESSAGE_SRC(message)),
                         error ? error->message : "?", detail ? detail : "");
                g_clear_error(&error);
                g_free(detail);
                bool first = !m_errorSeen.exchange(true);
                m_drained.notify_all();
                if (first && !m_rendering) m_events->Push(EC_ERRORABORT, hr, 0);
                break;
            }
            case GST_MESSAGE_WARNING: {
                GError* error = nullptr;
                gst_message_parse_warning(message, &error, nullptr);
                gst::Log("media: graph warning: %s\n", error ? error->message : "?");
                g_clear_error(&error);
                break;
            }
            default: break;
        }
    }

    // End of stream into every capture, awaited at the writer, so that the
    // WAV encoder writes its final sizes before the file is closed.
    void Drain() {
        {
            std::lock_guard lock(m_drainMutex);
            m_draining = true;
            m_eosSeen = false;
        }
        if (!m_errorSeen) {
            for (GraphFilter& f : m_filters)
                if (f.gst->Role() == FilterRole::Capture) gst_element_send_event(f.gst->Bin(), gst_event_new_eos());
            std::unique_lock lock(m_drainMutex);
            if (!m_drained.wait_for(lock, std::chrono::milliseconds(kDrainTimeoutMs),
                                    [this] { return m_eosSeen || m_errorSeen; }))
                gst::Log("media: the writer did not finish within %d ms; its header is corrected\n", kDrainTimeoutMs);
        } else {
            gst::Log("media: stopping a graph after an error; the file keeps what was written\n");
        }
        std::lock_guard lock(m_drainMutex);
        m_draining = false;
    }

    std::string WrittenFile() {
        for (GraphFilter& f : m_filters) {
            if (f.gst->Role() != FilterRole::FileWriter) continue;
            com::Ptr<IGstPin> in = PinOf(f, PINDIR_INPUT);
            com::Ptr<IPin> other;
            if (in && SUCCEEDED(AsPin(in.Get())->ConnectedTo(other.Out()))) return f.gst->FilePath();
        }
        return {};
    }

    bool HoldsCapture() const {
        for (const GraphFilter& f : m_filters)
            if (f.gst->Role() == FilterRole::Capture) return true;
        return false;
    }

    bool HasVideo() const { return m_branch && m_branch->hasVideo; }
    HRESULT VideoSet(LONG& slot, LONG value) {
        if (!HasVideo()) return E_NOINTERFACE;
        slot = value;
        return S_OK;
    }
    HRESULT VideoGet(LONG slot, LONG* out) {
        if (!HasVideo()) return E_NOINTERFACE;
        if (!out) return E_POINTER;
        *out = slot;
        return S_OK;
    }

    static IPin* AsPin(IGstPin* pin) {
        // Both faces belong to one pin object; the graph holds its filter.
        IPin* p = nullptr;
        pin->QueryInterface(IID_PPV_ARGS(&p));
        if (p) p->Release();
        return p;
    }

    GraphFilter* FindFilter(IBaseFilter* filter) {
        for (GraphFilter& f : m_filters)
            if (f.filter.Get() == filter) return &f;
        return nullptr;
    }

    std::vector<com::Ptr<IGstPin>> PinsOf(GraphFilter& f) {
        std::vector<com::Ptr<IGstPin>> pins;
        com::Ptr<IEnumPins> all;
        if (FAILED(f.filter->EnumPins(all.Out()))) return pins;
        IPin* pin = nullptr;
        while (all->Next(1, &pin, nullptr) == S_OK) {
            com::Ptr<IPin> held = com::Ptr<IPin>::Adopt(pin);
            com::Ptr<IGstPin> gst;
            if (SUCCEEDED(held.As(gst))) pins.push_back(std::move(gst));
        }
        return pins;
    }

    com::Ptr<IGstPin> PinOf(GraphFilter& f, PIN_DIRECTION direction) {
        for (auto& pin : PinsOf(f))
            if (pin->Direction() == direction && pin->Pad()) return pin;
        return nullptr;
    }

    com::Ptr<IGstPin> FreePin(FilterRole role, PIN_DIRECTION direction) {
        for (GraphFilter& f : m_filters) {
            if (f.gst->Role() != role) continue;
            com::Ptr<IGstPin> pin = PinOf(f, direction);
            com::Ptr<IPin> other;
            if (pin && FAILED(AsPin(pin.Get())->ConnectedTo(other.Out()))) return pin;
        }
        return nullptr;
    }

    static void Unlink(IGstPin* a, IGstPin* b) {
        gst_pad_unlink(a->Pad(), b->Pad());
        a->SetConnected(nullptr);
        b->SetConnected(nullptr);
    }

    void DisconnectPins(IBaseFilter* filter) {
        GraphFilter* f = FindFilter(filter);
        if (!f) return;
        for (auto& pin : PinsOf(*f)) {
            com::Ptr<IPin> other;
            if (FAILED(AsPin(pin.Get())->ConnectedTo(other.Out()))) continue;
            com::Ptr<IGstPin> otherGst;
            if (FAILED(other.As(otherGst))) continue;
            if (pin->Direction() == PINDIR_OUTPUT)
                Unlink(pin.Get(), otherGst.Get());
            else
                Unlink(otherGst.Get(), pin.Get());
        }
    }

    // Removes the elements a failed render added.
    void ClearPipeline() {
        GstIterator* it = gst_bin_iterate_elements(GST_BIN(m_pipeline));
        std::vector<GstElement*> doomed;
        GValue item = G_VALUE_INIT;
        while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
            auto* e = GST_ELEMENT(g_value_get_object(&item));
            bool isFilter = false;
            for (GraphFilter& f : m_filters) isFilter = isFilter || f.gst->Bin() == e;
            if (!isFilter) doomed.push_back(GST_ELEMENT(gst_object_ref(e)));
            g_value_reset(&item);
        }
        g_value_unset(&item);
        gst_iterator_free(it);
        for (GstElement* e : doomed) {
            gst_bin_remove(GST_BIN(m_pipeline), e);
            gst_object_unref(e);
        }
    }

    // A graph that holds no filter yet (a capture graph made while no device
    // was there) hears of a capture device that arrives, as a graph holding
    // that device's filter does through the filter: cards that come and go
    // raise EC_DEVICE_LOST, with param2 1 for an arrival.
    class DeviceArrivals : public audio::DeviceListener {
    public:
        explicit DeviceArrivals(FilterGraph& graph) : m_graph(graph) {}
        void OnDeviceLost(int) override {}
        void OnDeviceBack(int) override {
            if (!m_graph.HoldsCapture()) m_graph.m_events->Push(EC_DEVICE_LOST, 0, 1);
        }

    private:
        FilterGraph& m_graph;
    };

    GstElement* m_pipeline = nullptr;
    std::shared_ptr<EventQueue> m_events = std::make_shared<EventQueue>();
    DeviceArrivals m_arrivals{*this};
    std::vector<GraphFilter> m_filters;
    std::unique_ptr<PlaybackBranch> m_branch;
    OAFilterState m_state = State_Stopped;
    LONGLONG m_duration = 0;
    LONGLONG m_stop = 0;
    LONGLONG m_lastPosition = 0;
    double m_rate = 1.0;
    LONG m_volume = 0;
    LONG m_balance = 0;
    struct {
        LONG visible = OAFALSE;
        LONG style = 0;
        OAHWND owner = 0;
        OAHWND drain = 0;
        LONG rect[4] = {};
    } m_video;

    std::atomic<bool> m_rendering{false};
    std::atomic<bool> m_errorSeen{false};
    std::mutex m_drainMutex;
    std::condition_variable m_drained;
    bool m_draining = false;
    bool m_eosSeen = false;
};

}  // namespace

HRESULT CreateFilterGraph(REFIID iid, void** out) {
    com::Ptr<FilterGraph> graph = com::MakeObject<FilterGraph>();
    return graph->QueryInterface(iid, out);
}

}  // namespace media
