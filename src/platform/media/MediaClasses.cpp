// The media layer's class ids and their registration.
#include "platform/com/Com.h"
#include "platform/media/ClassIds.h"
#include "platform/media/MediaClasses.h"
#include "platform/media/filters/WriterFilters.h"
#include "platform/media/graph/DeviceEnumerator.h"
#include "platform/media/graph/FilterGraph.h"
#include "platform/media/graph/PlaybackRoute.h"
#include "platform/media/gst/GstSupport.h"
#include "platform/system/DebugLog.h"

const CLSID CLSID_FilterGraph = com::MakeGuid("{2B3C1D6E-6A0B-4C8E-9F51-4D2A7B0E1C01}");
const CLSID CLSID_CaptureGraphBuilder2 = com::MakeGuid("{2B3C1D6E-6A0B-4C8E-9F51-4D2A7B0E1C02}");
const CLSID CLSID_SystemDeviceEnum = com::MakeGuid("{2B3C1D6E-6A0B-4C8E-9F51-4D2A7B0E1C03}");
const CLSID CLSID_FileWriter = com::MakeGuid("{2B3C1D6E-6A0B-4C8E-9F51-4D2A7B0E1C04}");
const CLSID CLSID_AudioInputDeviceCategory = com::MakeGuid("{2B3C1D6E-6A0B-4C8E-9F51-4D2A7B0E1C05}");
// The id programs create WAV Dest by.
const CLSID CLSID_WavDest = com::MakeGuid("{3C78B8E2-6C4D-11D1-ADE2-0000F8754B97}");

namespace media {

bool RegisterMediaClasses(audio::SoundCard& card) {
    static bool registered = false;
    if (registered) return false;
    registered = true;
    gst::EnsureInitialised();
    // Shared by every graph and capture filter made from here on, and, like
    // the card, never destroyed: objects may outlive any owner we could name.
    static PlaybackRoute* const route = new PlaybackRoute(card);
    com::RegisterClassFactory(CLSID_FilterGraph, "FilterGraph",
                              [&card](REFIID iid, void** out) { return CreateFilterGraph(card, *route, iid, out); });
    com::RegisterClassFactory(CLSID_CaptureGraphBuilder2, "CaptureGraphBuilder2", CreateCaptureGraphBuilder);
    com::RegisterClassFactory(CLSID_SystemDeviceEnum, "SystemDeviceEnum", [&card](REFIID iid, void** out) {
        return CreateDeviceEnumerator(card, *route, iid, out);
    });
    com::RegisterClassFactory(CLSID_FileWriter, "FileWriter", CreateFileWriterFilter);
    if (WavEncoderInstalled())
        com::RegisterClassFactory(CLSID_WavDest, "WavDest", CreateWavDestFilter);
    else
        sys::DebugLog("media", "GStreamer's wavenc is not installed; WAV Dest is not registered");
    return true;
}

}  // namespace media
