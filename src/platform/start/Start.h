// The platform's bring-up, in one place: what the program needs before its
// first window, in the order it needs it. The framework's AfxWinMain calls
// it; so do the tests, in place of the program.
#pragma once

#include <string>

#include "platform/win/Window.h"

namespace platform {

// Opens the display and the sound card, registers the media classes with
// that card, and installs what the window system's core and the layers below
// it call on (the message poster, the video window host, the dialog
// keyboard, the window menu, the program icon and cursor names, and
// `frameworkFilter`, the framework's pre-translation of messages, when
// given), then registers the standard window classes.
//
// False, with the reason in `failure`, when no display answers: nothing
// else has been started then, and a later call tries again. Once it has
// succeeded, a later call starts nothing again and returns true; it only
// installs a `frameworkFilter` not installed before.
bool Start(std::string* failure, PreTranslateFilter frameworkFilter = nullptr);

// Whether Start has succeeded in this process.
bool Started();

}  // namespace platform
