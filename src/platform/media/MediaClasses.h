// Makes the media layer's classes (ClassIds.h) known to CoCreateInstance:
// one step of the program's start-up.
#pragma once

#include "platform/audio/SoundCard.h"

namespace media {

// Registers the classes, their graphs and capture filters using `card`. Once
// per process: a later call changes nothing and returns false.
bool RegisterMediaClasses(audio::SoundCard& card);

}  // namespace media
