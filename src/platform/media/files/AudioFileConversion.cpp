// The conversion of a finished recording into another form, through
// GStreamer: wavparse, audioconvert and audioresample, then wavenc or flacenc.
#include <cstdio>
#include <filesystem>

#include "platform/media/AudioFileFormat.h"
#include "platform/media/gst/GstSupport.h"
#include "platform/system/DebugLog.h"

namespace media {
namespace {

// The sample layout asked of the capsfilter, in GStreamer's names. Int24 is the one form that
// depends on the container: WAV gets S24LE, FLAC gets S24_32LE. Float32 with FLAC never gets here,
// since ConvertAudioFile turns it away first.
const char* CapsFormat(const AudioFileFormat& format) {
    switch (format.samples) {
    case SampleForm::Int16:
        return "S16LE";
    case SampleForm::Int24:
        // flacenc takes 24-bit samples in 32-bit words; wavenc packs them.
        return format.flac ? "S24_32LE" : "S24LE";
    case SampleForm::Float32:
        return "F32LE";
    }
    // Reached only by a value outside the enum.
    return "S16LE";
}

// Runs `pipeline` to its end; false with GStreamer's reason.
bool RunToEnd(GstElement* pipeline, std::string* why) {
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        *why = "the converter did not start";
        return false;
    }
    GstBus* bus = gst_element_get_bus(pipeline);
    // Blocks the calling thread with no time limit. Messages of other types are discarded while it
    // waits, so what comes back is the end of the stream or an error.
    GstMessage* message = gst_bus_timed_pop_filtered(bus, GST_CLOCK_TIME_NONE,
                                                     static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    bool ended = message != nullptr && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    if (message != nullptr && !ended) {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        *why = error != nullptr ? error->message : "the converter failed";
        // The parsed error is our own copy, apart from the message; a null one is accepted here.
        g_clear_error(&error);
    }
    if (message != nullptr) gst_message_unref(message);
    gst_object_unref(bus);
    // Stopping the pipeline makes filesink close its file, so the caller can rename it afterwards.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    return ended;
}

}  // namespace

// Runs the whole conversion on the calling thread. Every failure writes its reason through `why`,
// which therefore must not be null; success leaves it alone.
bool ConvertAudioFile(const std::string& wav, const std::string& out, const AudioFileFormat& format, std::string* why) {
    if (format.flac && format.samples == SampleForm::Float32) {
        *why = "FLAC holds whole-number samples only";
        return false;
    }
    gst::EnsureInitialised();
    // "take.flac" is written as "take.flac.part" in the same directory, so the final rename stays
    // within one file system.
    const std::string part = out + ".part";
    GstElement* pipeline = gst_pipeline_new(nullptr);
    GstElement* source = gst::MakeElement("filesrc");
    GstElement* parse = gst::MakeElement("wavparse");
    GstElement* convert = gst::MakeElement("audioconvert");
    GstElement* resample = gst::MakeElement("audioresample");
    GstElement* shape = gst::MakeElement("capsfilter");
    GstElement* encode = gst::MakeElement(format.flac ? "flacenc" : "wavenc");
    GstElement* sink = gst::MakeElement("filesink");
    bool ok = source && parse && convert && resample && shape && encode && sink;
    if (!ok) {
        *why = std::string("GStreamer's ") + (format.flac ? "flacenc" : "wavenc") +
               " or another element of the converter is not installed";
        // The pipeline does not own the elements yet. Each new one has a floating reference:
        // ref_sink takes it over and the unref then frees the element.
        for (GstElement* e : {source, parse, convert, resample, shape, encode, sink})
            if (e) gst_object_unref(gst_object_ref_sink(e));
        gst_object_unref(pipeline);
        return false;
    }
    g_object_set(source, "location", wav.c_str(), nullptr);
    g_object_set(sink, "location", part.c_str(), nullptr);
    // Whole samples stay whole: more bits, or a float, hold the 16-bit
    // samples exactly without dither.
    g_object_set(convert, "dithering", 0, nullptr);
    // The converters work towards these caps: 48000 Hz Int24 WAV asks for S24LE, 48000, two
    // channels. The channel count is fixed at stereo whatever the format says.
    GstCaps* caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, CapsFormat(format), "rate", G_TYPE_INT,
                                        format.rate, "channels", G_TYPE_INT, 2, nullptr);
    g_object_set(shape, "caps", caps, nullptr);
    gst_caps_unref(caps);
    // From here the pipeline owns the elements, and releasing it releases them.
    gst_bin_add_many(GST_BIN(pipeline), source, parse, convert, resample, shape, encode, sink, nullptr);
    ok = gst_element_link_many(source, parse, convert, resample, shape, encode, sink, nullptr);
    if (!ok) *why = "the converter's elements do not fit together";
    // The tags wavparse reports (the codec's name) would follow the data as
    // a chunk of their own: the WAV keeps its data last, as a recording has.
    GstPad* encoderInput = gst_element_get_static_pad(encode, "sink");
    // Only tag events are dropped. Caps, segment and end-of-stream events must pass, or the
    // encoder could neither start nor finish its file.
    gst_pad_add_probe(
        encoderInput, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM,
        [](GstPad*, GstPadProbeInfo* info, gpointer) {
            return GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_TAG ? GST_PAD_PROBE_DROP
                                                                                   : GST_PAD_PROBE_OK;
        },
        nullptr, nullptr);
    gst_object_unref(encoderInput);
    // After a failed link the pipeline is not run, so the reason already in `why` stands.
    ok = ok && RunToEnd(pipeline, why);
    gst_object_unref(pipeline);
    std::error_code error;
    if (ok) {
        // Replaces an existing `out` in one step; with the error code argument a failure is
        // reported, not thrown.
        std::filesystem::rename(part, out, error);
        if (error) *why = "cannot put it in place: " + error.message();
        ok = !error;
    }
    if (!ok) {
        sys::DebugLog("media", "converting " + wav + " into " + out + " failed: " + *why);
        // The part file may not exist if the run never began; the result is ignored.
        std::filesystem::remove(part, error);
    }
    return ok;
}

}  // namespace media
