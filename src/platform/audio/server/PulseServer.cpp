/*
 * Keeps a connection to a PulseAudio or PipeWire server on libpulse's own thread, with a copy of
 * its sinks and inputs. A change event leads to BeginRefresh, two list operations, FinishRefresh
 * and then the change handler, all on that thread. Questions and settings are blocking round trips
 * from other threads: the caller takes the loop's lock, starts an operation and sleeps in Wait
 * until a callback has filled its reply. The loop's lock guards the libpulse objects and refresh
 * flags, m_mutex the lists and the connected flag, and m_handlerMutex the handler.
 */
#include "platform/audio/server/PulseServer.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/audio/SoundCard.h"
#include "platform/system/DebugLog.h"

namespace audio {

namespace {

// What one round trip hands back from the server's thread.
struct Reply {
    // Lets the callback wake the waiting caller. The reply lives on that caller's stack, which is
    // sound because the caller does not leave before the operation has ended.
    pa_threaded_mainloop* loop = nullptr;
    // Stays false when the operation is cancelled, since its callback is then never called; state
    // means something only when this is true.
    bool ok = false;
    SourceState state;
};

void OnSuccess(pa_context*, int success, void* data) {
    auto* reply = static_cast<Reply*>(data);
    reply->ok = success != 0;
    pa_threaded_mainloop_signal(reply->loop, 0);
}

void OnSourceState(pa_context*, const pa_source_info* info, int eol, void* data) {
    auto* reply = static_cast<Reply*>(data);
    // libpulse calls once per match with eol 0, then once more with eol non-zero for the end or an
    // error. Only that last call signals, and for an unknown name it is the sole call, so ok stays
    // false.
    if (info && eol == 0) {
        reply->ok = true;
        reply->state.muted = info->mute != 0;
        // The channels are averaged on the server's volume scale and then converted to a linear
        // factor, which is cubic: one channel at 100% and one at 0% average to 50%, giving 0.125.
        // Amplification above 100% reads as 1.0.
        reply->state.level = std::clamp(pa_sw_volume_to_linear(pa_cvolume_avg(&info->volume)), 0.0, 1.0);
        return;
    }
    pa_threaded_mainloop_signal(reply->loop, 0);
}

void OnSinkFound(pa_context*, const pa_sink_info* info, int eol, void* data) {
    auto* reply = static_cast<Reply*>(data);
    if (info && eol == 0) {
        reply->ok = true;
        return;
    }
    pa_threaded_mainloop_signal(reply->loop, 0);
}

// The channel count a volume must have to be accepted for this source.
struct ChannelsReply {
    pa_threaded_mainloop* loop = nullptr;
    int channels = 0;
};

void OnSourceChannels(pa_context*, const pa_source_info* info, int eol, void* data) {
    auto* reply = static_cast<ChannelsReply*>(data);
    if (info && eol == 0) {
        reply->channels = info->volume.channels;
        return;
    }
    pa_threaded_mainloop_signal(reply->loop, 0);
}

}  // namespace

// Both lists of one refresh, gathered by two operations in flight at once.
struct PulseServer::Refresh {
    PulseServer* server = nullptr;
    // Counts the lists still open: the first to end brings it to 1, the second to 0, and only then
    // are both handed over. An error ends a list too. It needs no lock, as both callbacks run on
    // the loop's thread.
    int pending = 2;
    ServerLists lists;

