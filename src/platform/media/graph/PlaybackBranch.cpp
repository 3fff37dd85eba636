#include "platform/media/graph/PlaybackBranch.h"

#include <algorithm>
#include <cctype>

#include "platform/audio/SoundCard.h"
#include "platform/media/gst/GstSupport.h"
#include "platform/media/midi/MidiSource.h"
#include "platform/media/midi/SmfReader.h"

namespace media {
namespace {

bool HasMidiExtension(const std::string& path) {
    auto dot = path.rfind('.');
    auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == "mid" || ext == "midi" || ext == "rmi";
}

// audioconvert ! audioresample ! the card's sink, added and linked; returns
// the first element's sink pad (a new reference) or null.
GstPad* AddAudioOutput(GstElement* pipeline) {
    GstElement* convert = gst::MakeElement("audioconvert");
    GstElement* resample = gst::MakeElement("audioresample");
    GstElement* sink = audio::CurrentSoundCard().CreatePlaybackSink();
    if (!convert || !resample || !sink) {
        for (GstElement* e : {convert, resample, sink})
            if (e) gst_object_unref(gst_object_ref_sink(e));
        gst::Log("media: no audio output for the player\n");
        return nullptr;
    }
    gst_bin_add_many(GST_BIN(pipeline), convert, resample, sink, nullptr);
    if (!gst_element_link_many(convert, resample, sink, nullptr)) {
        gst::Log("media: cannot link the player's audio output\n");
        return nullptr;
    }
    for (GstElement* e : {sink, resample, convert}) gst_element_sync_state_with_parent(e);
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
        target = AddAudioOutput(pipeline);
    } else if (g_str_has_prefix(kind, "video/")) {
        int width = 0, height = 0;
        gst_structure_get_int(s, "width", &width);
        gst_structure_get_int(s, "height", &height);
        branch->videoWidth = width;
        branch->videoHeight = height;
        if (!branch->video) {
            // Kept even when it fails to build: its sink may hold callbacks.
            branch->video = std::make_unique<VideoRenderer>();
            target = branch->video->Build(pipeline);
            if (target) branch->hasVideo = true;
        } else {
            target = AddDiscardingSink(pipeline);  // one picture is shown, the first stream's
        }
    }
    if (target) {
        if (gst_pad_link(pad, target) == GST_PAD_LINK_OK)
            ++branch->linkedStreams;
        else
            gst::Log("media: cannot link a decoded %s stream\n", kind);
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
    gst::Log("media: no decoder for a stream of %s\n", what);
    g_free(what);
    if (g_str_has_prefix(kind, "video/") || g_str_has_prefix(kind, "audio/")) branch->undecodable = true;
}

HRESULT BuildMidi(GstElement* pipeline, const std::string& path, PlaybackBranch& branch) {
    midi::SmfInfo info;
    midi::SmfError error;
    if (!midi::ReadSmf(path, info, error)) {
        gst::Log("media: %s is not a MIDI file we can play: %s\n", path.c_str(), error.text.c_str());
        return VFW_E_UNSUPPORTED_STREAM;
    }
    std::string why;
    GstElement* source = midi::CreateMidiSourceElement(info, why);
    if (!source) {
        gst::Log("media: the MIDI renderer cannot start: %s\n", why.c_str());
        return VFW_E_CANNOT_RENDER;
    }
    gst_bin_add(GST_BIN(pipeline), source);
    GstPad* in = AddAudioOutput(pipeline);
    if (!in) return VFW_E_CANNOT_RENDER;
    GstPad* out = gst_element_get_static_pad(source, "src");
    GstPadLinkReturn linked = gst_pad_link(out, in);
    gst_object_unref(out);
    gst_object_unref(in);
    if (linked != GST_PAD_LINK_OK) {
        gst::Log("media: cannot link the MIDI renderer to the card\n");
        return VFW_E_CANNOT_RENDER;
    }
    branch.midi = true;
    branch.linkedStreams = 1;
    branch.knownDuration = info.length;
    return S_OK;
}

}  // namespace

bool IsMidiPath(const std::string& path) { return HasMidiExtension(path) || midi::LooksLikeMidi(path); }

HRESULT BuildPlaybackBranch(GstElement* pipeline, const std::string& path, PlaybackBranch& branch) {
    branch.pipeline = pipeline;
    if (IsMidiPath(path)) return BuildMidi(pipeline, path, branch);
    GError* error = nullptr;
    gchar* uri = gst_filename_to_uri(path.c_str(), &error);
    if (!uri) {
        gst::Log("media: no URI for %s: %s\n", path.c_str(), error ? error->message : "?");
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
