/*
 * Builds the GStreamer pipelines with which the sound card tests record from a card and play tones
 * into it. A Recording links a capture source to an appsink, whose callback gathers samples on a
 * streaming thread while the test thread reads them under a mutex. PlayInto and Render run the
 * same tone description, one into a card's sink and the other straight into memory, so that the
 * recorded samples can be compared with the expected ones. Waits on state changes, the bus and
 * samples have time limits, so a stuck pipeline cannot hang a test.
 */
#include "AudioTestSupport.h"

#include <gst/app/gstappsink.h>

#include "platform/audio/VirtualSoundCard.h"

namespace audiotest {

namespace {

// GstClockTime counts nanoseconds. The bound applies to each wait separately, not to a whole run.
constexpr GstClockTime kBusBound = 10 * GST_SECOND;

const char* kS16Caps = "audio/x-raw,format=S16LE,layout=interleaved,channels=2,rate=44100";

// Waits for end of stream or an error on the pipeline's bus; false on an
// error or when neither comes within the bound (the watchdog).
bool AwaitEndOfStream(GstElement* pipeline) {
    // This returns a reference of our own, given back as soon as the wait is over.
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* message =
        gst_bus_timed_pop_filtered(bus, kBusBound, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    gst_object_unref(bus);
    if (!message) return false;
    const bool ended = GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    if (!ended) {
        // Parsing hands out a newly allocated error, which g_clear_error frees.
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        g_printerr("pipeline error: %s\n", error ? error->message : "?");
        g_clear_error(&error);
    }
    gst_message_unref(message);
    return ended;
}

// A state change may go on in the background after the first call returns, so the second call
// waits for its outcome. Only FAILURE counts against it: a live source answers NO_PREROLL, and
// that is a success.
bool SetPlayingAndWait(GstElement* pipeline) {
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) return false;
    return gst_element_get_state(pipeline, nullptr, nullptr, kBusBound) != GST_STATE_CHANGE_FAILURE;
}

}  // namespace

// m_folder is declared before m_variable, so its path exists when the variable is set, and the
// variable is put back before the folder object goes.
StateFolder::StateFolder() : m_variable("XDG_STATE_HOME", m_folder.Path()) {}

std::string StateFolder::StateFile() const { return Path() + "/tonecast/" + audio::VirtualSoundCard::kStateFileName; }

Recording::Recording(audio::SoundCard& card) : m_card(card) {
    GstElement* source = card.CreateCaptureSource(0);
    // Without a source m_pipeline stays null, and Start and Stop then return false, so a test sees
    // the absent device as a failed start.
    if (!source) return;
    m_source = source;
    m_pipeline = gst_pipeline_new("recording");
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    // With sync off the sink hands over buffers as they arrive and does not hold them for the
    // clock. The new-sample signal is only sent when emit-signals is on, which it is not by
    // default.
    g_object_set(sink, "sync", FALSE, "emit-signals", TRUE, nullptr);
    g_signal_connect(sink, "new-sample", G_CALLBACK(OnSample), this);
    // The bin takes over both elements, so m_source must not be released separately.
    gst_bin_add_many(GST_BIN(m_pipeline), source, sink, nullptr);
    gst_element_link(source, sink);
}

Recording::~Recording() {
    if (!m_pipeline) return;
    // Going to NULL stops the streaming threads, so OnSample can no longer touch the members when
    // they are destroyed after this body. An element must also be in NULL before its last
    // reference goes.
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    gst_object_unref(m_pipeline);
}

bool Recording::Start() {
    if (!m_pipeline || !SetPlayingAndWait(m_pipeline)) return false;
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Buffers takes the lock only for the moment of reading, so the callback is free to run during
    // each 2 ms sleep.
    while (Buffers() == 0) {
        if (std::chrono::steady_clock::now() > bound) return false;
        g_usleep(2000);
    }
    return true;
}

bool Recording::Stop() {
    if (!m_pipeline) return false;
    // The end must be asked for before waiting, as a capture source would otherwise run on and no
    // end of stream would reach the bus.
    m_card.EndCapture(m_source);
    const bool ended = AwaitEndOfStream(m_pipeline);
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    return ended;
}

// Runs on the pipeline's streaming thread for each buffer. Samples, gap count and times are
// updated under one lock, so readers never see half a buffer's changes.
GstFlowReturn Recording::OnSample(GstElement* sink, gpointer data) {
    auto* self = static_cast<Recording*>(data);
    GstSample* sample = gst_app_sink_pull_sample(GST_APP_SINK(sink));
    if (!sample) return GST_FLOW_EOS;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    std::lock_guard lock(self->m_mutex);
    if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        const auto* samples = reinterpret_cast<const std::int16_t*>(map.data);
        // The size is in bytes and the samples are interleaved: 1764 bytes make 882 samples, or
        // 441 stereo frames.
        self->m_samples.insert(self->m_samples.end(), samples, samples + map.size / sizeof(std::int16_t));
        gst_buffer_unmap(buffer, &map);
    }
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    // The first buffer has nothing to follow and is not checked. After one at 20 ms lasting 10 ms
    // the next must start at exactly 30 ms; one at 40 ms counts as a gap, and so does one at 25
    // ms.
    if (GST_CLOCK_TIME_IS_VALID(self->m_nextPts) && pts != self->m_nextPts) ++self->m_gaps;
    self->m_nextPts = pts + GST_BUFFER_DURATION(buffer);
    const auto now = std::chrono::steady_clock::now();
    if (self->m_buffers++ == 0) self->m_first = now;
    self->m_last = now;
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

std::vector<std::int16_t> Recording::Samples() const {
    std::lock_guard lock(m_mutex);
    return m_samples;
}

std::size_t Recording::Buffers() const {
    std::lock_guard lock(m_mutex);
    return m_buffers;
}

int Recording::TimestampGaps() const {
    std::lock_guard lock(m_mutex);
    return m_gaps;
}

std::chrono::nanoseconds Recording::WallSpan() const {
    std::lock_guard lock(m_mutex);
    // Arrival times alone leave out one buffer: 100 buffers arriving 10 ms apart span 990 ms, and
    // the added 10 ms makes the full second.
    return m_last - m_first + std::chrono::milliseconds(10);
}

bool PlayInto(const std::string& tone, GstElement* sink) {
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(tone.c_str(), &error);
    if (!pipeline) {
        g_printerr("bad tone pipeline: %s\n", error ? error->message : "?");
        g_clear_error(&error);
        // The sink is used up on this path too. Taking its floating reference and dropping it
        // destroys it, so the caller never has to release it.
        gst_object_unref(gst_object_ref_sink(sink));
        return false;
    }
    GstElement* last = gst_bin_get_by_name(GST_BIN(pipeline), "last");
    gst_bin_add(GST_BIN(pipeline), sink);
    // The order matters: each step needs the one before it, and a missing "last" element stops the
    // chain before linking. The clean-up below runs however far it got.
    bool ended = last && gst_element_link(last, sink) && SetPlayingAndWait(pipeline) && AwaitEndOfStream(pipeline);
    if (last) gst_object_unref(last);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return ended;
}

std::vector<std::int16_t> Render(const std::string& tone) {
    std::vector<std::int16_t> samples;
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    GstElement* pipeline = gst_parse_launch(tone.c_str(), nullptr);
    GstElement* last = gst_bin_get_by_name(GST_BIN(pipeline), "last");
    g_object_set(sink, "sync", FALSE, nullptr);
    gst_bin_add(GST_BIN(pipeline), sink);
    gst_element_link(last, sink);
    gst_object_unref(last);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    // The pull returns null at the end of the stream, or when no sample comes within the bound,
    // and either ends the loop.
    while (GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), kBusBound)) {
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        GstMapInfo map;
        if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            const auto* data = reinterpret_cast<const std::int16_t*>(map.data);
            samples.insert(samples.end(), data, data + map.size / sizeof(std::int16_t));
            gst_buffer_unmap(buffer, &map);
        }
        gst_sample_unref(sample);
    }
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return samples;
}

