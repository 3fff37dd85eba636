#include "platform/media/filters/CaptureFilter.h"

#include <atomic>
#include <condition_variable>
#include <memory>

#include "platform/audio/SoundCard.h"
#include "platform/system/DebugLog.h"
#include "platform/system/LastError.h"
#include "platform/system/Utf16.h"
#include "platform/media/filters/FilterObject.h"
#include "platform/media/filters/PinObject.h"
#include "platform/media/gst/GstSupport.h"

namespace media {
namespace {

// A recording whose device delivers nothing for this long while it runs has
// stalled (a sound server stopped or frozen): what follows would be silence
// put in and music left out, so the graph reports it as an error instead.
// The built-in card never holds a period for more than a second.
constexpr gint64 kStallUs = 3000000;
constexpr guint kStallCheckMs = 250;

class LinePin : public PinObject<IAMAudioInputMixer> {
public:
    LinePin(IBaseFilter* filter, audio::SoundCard& card, int device, int line)
        : PinObject<IAMAudioInputMixer>(filter, sys::Utf8ToUtf16(card.LineName(device, line)), PINDIR_INPUT, nullptr),
          m_card(card),
          m_device(device),
          m_line(line) {}

    HRESULT put_Enable(BOOL enable) override { return m_card.SetLineEnabled(m_device, m_line, enable != FALSE); }
    HRESULT get_Enable(BOOL* enable) override {
        if (!enable) return E_POINTER;
        bool on = false;
        HRESULT hr = m_card.GetLineEnabled(m_device, m_line, &on);
        *enable = on ? TRUE : FALSE;
        return hr;
    }
    HRESULT put_MixLevel(double level) override { return m_card.SetLineLevel(m_device, m_line, level); }
    HRESULT get_MixLevel(double* level) override { return m_card.GetLineLevel(m_device, m_line, level); }

private:
    audio::SoundCard& m_card;
    int m_device;
    int m_line;
};

class CaptureFilter : public FilterObject<>, private audio::DeviceListener {
public:
    CaptureFilter(audio::SoundCard& card, PlaybackRoute& route, int device)
        : m_card(card), m_route(route), m_device(device) {}

    // Separate from the constructor so that a failure is a code, not a throw.
    HRESULT Build() {
        GstElement* source = m_card.CreateCaptureSource(m_device);
        if (!source) {
            sys::DebugLogF("media", "the card gave no capture source for device %d", m_device);
            return E_FAIL;
        }
        // Players play into the device being recorded, so its loop-back line
        // hears them.
        m_route.Record(m_device);
        gst_bin_add(GST_BIN(m_bin), source);
        m_source = source;
        GstPad* pad = AddGhostPad(m_bin, source, "src", "Capture");
        if (!pad) return E_FAIL;
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, &CaptureFilter::OnBuffer, this, nullptr);
        for (int line = 0; line < m_card.LineCount(m_device); ++line)
            m_lines.push_back(std::make_unique<LinePin>(this, m_card, m_device, line));
        m_output = std::make_unique<PlainPin>(this, u"Capture", PINDIR_OUTPUT, pad);
        m_card.AddDeviceListener(this);
        m_listening = true;
        m_stallCheck = g_timeout_add(kStallCheckMs, &CaptureFilter::CheckForStall, this);
        return S_OK;
    }

    ~CaptureFilter() override {
        if (m_stallCheck != 0) g_source_remove(m_stallCheck);
        if (m_listening) m_card.RemoveDeviceListener(this);
        // The probe refers to this object: take the pipeline down first.
        gst_element_set_state(m_bin, GST_STATE_NULL);
    }

    FilterRole Role() override { return FilterRole::Capture; }

    bool WaitUntilDelivering(int timeoutMs) override {
        std::unique_lock lock(m_deliveringMutex);
        return m_deliveringChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                            [this] { return m_delivering; });
    }
    void ResetDelivering() override {
        std::lock_guard lock(m_deliveringMutex);
        m_delivering = false;
    }
    // The card ends the stream behind the periods it has recorded; an end of
    // stream sent into the source could overtake them.
    void EndStream() override { m_card.EndCapture(m_source); }

protected:
    std::vector<IPin*> Pins() override {
        std::vector<IPin*> pins;
        for (auto& line : m_lines) pins.push_back(line.get());
        if (m_output) pins.push_back(m_output.get());
        return pins;
    }

private:
    static GstPadProbeReturn OnBuffer(GstPad*, GstPadProbeInfo*, gpointer self) {
        auto* filter = static_cast<CaptureFilter*>(self);
        filter->m_lastBuffer = g_get_monotonic_time();
        {
            std::lock_guard lock(filter->m_deliveringMutex);
            filter->m_delivering = true;
        }
        filter->m_deliveringChanged.notify_all();
        return GST_PAD_PROBE_OK;
    }

    // On the loop's thread. Only a running recording that has delivered can
    // stall; one stall is one report.
    static gboolean CheckForStall(gpointer self) {
        auto* filter = static_cast<CaptureFilter*>(self);
        GstState state = GST_STATE_NULL;
        gst_element_get_state(filter->m_bin, &state, nullptr, 0);
        bool delivering = false;
        {
            std::lock_guard lock(filter->m_deliveringMutex);
            delivering = filter->m_delivering;
        }
        if (state != GST_STATE_PLAYING || !delivering) {
            filter->m_stallReported = false;
            return G_SOURCE_CONTINUE;
        }
        if (!filter->m_stallReported && g_get_monotonic_time() - filter->m_lastBuffer > kStallUs) {
            filter->m_stallReported = true;
            sys::DebugLogF("media", "the capture of device %d delivered nothing for %lld ms", filter->m_device,
                           static_cast<long long>(kStallUs / 1000));
            if (auto events = filter->Events()) events->Push(EC_ERRORABORT, HRESULT_FROM_WIN32(ERROR_TIMEOUT), 0);
        }
        return G_SOURCE_CONTINUE;
    }

    void OnDeviceLost(int device) override {
        if (device != m_device) return;
        if (auto events = Events()) events->Push(EC_DEVICE_LOST, 0, 0);
    }
    void OnDeviceBack(int device) override {
        if (device != m_device) return;
        if (auto events = Events()) events->Push(EC_DEVICE_LOST, 0, 1);
    }

    audio::SoundCard& m_card;
    PlaybackRoute& m_route;
    int m_device;
    GstElement* m_source = nullptr;  // not held: the bin's
    bool m_listening = false;
    std::vector<std::unique_ptr<LinePin>> m_lines;
    std::unique_ptr<PlainPin> m_output;
    std::mutex m_deliveringMutex;
    std::condition_variable m_deliveringChanged;
    bool m_delivering = false;
    std::atomic<gint64> m_lastBuffer{0};
    guint m_stallCheck = 0;
    bool m_stallReported = false;
};

}  // namespace

HRESULT CreateCaptureFilter(audio::SoundCard& card, PlaybackRoute& route, int device, REFIID iid, void** out) {
    gst::EnsureInitialised();
    com::Ptr<CaptureFilter> filter = com::MakeObject<CaptureFilter>(card, route, device);
    HRESULT hr = filter->Build();
    if (FAILED(hr)) return hr;
    return filter->QueryInterface(iid, out);
}

}  // namespace media