    void Done() {
        if (--pending > 0) return;
        // Cleared before FinishRefresh, which may begin another refresh and store that one here;
        // clearing it afterwards would lose the new pointer.
        server->m_inFlight = nullptr;
        server->FinishRefresh(std::move(lists));
        delete this;
    }
    static void OnSink(pa_context*, const pa_sink_info* info, int eol, void* data) {
        auto* refresh = static_cast<Refresh*>(data);
        if (info && eol == 0) {
            refresh->lists.sinks.push_back({info->name, info->description ? info->description : info->name,
                                            info->monitor_source_name ? info->monitor_source_name : ""});
            return;
        }
        refresh->Done();
    }
    static void OnSource(pa_context*, const pa_source_info* info, int eol, void* data) {
        auto* refresh = static_cast<Refresh*>(data);
        if (info && eol == 0) {
            // Monitor sources are left out of the inputs; each is named in the entry of the sink
            // it listens to.
            if (info->monitor_of_sink == PA_INVALID_INDEX)
                refresh->lists.inputs.push_back({info->name, info->description ? info->description : info->name});
            return;
        }
        refresh->Done();
    }
};

PulseServer::PulseServer() = default;

std::shared_ptr<PulseServer> PulseServer::Connect(int timeoutMs, std::string& why) {
    std::shared_ptr<PulseServer> server(new PulseServer());
    // After a failure the half-built loop and context are released by the destructor, as the
    // pointer goes out of scope; why then holds the reason.
    if (!server->Start(timeoutMs, why)) return nullptr;
    return server;
}

bool PulseServer::Start(int timeoutMs, std::string& why) {
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop) {
        why = "libpulse cannot make its main loop";
        return false;
    }
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "tonecast");
    if (!m_context) {
        why = "libpulse cannot make a context";
        return false;
    }
    pa_context_set_state_callback(m_context, &PulseServer::OnState, this);
    // Never start a server of our own: a desktop without one runs on the
    // built-in card.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        why = pa_strerror(pa_context_errno(m_context));
        return false;
    }
    // Taken before the thread starts, so that no callback of that thread runs until the first wait
    // below lets go of the lock.
    pa_threaded_mainloop_lock(m_loop);
    if (pa_threaded_mainloop_start(m_loop) < 0) {
        pa_threaded_mainloop_unlock(m_loop);
        why = "libpulse cannot start its thread";
        return false;
    }
    // A plain bool is enough: the timer sets it on the loop's thread with the lock held, and it is
    // read here under the same lock.
    bool timedOut = false;
    struct Deadline {
        pa_threaded_mainloop* loop;
        bool* timedOut;
    } deadline{m_loop, &timedOut};
    pa_time_event* timer = pa_context_rttime_new(
        m_context, pa_rtclock_now() + static_cast<pa_usec_t>(timeoutMs) * PA_USEC_PER_MSEC,
        [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* data) {
            auto* d = static_cast<Deadline*>(data);
            *d->timedOut = true;
            pa_threaded_mainloop_signal(d->loop, 0);
        },
        &deadline);
    pa_context_state_t state = pa_context_get_state(m_context);
    while (!timedOut && PA_CONTEXT_IS_GOOD(state) && state != PA_CONTEXT_READY) {
        pa_threaded_mainloop_wait(m_loop);
        state = pa_context_get_state(m_context);
    }
    // The timer points at locals of this function, so it must be gone before any return below.
    if (timer) pa_threaded_mainloop_get_api(m_loop)->time_free(timer);
    // The state decides, not the timer: a connection that became ready just as the time ran out is
    // still accepted.
    if (state != PA_CONTEXT_READY) {
        why = timedOut ? "no answer within " + std::to_string(timeoutMs) + " ms"
                       : pa_strerror(pa_context_errno(m_context));
        pa_threaded_mainloop_unlock(m_loop);
        return false;
    }
    if (const char* address = pa_context_get_server(m_context)) m_address = address;
    struct NameReply {
        pa_threaded_mainloop* loop;
        bool onPipeWire = false;
    } name{m_loop};
    Wait(pa_context_get_server_info(
        m_context,
        [](pa_context*, const pa_server_info* info, void* data) {
            auto* reply = static_cast<NameReply*>(data);
            // PipeWire's PulseAudio service has its own name somewhere inside the server name,
            // hence a search rather than a comparison. A failed query gives null info and counts
            // as not PipeWire.
            reply->onPipeWire = info && info->server_name && std::strstr(info->server_name, "PipeWire");
            pa_threaded_mainloop_signal(reply->loop, 0);
        },
        &name));
    m_onPipeWire = name.onPipeWire;
    {
        std::lock_guard lock(m_mutex);
        // Must be set before the first refresh, because FinishRefresh throws lists away while not
        // connected.
        m_connected = true;
    }
    // Subscribing comes before the first listing, so a change that falls between the two still
    // raises an event.
    Subscribe();
    BeginRefresh();
    while (m_refreshing) pa_threaded_mainloop_wait(m_loop);
    pa_threaded_mainloop_unlock(m_loop);
    sys::DebugLog("audio", "server: connected to " + m_address + (m_onPipeWire ? " (PipeWire)" : ""));
    return true;
}

