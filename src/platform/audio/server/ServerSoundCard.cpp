#include "platform/audio/server/ServerSoundCard.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/CardElements.h"
#include "platform/audio/server/PulseServer.h"
#include "platform/audio/server/ServerElements.h"
#include "platform/system/DebugLog.h"

namespace audio {

namespace {}  // namespace

ServerSoundCard::ServerSoundCard(std::shared_ptr<PulseServer> server) : m_server(std::move(server)) {
    const ServerLists lists = m_server->Lists();
    for (const ServerSink& sink : lists.sinks) m_devices.push_back({sink, true});
    m_inputs = lists.inputs;
    m_server->SetChangeHandler([this] { OnServerChanged(); });
    // Entries that still match post no event, so running this once more costs nothing when nothing
    // changed.
    OnServerChanged();  // what changed before the handler was there
}

ServerSoundCard::~ServerSoundCard() {
    // Goes first: the handler captures this, and once the call returns it is no longer running.
    m_server->SetChangeHandler(nullptr);
    // GObject keeps the address of a set GWeakRef, so each is cleared before its memory is freed.
    for (Capture& capture : m_captures) g_weak_ref_clear(capture.element.get());
}

int ServerSoundCard::CaptureDeviceCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_devices.size());
}

// A device that is gone keeps its entry, so its last known name can still be read; an index out of
// range gives "".
std::string ServerSoundCard::DeviceName(int device) const {
    std::lock_guard lock(m_mutex);
    if (device < 0 || device >= static_cast<int>(m_devices.size())) return "";
    return m_devices[static_cast<std::size_t>(device)].sink.description;
}

bool ServerSoundCard::IsPresent(int device) const {
    std::lock_guard lock(m_mutex);
    return device >= 0 && device < static_cast<int>(m_devices.size()) &&
           m_devices[static_cast<std::size_t>(device)].present;
}

int ServerSoundCard::LineCount(int device) const {
    std::lock_guard lock(m_mutex);
    if (device < 0 || device >= static_cast<int>(m_devices.size())) return 0;
    return 1 + static_cast<int>(m_inputs.size());
}

std::string ServerSoundCard::LineName(int device, int line) const {
    std::lock_guard lock(m_mutex);
    if (device < 0 || device >= static_cast<int>(m_devices.size()) || line < 0 ||
        line > static_cast<int>(m_inputs.size()))
        return "";
    return line == 0 ? kMonitorLineName : m_inputs[static_cast<std::size_t>(line - 1)].description;
}

std::string ServerSoundCard::LineSource(int device, int line) const {
    std::lock_guard lock(m_mutex);
    if (device < 0 || device >= static_cast<int>(m_devices.size()) || line < 0 ||
        line > static_cast<int>(m_inputs.size()))
        return "";
    if (line == 0) return m_devices[static_cast<std::size_t>(device)].sink.monitor;
    return m_inputs[static_cast<std::size_t>(line - 1)].name;
}

HRESULT ServerSoundCard::GetLineEnabled(int device, int line, bool* enabled) const {
    if (!enabled) return E_POINTER;
    const std::string source = LineSource(device, line);
    if (source.empty()) return E_INVALIDARG;
    SourceState state;
    if (!m_server->ReadSource(source, state)) return E_FAIL;
    *enabled = !state.muted;
    return S_OK;
}

// The mute belongs to the source on the server, so an input muted through one device reads as
// muted through all of them.
HRESULT ServerSoundCard::SetLineEnabled(int device, int line, bool enabled) {
    const std::string source = LineSource(device, line);
    if (source.empty()) return E_INVALIDARG;
    if (!m_server->SetSourceMuted(source, !enabled)) return E_FAIL;
    // Enabling also points this device's captures that have not started at the line; disabling
    // leaves their source alone.
    if (enabled) Retarget(device, source);
    return S_OK;
}

HRESULT ServerSoundCard::GetLineLevel(int device, int line, double* level) const {
    if (!level) return E_POINTER;
    const std::string source = LineSource(device, line);
    if (source.empty()) return E_INVALIDARG;
    SourceState state;
    if (!m_server->ReadSource(source, state)) return E_FAIL;
    *level = state.level;
    return S_OK;
}

HRESULT ServerSoundCard::SetLineLevel(int device, int line, double level) {
    const std::string source = LineSource(device, line);
    // NaN is refused here because std::clamp would pass it through; other values are limited, so
    // 1.7 becomes 1.0.
    if (source.empty() || std::isnan(level)) return E_INVALIDARG;
    return m_server->SetSourceLevel(source, std::clamp(level, 0.0, 1.0)) ? S_OK : E_FAIL;
}

std::string ServerSoundCard::RecordedSource(int device) const {
    const int lines = LineCount(device);
    for (int line = 0; line < lines; ++line) {
        bool enabled = false;
        if (SUCCEEDED(GetLineEnabled(device, line, &enabled)) && enabled) return LineSource(device, line);
    }
    return LineSource(device, 0);
}

