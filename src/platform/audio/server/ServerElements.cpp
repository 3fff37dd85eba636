#include "platform/audio/server/ServerElements.h"

#include <gst/audio/audio.h>

#include <atomic>
#include <utility>

#include "platform/audio/SoundCard.h"
#include "platform/system/DebugLog.h"

namespace audio {

namespace {

// Playback keeps 400 ms at the server, so that a player whose thread is
// held up for a while on a busy machine is still heard without a gap
// (measured with twice as many busy threads as cores: 100 ms left runs of
// silence on PipeWire and PulseAudio alike). Its end waits until the server
// has played what it holds.
constexpr gint64 kPlaybackBufferUs = 400000;
// Longer than the buffer: a server that stops playing does not hold the end.
constexpr gint64 kDrainBoundUs = kPlaybackBufferUs + 600000;
// A recording holds two seconds before it drops any: the writer's flush to
// disk once a second can stall the capture's thread for half of one on a
// busy machine. It adds no latency, periods are handed on as they come.
constexpr gint64 kCaptureBufferUs = 2000000;
// The period a recording asks for sets the server's. PulseAudio runs the
// sink behind a monitor at the shortest period its recordings want, and a
// player's first period falls into a block the sink has already handed to
// the monitor when that is long: at 50 ms the file loses the music's first
// 25 to 30 ms, at 10 ms nothing. PipeWire runs its whole graph at the
// shortest period any stream wants, and at 10 ms it loses periods of the
// sink (5-ms runs of silence in the file, measured with WirePlumber and
// pipewire-pulse 0.3.65); at 50 ms it records without a gap, and its
// recordings start with the music's first sample.
constexpr gint64 kPulseCapturePeriodUs = 10000;
constexpr gint64 kPipeWireCapturePeriodUs = 50000;
constexpr gint64 kPlaybackPeriodUs = 10000;

// PulseAudio rewinds a sink when a playback begins, so as to play it at
// once; what the sink's monitor had already handed to a recording for the
// rewound time is not handed again, and on a busy machine the file lost the
// music's first milliseconds (second 0 correlated 0.93 with the render,
// about one conversion in twenty). A playback therefore begins with a short
// silence of its own, which is all that a rewind can take.
constexpr GstClockTime kLeadInSilence = 30 * GST_MSECOND;

struct BinState {
    StillThere stillThere;
    // The playback's lead-in: given (since the start or the last flush), and
    // how far it moves the player's timestamps.
    bool leadInGiven = false;
    bool inLeadIn = false;
    GstClockTime leadInShift = 0;
    bool capture = false;
    GstElement* pulse = nullptr;  // the bin's child
    std::atomic<bool> gone{false};
    // A playback's length handed to the server, and its clock then.
    std::atomic<GstClockTime> written{0};
    std::atomic<GstClockTime> clockAtStart{GST_CLOCK_TIME_NONE};

    bool Gone() {
        if (gone) return true;
        if (stillThere && !stillThere()) gone = true;
        return gone;
    }
};

}  // namespace

}  // namespace audio

struct TonecastServerBin {
    GstBin parent;
    audio::BinState* state;
};

struct TonecastServerBinClass {
    GstBinClass parent_class;
};

G_DEFINE_TYPE(TonecastServerBin, tonecast_server_bin, GST_TYPE_BIN)

