// What the bus tells the graph in the course of one run (Run or Pause to
// Stop) or of RenderFile's preroll. Each gets a state of its own, made when it
// starts and dropped when it ends, so nothing one run saw is carried into the
// next and nothing needs resetting by hand. Written from GStreamer's threads,
// read on the program's.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace media {

class RunState {
public:
    enum class Kind {
        Run,
        // RenderFile answers what goes wrong in its preroll with its HRESULT,
        // not with events.
        Preroll,
    };

    explicit RunState(Kind kind) : m_kind(kind) {}

    // On GStreamer's threads; each answers whether the program is told.
    // The end of the stream that Stop's drain pushed is the drain's own.
    bool OnEndOfStream();
    // One failure often raises several errors; the program hears the first.
    bool OnError();

    bool ErrorSeen() const { return m_errorSeen; }

    // Stop's drain: armed before end of stream is pushed into the captures,
    // then awaited at the writer (or until an error); false on a timeout.
    void BeginDrain();
    bool AwaitDrained(int timeoutMs);
    void EndDrain();

private:
    const Kind m_kind;
    std::atomic<bool> m_errorSeen{false};
    std::mutex m_mutex;
    std::condition_variable m_drained;
    bool m_draining = false;
    bool m_eosSeen = false;
};

}  // namespace media
