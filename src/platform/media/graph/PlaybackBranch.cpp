#include "platform/media/graph/PlaybackBranch.h"
#include "platform/base/AsciiCase.h"

#include <algorithm>

#include "platform/audio/SoundCard.h"
#include "platform/media/gst/GstSupport.h"
#include "platform/media/midi/MidiSource.h"
#include "platform/media/midi/RecentSmf.h"
#include "platform/media/midi/SmfReader.h"
#include "platform/system/DebugLog.h"

namespace media {
namespace {

bool HasMidiExtension(const std::string& path) {
    auto dot = path.rfind('.');
    auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    const std::string ext = AsciiLowered(std::string_view(path).substr(dot + 1));
    return ext == "mid" || ext == "midi" || ext == "rmi";
}

// The picture keeps to the clock while the sound does (every card that keeps
// real time); when the card runs free, a picture waiting for the clock would
// hold the end of the clip long after its sound was recorded (and its demuxer
// would starve the sound meanwhile), so it comes as fast as the sound. Called
// with the outputs' lock held.
void PaceThePicture(PlaybackBranch& branch) {
    if (!branch.video) return;
    bool soundSyncs = branch.audioOutputs.empty();
    for (const PlaybackBranch::AudioOutput& output : branch.audioOutputs) {
        gboolean sync = TRUE;
        g_object_get(output.sink, "sync", &sync, nullptr);
        soundSyncs = soundSyncs || sync;
    }
    branch.video->SetSynchronised(soundSyncs);
}

// audioconvert ! audioresample ! the card's sink, added and linked; returns
// the first element's sink pad (a new reference) or null.
GstPad* AddAudioOutput(PlaybackBranch& branch) {
    GstElement* pipeline = branch.pipeline;
    GstElement* convert = gst::MakeElement("audioconvert");
    GstElement* resample = gst::MakeElement("audioresample");
    const int device = branch.route->Device();
    GstElement* sink = branch.card->CreatePlaybackSink(device);
    if (!convert || !resample || !sink) {
        for (GstElement* e : {convert, resample, sink})
            if (e) gst_object_unref(gst_object_ref_sink(e));
        sys::DebugLog("media", "no audio output for the player");
        return nullptr;
    }
    gst_bin_add_many(GST_BIN(pipeline), convert, resample, sink, nullptr);
    if (!gst_element_link_many(convert, resample, sink, nullptr)) {
        sys::DebugLog("media", "cannot link the player's audio output");
        return nullptr;
    }
    for (GstElement* e : {sink, resample, convert}) gst_element_sync_state_with_parent(e);
    {
        std::lock_guard lock(branch.outputsMutex);
        branch.audioOutputs.push_back({resample, sink, device});
        PaceThePicture(branch);
    }
    return gst_element_get_static_pad(convert, "sink");
}

GstPad* AddDiscardingSink(GstElement* pipeline) {
    GstElement* sink = gst::MakeElement("fakesink");
    if (!sink) return nullptr;
    g_object_set(sink, "sync", TRUE, nullptr);
    gst_bin_add(GST_BIN(pipeline), sink);
    gst_element_sync_state_with_parent(sink);
    return gst_element_get_static_pad(sink, "sink");
}

void OnDecodedPad(GstElement*, GstPad* pad, gpointer data) {
    auto* branch = static_cast<PlaybackBranch*>(data);
    GstElement* pipeline = branch->pipeline;
    GstCaps* caps = gst_pad_get_current_caps(pad);
    if (!caps) caps = gst_pad_query_caps(pad, nullptr);
    const GstStructure* s = gst_caps_get_structure(caps, 0);
    const char* kind = gst_structure_get_name(s);
    GstPad* target = nullptr;
    if (g_str_has_prefix(kind, "audio/")) {
        target = AddAudioOutput(*branch);
    } else if (g_str_has_prefix(kind, "video/")) {
        int width = 0, height = 0;
        gst_structure_get_int(s, "width", &width);
        gst_structure_get_int(s, "height", &height);
        branch->videoWidth = width;
        branch->videoHeight = height;
        if (!branch->video) {
            // Kept even when it fails to build: its sink may hold callbacks.
            auto video = std::make_unique<VideoRenderer>();
            target = video->Build(pipeline);
            {
                std::lock_guard lock(branch->outputsMutex);
                branch->video = std::move(video);
                PaceThePicture(*branch);
            }
            if (target) branch->hasVideo = true;
        } else {
            target = AddDiscardingSink(pipeline);  // one picture is shown, the first stream's
        }
    }
    if (target) {
        if (gst_pad_link(pad, target) == GST_PAD_LINK_OK)
            ++branch->linkedStreams;
        else
            sys::DebugLogF("media", "cannot link a decoded %s stream", kind);
        gst_object_unref(target);
    }
    gst_caps_unref(caps);
}

// A picture or sound that cannot be decoded fails the render: played without
// it, the clip would convert to a silent or a partial file. Other streams
// (subtitles, data) are left out, as the player has nothing to show them in.
void OnUnknownType(GstElement*, GstPad*, GstCaps* caps, gpointer data) {
    auto* branch = static_cast<PlaybackBranch*>(data);
    const char* kind = gst_caps_get_size(caps) > 0 ? gst_structure_get_name(gst_caps_get_structure(caps, 0)) : "";
    gchar* what = gst_caps_to_string(caps);
    sys::DebugLogF("media", "no decoder for a stream of %s", what);
    g_free(what);
    if (g_str_has_prefix(kind, "video/") || g_str_has_prefix(kind, "audio/")) branch->undecodable = true;
}

HRESULT BuildMidi(GstElement* pipeline, const std::string& path, PlaybackBranch& branch) {
    midi::SmfError error;
    // The length probe and the player of one Open read the file once.
    std::shared_ptr<const midi::SmfInfo> info = midi::ReadRecentSmf(path, error);
    if (!info) {
        sys::DebugLogF("media", "%s is not a MIDI file we can play: %s", path.c_str(), error.text.c_str());
        return VFW_E_UNSUPPORTED_STREAM;
    }
    std::string why;
    GstElement* source = midi::CreateMidiSourceElement(*info, why);
    if (!source) {
        sys::DebugLogF("media", "the MIDI renderer cannot start: %s", why.c_str());
        return VFW_E_CANNOT_RENDER;
    }
    gst_bin_add(GST_BIN(pipeline), source);
    GstPad* in = AddAudioOutput(branch);
    if (!in) return VFW_E_CANNOT_RENDER;
    GstPad* out = gst_element_get_static_pad(source, "src");
    GstPadLinkReturn linked = gst_pad_link(out, in);
    gst_object_unref(out);
    gst_object_unref(in);
    if (linked != GST_PAD_LINK_OK) {
        sys::DebugLog("media", "cannot link the MIDI renderer to the card");
        return VFW_E_CANNOT_RENDER;
    }
    branch.midi = true;
    branch.linkedStreams = 1;
    branch.knownDuration = info->length;
    return S_OK;
}

}  // namespace

bool PlaysIntoAnotherDevice(PlaybackBranch& branch) {
    const int device = branch.route->Device();
    std::lock_guard lock(branch.outputsMutex);
    return std::any_of(branch.audioOutputs.begin(), branch.audioOutputs.end(),
                       [&](const PlaybackBranch::AudioOutput& output) { return output.device != device; });
}

void MoveToThePlaybackDevice(PlaybackBranch& branch) {
    const int device = branch.route->Device();
    std::lock_guard lock(branch.outputsMutex);
    for (PlaybackBranch::AudioOutput& output : branch.audioOutputs) {
        if (output.device == device) continue;
        GstElement* sink = branch.card->CreatePlaybackSink(device);
        if (!sink) {
            sys::DebugLog("media", "no sink on the chosen card; the player stays where it was");
            continue;
        }
        // The stream waits ahead of the sinks while they change. The old
        // sink going away sends its streaming thread back with FLUSHING,
        // which pauses the source without an error; the caller's flushing
        // seek starts it again.
        GstPad* feed = gst_element_get_static_pad(output.resample, "src");
        const gulong block = gst_pad_add_probe(
            feed, GST_PAD_PROBE_TYPE_BLOCK_DOWNSTREAM,
            [](GstPad*, GstPadProbeInfo*, gpointer) { return GST_PAD_PROBE_OK; }, nullptr, nullptr);
        gst_element_set_state(output.sink, GST_STATE_NULL);
        gst_element_unlink(output.resample, output.sink);
        gst_bin_remove(GST_BIN(branch.pipeline), output.sink);  // the pipeline's reference goes
        gst_bin_add(GST_BIN(branch.pipeline), sink);
        if (!gst_element_link(output.resample, sink))
            sys::DebugLog("media", "cannot link the player to the chosen card");
        gst_element_sync_state_with_parent(sink);
        gst_pad_remove_probe(feed, block);
        gst_object_unref(feed);
        output.sink = sink;
        output.device = device;
    }
    PaceThePicture(branch);
}

bool IsMidiPath(const std::string& path) { return HasMidiExtension(path) || midi::LooksLikeMidi(path); }

HRESULT BuildPlaybackBranch(GstElement* pipeline, const std::string& path, audio::SoundCard& card,
                            const PlaybackRoute& route, PlaybackBranch& branch) {
    branch.pipeline = pipeline;
    branch.card = &card;
    branch.route = &route;
    if (IsMidiPath(path)) return BuildMidi(pipeline, path, branch);
    GError* error = nullptr;
    gchar* uri = gst_filename_to_uri(path.c_str(), &error);
    if (!uri) {
        sys::DebugLogF("media", "no URI for %s: %s", path.c_str(), error ? error->message : "?");
        g_clear_error(&error);
        return E_INVALIDARG;
    }
    GstElement* decoder = gst::MakeElement("uridecodebin");
    if (!decoder) {
        g_free(uri);
        return VFW_E_CANNOT_RENDER;
    }
    g_object_set(decoder, "uri", uri, nullptr);
    g_free(uri);
    g_signal_connect(decoder, "pad-added", G_CALLBACK(OnDecodedPad), &branch);
    g_signal_connect(decoder, "unknown-type", G_CALLBACK(OnUnknownType), &branch);
    gst_bin_add(GST_BIN(pipeline), decoder);
    return S_OK;
}

}  // namespace media