// Copes with each stage at which Start can fail, from no loop at all to a full connection. It must
// not run on the loop's own thread, for instance by dropping the last reference in the change
// handler: libpulse allows neither locking nor stopping the loop from there.
PulseServer::~PulseServer() {
    if (!m_loop) return;
    if (m_context) {
        pa_threaded_mainloop_lock(m_loop);
        DropAwake();
        // The callbacks go first, since disconnecting changes the context's state and would
        // otherwise call back into this half-destroyed object.
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_threaded_mainloop_unlock(m_loop);
    }
    // Stopping joins the thread, so the lock must be free by now or the thread could not finish.
    pa_threaded_mainloop_stop(m_loop);
    if (m_context) pa_context_unref(m_context);
    pa_threaded_mainloop_free(m_loop);
    // The disconnect cancelled its operations and the thread is gone, so Done can no longer delete
    // it.
    delete m_inFlight;
}

void PulseServer::OnState(pa_context*, void* self) { static_cast<PulseServer*>(self)->OnContextState(); }

void PulseServer::OnContextState() {
    const pa_context_state_t state = pa_context_get_state(m_context);
    // Wakes Start, which watches the state, and a round trip whose operation was cancelled with
    // the connection.
    pa_threaded_mainloop_signal(m_loop, 0);
    if (PA_CONTEXT_IS_GOOD(state)) return;
    bool wasConnected = false;
    {
        std::lock_guard lock(m_mutex);
        // A failure while Start is still connecting finds this false and is reported by Start's
        // result alone, not through the handler.
        wasConnected = m_connected;
        m_connected = false;
        m_lists = {};
    }
    if (!wasConnected) return;
    sys::DebugLog("audio", std::string("server: connection lost: ") + pa_strerror(pa_context_errno(m_context)));
    // Called after m_mutex is released, so the handler can ask for Lists and Connected, and finds
    // the lists already empty.
    Changed();
}

void PulseServer::Subscribe() {
    pa_context_set_subscribe_callback(
        m_context,
        [](pa_context*, pa_subscription_event_type_t, uint32_t, void* self) {
            static_cast<PulseServer*>(self)->BeginRefresh();
        },
        this);
    pa_operation* op = pa_context_subscribe(
        m_context, static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE),
        nullptr, nullptr);
    if (op) pa_operation_unref(op);
}

// Every change event lists both again: cheap, and the order of the server's
// own lists is kept. Events that come during a refresh ask for one more.
void PulseServer::BeginRefresh() {
    // Ten events during one refresh cost a single further refresh, not ten. The flags are touched
    // only on the loop's thread or with its lock held.
    if (m_refreshing) {
        m_refreshAgain = true;
        return;
    }
    auto* refresh = new Refresh();
    refresh->server = this;
    // No callback can run until this function has returned to the loop or released its lock, so
    // the members set further down are in place in time.
    pa_operation* sinks = pa_context_get_sink_info_list(m_context, &Refresh::OnSink, refresh);
    pa_operation* sources = pa_context_get_source_info_list(m_context, &Refresh::OnSource, refresh);
    if (!sinks || !sources) {
        // A context that is going away; its state change reports it.
        if (sinks) pa_operation_cancel(sinks), pa_operation_unref(sinks);
        if (sources) pa_operation_cancel(sources), pa_operation_unref(sources);
        // Cancelled operations make no more callbacks, so nothing points at the object any longer.
        delete refresh;
        return;
    }
    // This gives up only our reference; the operation runs on inside the context.
    pa_operation_unref(sinks);
    pa_operation_unref(sources);
    m_inFlight = refresh;
    m_refreshing = true;
    m_refreshAgain = false;
}

