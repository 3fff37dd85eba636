// One client connection to the desktop's sound server (PulseAudio, or
// PipeWire through its Pulse interface) on libpulse's threaded main loop.
// It keeps the server's lists up to date from its change events and makes
// round trips for the mixer state, which other clients may change at any
// time. Internal to the audio layer.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/server/ServerLists.h"

struct pa_threaded_mainloop;
struct pa_context;
struct pa_operation;
struct pa_stream;

namespace audio {

class PulseServer {
public:
    // Null when no server answers within `timeoutMs` (a server is never
    // started for us); `why` then says what went wrong. The lists are read
    // before this returns.
    static std::shared_ptr<PulseServer> Connect(int timeoutMs, std::string& why);
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    // The lists as of the latest change event; empty once the connection is lost.
    ServerLists Lists() const;
    bool Connected() const;
    // The server's address, for GStreamer's elements to reach the same one.
    const std::string& Address() const { return m_address; }
    // PipeWire's Pulse interface rather than PulseAudio itself (it says so
    // in its name): the two want different periods.
    bool OnPipeWire() const { return m_onPipeWire; }

    // Round trips, from any thread but the server's own (false there, and
    // when the source is not there or the connection is lost).
    bool ReadSource(const std::string& name, SourceState& state);
    bool SetSourceMuted(const std::string& name, bool muted);
    bool SetSourceLevel(const std::string& name, double level);
    bool HasSource(const std::string& name);
    bool HasSink(const std::string& name);

    // Keeps a small recording of `source` open (and throws its data away),
    // so that the sink behind a monitor runs with short periods: an idle
    // sink works ahead in blocks of up to 2 s, and the first buffer of a
    // new recording waits for the end of the block it is in. Empty: none.
    void KeepAwake(const std::string& source);

    // Called on the server's thread after the lists changed or the
    // connection was lost. Keep it short: record and hand over. Once this
    // returns, the handler it replaced is not running.
    void SetChangeHandler(std::function<void()> handler);

private:
    struct Refresh;
    PulseServer();
    bool Start(int timeoutMs, std::string& why);
    bool Wait(pa_operation* op);
    void Subscribe();
    void BeginRefresh();
    void FinishRefresh(ServerLists lists);
    void OnContextState();
    void Changed();

    static void OnState(pa_context* context, void* self);

    void DropAwake();

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_awake = nullptr;  // under the loop's lock
    std::string m_awakeSource;
    std::string m_address;
    bool m_onPipeWire = false;
    bool m_refreshing = false;  // these two under the loop's lock
    bool m_refreshAgain = false;
    // The refresh whose answers are still coming; a server that goes away
    // in the middle never calls it back, so it is freed with the object.
    Refresh* m_inFlight = nullptr;

    mutable std::mutex m_mutex;
    ServerLists m_lists;
    bool m_connected = false;

    std::mutex m_handlerMutex;
    std::function<void()> m_changed;
};

}  // namespace audio
