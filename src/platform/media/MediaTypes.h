// Plain types and values of the media graphs: times, states, pin directions,
// seeking flags, event codes and the few structures the calls exchange.
#pragma once

#include "platform/com/Com.h"

using OAHWND = LONG_PTR;  // a window handle carried as an integer
using OAFilterState = LONG;

constexpr LONG OAFALSE = 0;
constexpr LONG OATRUE = -1;

enum FILTER_STATE : LONG { State_Stopped = 0, State_Paused = 1, State_Running = 2 };

enum PIN_DIRECTION { PINDIR_INPUT = 0, PINDIR_OUTPUT = 1 };

struct IBaseFilter;
struct IFilterGraph;

constexpr int MAX_PIN_NAME = 128;
constexpr int MAX_FILTER_NAME = 128;

struct PIN_INFO {
    IBaseFilter* pFilter = nullptr;  // holds a reference: the caller releases it
    PIN_DIRECTION dir = PINDIR_INPUT;
    OLECHAR achName[MAX_PIN_NAME] = {};
};

struct FILTER_INFO {
    OLECHAR achName[MAX_FILTER_NAME] = {};
    IFilterGraph* pGraph = nullptr;  // holds a reference when not null
};

// Only carried through: the graphs negotiate formats themselves.
struct AM_MEDIA_TYPE {
    GUID majortype;
    GUID subtype;
    BOOL bFixedSizeSamples = TRUE;
    BOOL bTemporalCompression = FALSE;
    ULONG lSampleSize = 0;
    GUID formattype;
    IUnknown* pUnk = nullptr;
    ULONG cbFormat = 0;
    BYTE* pbFormat = nullptr;
};

enum AM_FILESINK_FLAGS { AM_FILE_OVERWRITE = 0x1 };

// IMediaSeeking::SetPositions flags.
enum AM_SEEKING_SEEKING_FLAGS : DWORD {
    AM_SEEKING_NoPositioning = 0x0,
    AM_SEEKING_AbsolutePositioning = 0x1,
    AM_SEEKING_RelativePositioning = 0x2,
    AM_SEEKING_PositioningBitsMask = 0x3,
    AM_SEEKING_ReturnTime = 0x8,
};

enum AM_SEEKING_SEEKING_CAPABILITIES : DWORD {
    AM_SEEKING_CanSeekAbsolute = 0x1,
    AM_SEEKING_CanSeekForwards = 0x2,
    AM_SEEKING_CanSeekBackwards = 0x4,
    AM_SEEKING_CanGetCurrentPos = 0x8,
    AM_SEEKING_CanGetStopPos = 0x10,
    AM_SEEKING_CanGetDuration = 0x20,
};

inline constexpr GUID TIME_FORMAT_MEDIA_TIME = com::MakeGuid("{58B7B024-E838-42BB-B10C-87BA273F93CF}");

// Graph events (IMediaEventEx::GetEvent).
constexpr LONG EC_COMPLETE = 0x01;
constexpr LONG EC_USERABORT = 0x02;
constexpr LONG EC_ERRORABORT = 0x03;
constexpr LONG EC_DEVICE_LOST = 0x1F;