void PulseServer::FinishRefresh(ServerLists lists) {
    m_refreshing = false;
    {
        std::lock_guard lock(m_mutex);
        // The loss of the connection has emptied the lists, and late results must not fill them
        // again.
        if (!m_connected) return;
        m_lists = std::move(lists);
    }
    pa_threaded_mainloop_signal(m_loop, 0);
    // The lists just stored can be read already, but the handler waits for the last refresh of a
    // burst.
    if (m_refreshAgain) {
        BeginRefresh();
        return;
    }
    // Nothing is compared with the earlier lists. A mere volume change also raises a source event,
    // so the handler must expect calls when no device has come or gone.
    Changed();
}

// The handler's lock is held during the call, so that whoever takes the
// handler away knows it is not running any more.
void PulseServer::Changed() {
    std::lock_guard lock(m_handlerMutex);
    if (m_changed) m_changed();
}

void PulseServer::SetChangeHandler(std::function<void()> handler) {
    std::lock_guard lock(m_handlerMutex);
    // An empty function takes the handler away; Changed then does nothing.
    m_changed = std::move(handler);
}

ServerLists PulseServer::Lists() const {
    std::lock_guard lock(m_mutex);
    // Returns a copy, which the caller can go through while a refresh replaces the lists.
    return m_lists;
}

bool PulseServer::Connected() const {
    std::lock_guard lock(m_mutex);
    return m_connected;
}

// With the loop's lock held.
void PulseServer::DropAwake() {
    if (!m_awake) return;
    pa_stream_set_read_callback(m_awake, nullptr, nullptr);
    pa_stream_disconnect(m_awake);
    pa_stream_unref(m_awake);
    m_awake = nullptr;
    // With the name cleared, the next KeepAwake for the same source connects anew.
    m_awakeSource.clear();
}

// Holds a recording stream open on the source and throws its samples away. A repeated call for the
// same source does nothing while its stream is good, another name replaces the stream, and an
// empty name only drops it. Not for the loop's own thread, where its lock may not be taken.
void PulseServer::KeepAwake(const std::string& source) {
    if (!Connected()) return;
    pa_threaded_mainloop_lock(m_loop);
    if (source != m_awakeSource || (m_awake && !PA_STREAM_IS_GOOD(pa_stream_get_state(m_awake)))) {
        DropAwake();
        // 50-ms periods: short enough for a quick start, few wake-ups.
        const pa_sample_spec format{PA_SAMPLE_S16LE, kSampleRate, kChannels};
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        // 50 ms are 2205 frames of 4 bytes, so 8820 bytes; the maximum length above is left to the
        // server.
        attr.fragsize = static_cast<uint32_t>(pa_usec_to_bytes(50 * PA_USEC_PER_MSEC, &format));
        if (!source.empty() && (m_awake = pa_stream_new(m_context, "tonecast: card kept ready", &format, nullptr))) {
            pa_stream_set_read_callback(
                m_awake,
                [](pa_stream* stream, size_t, void*) {
                    const void* data = nullptr;
                    size_t bytes = 0;
                    // A gap in the recording gives null data with a byte count and must be dropped
                    // as well. With zero bytes there is nothing to drop, and the loop ends.
                    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &bytes) == 0 &&
                           bytes > 0)
                        pa_stream_drop(stream);
                },
                nullptr);
            // The first flag fits the source's latency to the fragment size. The second keeps the
            // server from moving the stream to another source, so it fails when its own disappears
            // and the state check above notices.
            const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
            if (pa_stream_connect_record(m_awake, source.c_str(), &attr, flags) < 0) {
                sys::DebugLog("audio",
                              "server: cannot keep " + source + " ready: " + pa_strerror(pa_context_errno(m_context)));
                pa_stream_unref(m_awake);
                m_awake = nullptr;
            } else {
                // Success means only that the request was sent; a later refusal shows in the
                // stream's state at the next call. The name is stored just here, so a failed
                // attempt is tried again.
                m_awakeSource = source;
            }
        }
    }
    pa_threaded_mainloop_unlock(m_loop);
}