namespace audio {

namespace {

TonecastServerBin* AsServerBin(GstElement* element) {
    return G_TYPE_CHECK_INSTANCE_TYPE(element, tonecast_server_bin_get_type())
               ? reinterpret_cast<TonecastServerBin*>(element)
               : nullptr;
}

// The server's clock of a playback (where its stream has got to) against
// what was handed to it since the playback began or was flushed.
GstClockTime PlayedSince(BinState& state) {
    GstClock* clock = GST_AUDIO_BASE_SINK(state.pulse)->provided_clock;
    const GstClockTime start = state.clockAtStart;
    if (!clock || !GST_CLOCK_TIME_IS_VALID(start)) return GST_CLOCK_TIME_NONE;
    const GstClockTime now = gst_clock_get_internal_time(clock);
    return now > start ? now - start : 0;
}

// On the player's streaming thread, which has nothing left to do: its end
// of stream is told once the server has played the last sample it was
// given, not when it took it (up to a buffer later).
void AwaitPlayedOut(BinState& state) {
    const gint64 bound = g_get_monotonic_time() + kDrainBoundUs;
    while (g_get_monotonic_time() < bound && !state.Gone()) {
        const GstClockTime played = PlayedSince(state);
        if (!GST_CLOCK_TIME_IS_VALID(played) || played >= state.written) return;
        g_usleep(10000);
    }
}

GstPadProbeReturn CountHandedOver(GstPad*, GstPadProbeInfo* info, gpointer data) {
    auto* state = static_cast<BinState*>(data);
    if (info->type & GST_PAD_PROBE_TYPE_BUFFER) {
        if (!GST_CLOCK_TIME_IS_VALID(state->clockAtStart)) {
            GstClock* clock = GST_AUDIO_BASE_SINK(state->pulse)->provided_clock;
            state->clockAtStart = clock ? gst_clock_get_internal_time(clock) : GST_CLOCK_TIME_NONE;
        }
        const GstClockTime duration = GST_BUFFER_DURATION(GST_PAD_PROBE_INFO_BUFFER(info));
        if (GST_CLOCK_TIME_IS_VALID(duration)) state->written += duration;
    } else if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_FLUSH_STOP) {
        state->written = 0;
        state->clockAtStart = GST_CLOCK_TIME_NONE;
    }
    return GST_PAD_PROBE_OK;
}

// On the player's streaming thread: the silence goes to the sink through
// the same pad, ahead of the first buffer, and every buffer after it moves
// by its length.
GstPadProbeReturn LeadInWithSilence(GstPad* pad, GstPadProbeInfo* info, gpointer data) {
    auto* state = static_cast<BinState*>(data);
    if (!(info->type & GST_PAD_PROBE_TYPE_BUFFER)) {
        if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_FLUSH_STOP) {
            state->leadInGiven = false;
            state->leadInShift = 0;
        }
        return GST_PAD_PROBE_OK;
    }
    if (state->inLeadIn) return GST_PAD_PROBE_OK;
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    if (!state->leadInGiven) {
        state->leadInGiven = true;
        GstCaps* caps = gst_pad_get_current_caps(pad);
        GstAudioInfo audio;
        if (caps && gst_audio_info_from_caps(&audio, caps) && GST_BUFFER_PTS_IS_VALID(buffer)) {
            const gsize frames = gst_util_uint64_scale_int(kLeadInSilence, GST_AUDIO_INFO_RATE(&audio), GST_SECOND);
            const gsize size = frames * GST_AUDIO_INFO_BPF(&audio);
            GstBuffer* silence = gst_buffer_new_allocate(nullptr, size, nullptr);
            GstMapInfo map;
            if (gst_buffer_map(silence, &map, GST_MAP_WRITE)) {
                gst_audio_format_info_fill_silence(audio.finfo, map.data, map.size);
                gst_buffer_unmap(silence, &map);
            }
            GST_BUFFER_PTS(silence) = GST_BUFFER_PTS(buffer);
            GST_BUFFER_DURATION(silence) = kLeadInSilence;
            state->inLeadIn = true;
            gst_pad_chain(pad, silence);
            state->inLeadIn = false;
            state->leadInShift = kLeadInSilence;
        }
        if (caps) gst_caps_unref(caps);
    }
    if (state->leadInShift != 0 && GST_BUFFER_PTS_IS_VALID(buffer)) {
        buffer = gst_buffer_make_writable(buffer);
        GST_BUFFER_PTS(buffer) += state->leadInShift;
        GST_PAD_PROBE_INFO_DATA(info) = buffer;
    }
    return GST_PAD_PROBE_OK;
}

void HandleMessage(GstBin* bin, GstMessage* message) {
    auto* self = reinterpret_cast<TonecastServerBin*>(bin);
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS && !self->state->capture &&
        GST_MESSAGE_SRC(message) == GST_OBJECT(self->state->pulse))
        AwaitPlayedOut(*self->state);
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR && self->state->Gone()) {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        sys::DebugLog("audio",
                      std::string("server: the device is gone; dropped: ") + (error ? error->message : "an error"));
        g_clear_error(&error);
        gst_message_unref(message);
        return;
    }
    GST_BIN_CLASS(tonecast_server_bin_parent_class)->handle_message(bin, message);
}

// A source whose device is gone never pushes the end of stream it is sent,
// so the bin pushes it past the source: the writer still finishes its file.
gboolean SendEvent(GstElement* element, GstEvent* event) {
    auto* self = reinterpret_cast<TonecastServerBin*>(element);
    if (GST_EVENT_TYPE(event) == GST_EVENT_EOS && self->state->capture && self->state->Gone()) {
        GstPad* pad = gst_element_get_static_pad(element, "src");
        const gboolean pushed = pad ? gst_pad_push_event(pad, event) : (gst_event_unref(event), FALSE);
        if (pad) gst_object_unref(pad);
        return pushed;
    }
    return GST_ELEMENT_CLASS(tonecast_server_bin_parent_class)->send_event(element, event);
}

void Finalize(GObject* object) {
    delete reinterpret_cast<TonecastServerBin*>(object)->state;
    G_OBJECT_CLASS(tonecast_server_bin_parent_class)->finalize(object);
}

GstElement* Make(const char* factory) {
    GstElement* element = gst_element_factory_make(factory, nullptr);
    if (!element)
        sys::DebugLog("audio", std::string("server: no ") + factory + " element (gstreamer1.0-pulseaudio missing?)");
    return element;
}

GstCaps* CardCaps() {
    return gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout", G_TYPE_STRING, "interleaved",
                               "channels", G_TYPE_INT, kChannels, "rate", G_TYPE_INT, kSampleRate, nullptr);
}

