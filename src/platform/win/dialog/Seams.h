// The state behind the dialog part's seams: what tests observe of the
// message boxes. The part reads it; the testing library
// (platform/win/MessageBoxTesting.h) is the only writer.
#pragma once

#include <functional>

#include "platform/win/Dialog.h"

namespace win::dialog {

// Told of each message box after the program's sink.
std::function<void(const MessageBoxReport&)>& MessageBoxObserver();

}  // namespace win::dialog
