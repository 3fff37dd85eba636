// What tests and the driver use to see the message boxes a person would see,
// as they appear (before their loops run), beside the program's own sink.
#pragma once

#include <functional>

#include "platform/win/Dialog.h"

namespace win::testing {

using MessageBoxInfo = MessageBoxReport;
// Null stops observing.
void SetMessageBoxObserver(std::function<void(const MessageBoxInfo&)> observer);

}  // namespace win::testing