GstElement* ServerSoundCard::CreateCaptureSource(int device) {
    if (!IsPresent(device)) {
        sys::DebugLog("audio", "server: no capture device " + std::to_string(device));
        return nullptr;
    }
    if (!EnsureGStreamer()) return nullptr;
    std::string sink, monitor;
    {
        std::lock_guard lock(m_mutex);
        // The index checked by IsPresent is still in range here, since entries are never removed
        // from m_devices.
        sink = m_devices[static_cast<std::size_t>(device)].sink.name;
        monitor = m_devices[static_cast<std::size_t>(device)].sink.monitor;
    }
    // The check given to the element holds its own reference to the server, so it does not depend
    // on the card's lifetime. It asks for the device's sink, whichever line is recorded.
    std::shared_ptr<PulseServer> server = m_server;
    GstElement* element = MakeServerCapture(server->Address(), server->OnPipeWire(), RecordedSource(device),
                                            [server, sink] { return server->HasSink(sink); });
    if (!element) return nullptr;
    // Chosen now, recorded at Convert: by then the sink runs with short
    // periods and the recording starts at once.
    server->KeepAwake(monitor);
    std::lock_guard lock(m_mutex);
    // Drops the entries whose element has been freed. g_weak_ref_get returns a strong reference,
    // which must be given back or the element would never go away.
    std::erase_if(m_captures, [](Capture& capture) {
        GObject* held = static_cast<GObject*>(g_weak_ref_get(capture.element.get()));
        if (held) g_object_unref(held);
        if (!held) g_weak_ref_clear(capture.element.get());
        return held == nullptr;
    });
    // The GWeakRef lives on the heap because its address must not change when m_captures moves its
    // entries.
    Capture capture{device, std::make_unique<GWeakRef>()};
    g_weak_ref_init(capture.element.get(), element);
    m_captures.push_back(std::move(capture));
    return element;
}

void ServerSoundCard::Retarget(int device, const std::string& source) {
    std::lock_guard lock(m_mutex);
    for (Capture& capture : m_captures) {
        if (capture.device != device) continue;
        auto* element = static_cast<GstElement*>(g_weak_ref_get(capture.element.get()));
        // The element is already freed; its entry goes at the next CreateCaptureSource.
        if (!element) continue;
        RetargetServerCapture(element, source);
        gst_object_unref(element);
    }
}

// Null and elements that are not server captures are ignored.
void ServerSoundCard::EndCapture(GstElement* source) {
    if (IsServerCapture(source)) gst_element_send_event(source, gst_event_new_eos());
}

GstElement* ServerSoundCard::CreatePlaybackSink(int device) {
    std::string sink;
    {
        std::lock_guard lock(m_mutex);
        if (device < 0 || device >= static_cast<int>(m_devices.size()) ||
            !m_devices[static_cast<std::size_t>(device)].present) {
            sys::DebugLog("audio", "server: no playback device " + std::to_string(device));
            return nullptr;
        }
        sink = m_devices[static_cast<std::size_t>(device)].sink.name;
    }
    if (!EnsureGStreamer()) return nullptr;
    std::shared_ptr<PulseServer> server = m_server;
    return MakeServerPlayback(server->Address(), sink, [server, sink] { return server->HasSink(sink); });
}

// An empty name closes the small recording that CreateCaptureSource had opened on the monitor.
void ServerSoundCard::Rest() { m_server->KeepAwake(""); }

void ServerSoundCard::AddDeviceListener(DeviceListener* listener) { m_listeners->Add(listener); }

void ServerSoundCard::RemoveDeviceListener(DeviceListener* listener) { m_listeners->Remove(listener); }

// On the server's thread (and once when the card is made): the state
// changes now, the listeners hear of it on the program's loop.
void ServerSoundCard::OnServerChanged() {
    // After a lost connection the lists are empty, so every device still present is reported as
    // lost.
    const ServerLists lists = m_server->Lists();
    Events events;
    {
        std::lock_guard lock(m_mutex);
        // Devices are matched by name and never erased, so a number stays valid and a replugged
        // sink gets its old one back.
        for (std::size_t i = 0; i < m_devices.size(); ++i) {
            Device& device = m_devices[i];
            auto found = std::find_if(lists.sinks.begin(), lists.sinks.end(),
                                      [&](const ServerSink& sink) { return sink.name == device.sink.name; });
            const bool present = found != lists.sinks.end();
            if (present) device.sink = *found;
            if (present != device.present) events.emplace_back(static_cast<int>(i), !present);
            device.present = present;
        }
        // New sinks go at the end: with two devices known, the next becomes number 2.
        for (const ServerSink& sink : lists.sinks) {
            auto known = std::find_if(m_devices.begin(), m_devices.end(),
                                      [&](const Device& device) { return device.sink.name == sink.name; });
            if (known != m_devices.end()) continue;
            m_devices.push_back({sink, true});
            events.emplace_back(static_cast<int>(m_devices.size()) - 1, false);
        }
        m_inputs = lists.inputs;
    }
    // DeviceName takes m_mutex itself, so this waits until the block above has released it.
    for (const auto& [device, lost] : events)
        sys::DebugLog("audio",
                      std::string(lost ? "server: device gone: " : "server: device here: ") + DeviceName(device));
    if (!events.empty()) Post(std::move(events));
}

// The call shares ownership of the listeners and does not refer to the card, which may be gone by
// the time the loop runs it.
void ServerSoundCard::Post(Events events) {
    struct Call {
        std::shared_ptr<DeviceListeners> listeners;
        Events events;
    };
    // An idle source, not g_main_context_invoke: that one calls at once on
    // this thread whenever the loop is between two iterations.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            auto* call = static_cast<Call*>(data);
            for (const auto& [device, lost] : call->events) call->listeners->Notify(device, lost);
            return G_SOURCE_REMOVE;
        },
        new Call{m_listeners, std::move(events)}, [](gpointer data) { delete static_cast<Call*>(data); });
}

}  // namespace audio
