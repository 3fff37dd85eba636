// Everything the program uses of the media graphs.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Com.h"
#include "platform/com/Moniker.h"
#include "platform/com/Variant.h"
#include "platform/media/ClassIds.h"
#include "platform/media/GraphInterfaces.h"
#include "platform/media/MediaTypes.h"
#include "platform/media/PlaybackInterfaces.h"