// With the loop's lock held: waits for `op` to finish. A lost connection
// cancels every operation, so this always ends.
bool PulseServer::Wait(pa_operation* op) {
    // libpulse gives no operation when it cannot start one. True means only that the operation
    // ended, perhaps cancelled, so callers judge by their reply.
    if (!op) return false;
    while (pa_operation_get_state(op) == PA_OPERATION_RUNNING) pa_threaded_mainloop_wait(m_loop);
    pa_operation_unref(op);
    return true;
}

namespace {

// Round trips need the loop's thread free to answer them.
bool MayWait(pa_threaded_mainloop* loop) {
    if (!pa_threaded_mainloop_in_thread(loop)) return true;
    sys::DebugLog("audio", "server: a round trip was asked for on the server's own thread");
    return false;
}

}  // namespace

bool PulseServer::ReadSource(const std::string& name, SourceState& state) {
    // The connection can still go between this check and the request; the reply then stays at its
    // false default.
    if (!MayWait(m_loop) || !Connected()) return false;
    Reply reply{m_loop, false, {}};
    pa_threaded_mainloop_lock(m_loop);
    Wait(pa_context_get_source_info_by_name(m_context, name.c_str(), OnSourceState, &reply));
    pa_threaded_mainloop_unlock(m_loop);
    // On failure the caller's state is left untouched.
    if (reply.ok) state = reply.state;
    return reply.ok;
}

bool PulseServer::HasSource(const std::string& name) {
    // Asks the server itself rather than the kept lists, so it also finds monitor sources, which
    // the inputs leave out.
    SourceState ignored;
    return ReadSource(name, ignored);
}

bool PulseServer::HasSink(const std::string& name) {
    if (!MayWait(m_loop) || !Connected()) return false;
    Reply reply{m_loop, false, {}};
    pa_threaded_mainloop_lock(m_loop);
    Wait(pa_context_get_sink_info_by_name(m_context, name.c_str(), OnSinkFound, &reply));
    pa_threaded_mainloop_unlock(m_loop);
    return reply.ok;
}

bool PulseServer::SetSourceMuted(const std::string& name, bool muted) {
    if (!MayWait(m_loop) || !Connected()) return false;
    Reply reply{m_loop, false, {}};
    pa_threaded_mainloop_lock(m_loop);
    // The lock is held around the call, but Wait releases it while it sleeps, which lets the
    // loop's thread deliver the answer.
    Wait(pa_context_set_source_mute_by_name(m_context, name.c_str(), muted ? 1 : 0, OnSuccess, &reply));
    pa_threaded_mainloop_unlock(m_loop);
    if (!reply.ok) sys::DebugLog("audio", "server: cannot " + std::string(muted ? "mute " : "unmute ") + name);
    return reply.ok;
}

bool PulseServer::SetSourceLevel(const std::string& name, double level) {
    if (!MayWait(m_loop) || !Connected()) return false;
    ChannelsReply channels{m_loop, 0};
    Reply reply{m_loop, false, {}};
    pa_threaded_mainloop_lock(m_loop);
    Wait(pa_context_get_source_info_by_name(m_context, name.c_str(), OnSourceChannels, &channels));
    // Stays 0 for an unknown source, which skips the second round trip and returns false.
    if (channels.channels > 0) {
        pa_cvolume volume;
        // Every channel gets the same volume, so a balance set elsewhere is levelled out. The
        // conversion is the inverse of the one in OnSourceState: 0.125 is sent as 50%.
        pa_cvolume_set(&volume, static_cast<unsigned>(channels.channels), pa_sw_volume_from_linear(level));
        Wait(pa_context_set_source_volume_by_name(m_context, name.c_str(), &volume, OnSuccess, &reply));
    }
    pa_threaded_mainloop_unlock(m_loop);
    if (!reply.ok) sys::DebugLog("audio", "server: cannot set the volume of " + name);
    return reply.ok;
}

}  // namespace audio