GstElement* NewBin(GstElement* pulse, bool capture, StillThere stillThere) {
    auto* bin = static_cast<TonecastServerBin*>(g_object_new(tonecast_server_bin_get_type(), nullptr));
    bin->state->stillThere = std::move(stillThere);
    bin->state->capture = capture;
    bin->state->pulse = pulse;
    gst_bin_add(GST_BIN(bin), pulse);
    return GST_ELEMENT(bin);
}

bool Ghost(GstElement* bin, GstElement* child, const char* childPad, const char* name) {
    GstPad* target = gst_element_get_static_pad(child, childPad);
    GstPad* ghost = gst_ghost_pad_new(name, target);
    gst_object_unref(target);
    return ghost && gst_element_add_pad(bin, ghost);
}

}  // namespace

// A source that fails pushes an end of stream of its own, which would end
// the file before the graph drains it; the graph's own end comes later.
GstPadProbeReturn DropEndOfGoneSource(GstPad*, GstPadProbeInfo* info, gpointer data) {
    auto* state = static_cast<BinState*>(data);
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) == GST_EVENT_EOS && state->Gone()) return GST_PAD_PROBE_DROP;
    return GST_PAD_PROBE_OK;
}

GstElement* MakeServerCapture(const std::string& address, bool onPipeWire, const std::string& source,
                              StillThere stillThere) {
    GstElement* pulse = Make("pulsesrc");
    GstElement* filter = Make("capsfilter");
    if (!pulse || !filter) {
        for (GstElement* e : {pulse, filter})
            if (e) gst_object_unref(gst_object_ref_sink(e));
        return nullptr;
    }
    g_object_set(pulse, "device", source.c_str(), "client-name", "tonecast", "buffer-time", kCaptureBufferUs,
                 "latency-time", onPipeWire ? kPipeWireCapturePeriodUs : kPulseCapturePeriodUs, nullptr);
    if (!address.empty()) g_object_set(pulse, "server", address.c_str(), nullptr);
    GstCaps* caps = CardCaps();
    g_object_set(filter, "caps", caps, nullptr);
    gst_caps_unref(caps);
    GstElement* bin = NewBin(pulse, true, std::move(stillThere));
    gst_bin_add(GST_BIN(bin), filter);
    if (!gst_element_link(pulse, filter) || !Ghost(bin, filter, "src", "src")) {
        sys::DebugLog("audio", "server: cannot link the capture of " + source);
        gst_object_unref(gst_object_ref_sink(bin));
        return nullptr;
    }
    GstPad* out = gst_element_get_static_pad(filter, "src");
    gst_pad_add_probe(out, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, DropEndOfGoneSource,
                      reinterpret_cast<TonecastServerBin*>(bin)->state, nullptr);
    gst_object_unref(out);
    return bin;
}

GstElement* MakeServerPlayback(const std::string& address, const std::string& sink, StillThere stillThere) {
    GstElement* pulse = Make("pulsesink");
    if (!pulse) return nullptr;
    // Paced by the server, not by the clock: a player prerolled for a while
    // (a file opened, converted later) would otherwise place its first
    // sample as far ahead as it waited, and the recording would start with
    // that much silence (measured: 1 s of waiting, 1 s of silence).
    g_object_set(pulse, "device", sink.c_str(), "client-name", "tonecast", "buffer-time", kPlaybackBufferUs,
                 "latency-time", kPlaybackPeriodUs, "sync", FALSE, nullptr);
    if (!address.empty()) g_object_set(pulse, "server", address.c_str(), nullptr);
    GstElement* bin = NewBin(pulse, false, std::move(stillThere));
    if (!Ghost(bin, pulse, "sink", "sink")) {
        sys::DebugLog("audio", "server: cannot make the playback into " + sink);
        gst_object_unref(gst_object_ref_sink(bin));
        return nullptr;
    }
    GstPad* in = gst_element_get_static_pad(pulse, "sink");
    gst_pad_add_probe(in, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_FLUSH),
                      LeadInWithSilence, reinterpret_cast<TonecastServerBin*>(bin)->state, nullptr);
    gst_pad_add_probe(in, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_FLUSH),
                      CountHandedOver, reinterpret_cast<TonecastServerBin*>(bin)->state, nullptr);
    gst_object_unref(in);
    return bin;
}

bool IsServerCapture(GstElement* element) {
    TonecastServerBin* bin = element ? AsServerBin(element) : nullptr;
    return bin && bin->state->capture;
}

void RetargetServerCapture(GstElement* capture, const std::string& source) {
    TonecastServerBin* bin = AsServerBin(capture);
    if (!bin || !bin->state->capture) return;
    GstState state = GST_STATE_NULL;
    gst_element_get_state(bin->state->pulse, &state, nullptr, 0);
    if (state > GST_STATE_READY) return;
    g_object_set(bin->state->pulse, "device", source.c_str(), nullptr);
}

}  // namespace audio

static void tonecast_server_bin_class_init(TonecastServerBinClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = audio::Finalize;
    GST_ELEMENT_CLASS(klass)->send_event = audio::SendEvent;
    GST_BIN_CLASS(klass)->handle_message = audio::HandleMessage;
}

static void tonecast_server_bin_init(TonecastServerBin* self) { self->state = new audio::BinState(); }