// Twenty buffers give 20480 frames, or 40960 samples, about 0.46 s of sound. The source is fixed
// to S16 before the conversion, so every format starts from the same sample values.
std::string SineTone(int buffers, const std::string& format, int sleepMicros) {
    const std::string slow = sleepMicros > 0 ? "identity sleep-time=" + std::to_string(sleepMicros) + " ! " : "";
    return "audiotestsrc wave=sine freq=440 volume=0.8 samplesperbuffer=1024 num-buffers=" + std::to_string(buffers) +
           " ! " + kS16Caps + " ! " + slow + "audioconvert ! capsfilter name=last caps=audio/x-raw,format=" + format +
           ",layout=interleaved,channels=2,rate=44100";
}

std::size_t MismatchesOfTheTone(const std::vector<std::int16_t>& recorded, const std::vector<std::int16_t>& played) {
    // The shift between the two. If the tone first sounds at index 2 and the recording at 884, the
    // shift is 882, and played[0] belongs at recorded[882].
    const long start = FirstNonZero(recorded) - FirstNonZero(played);
    // An odd shift would compare left samples with right ones, so it counts as a complete
    // mismatch, just as a silent recording does.
    if (FirstNonZero(recorded) < 0 || start < 0 || start % 2 != 0) return played.size();
    std::size_t mismatches = 0;
    for (std::size_t i = 0; i < played.size(); ++i) {
        const std::size_t at = static_cast<std::size_t>(start) + i;
        // Samples past the end of the recording count as wrong, so a tone that was cut short is
        // noticed.
        if (at >= recorded.size() || recorded[at] != played[i]) ++mismatches;
    }
    for (std::size_t at = static_cast<std::size_t>(start) + played.size(); at < recorded.size(); ++at)
        if (recorded[at] != 0) ++mismatches;
    return mismatches;
}

// The index counts samples, not frames: 5 is the second channel of frame 2. Callers use its parity
// to tell whether the channels line up.
long FirstNonZero(const std::vector<std::int16_t>& samples) {
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (samples[i] != 0) return static_cast<long>(i);
    return -1;
}

}  // namespace audiotest
