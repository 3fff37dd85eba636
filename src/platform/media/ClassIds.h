// The classes of the media layer, created with CoCreateInstance once the
// program's start-up has registered them.
#pragma once

#include "platform/com/Guid.h"

extern const CLSID CLSID_FilterGraph;
extern const CLSID CLSID_CaptureGraphBuilder2;
extern const CLSID CLSID_SystemDeviceEnum;
extern const CLSID CLSID_FileWriter;
// Registered only when GStreamer's wavenc element is installed.
extern const CLSID CLSID_WavDest;
// A device category, for ICreateDevEnum::CreateClassEnumerator.
extern const CLSID CLSID_AudioInputDeviceCategory;
