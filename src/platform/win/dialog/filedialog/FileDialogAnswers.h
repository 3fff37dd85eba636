// The queued answers and the observer of platform/win/FileDialogTesting.h, as
// the dialogs see them.
#pragma once

#include <optional>
#include <string>

#include "platform/win/FileDialogTesting.h"

namespace win::filedialog {

// The next queued answer (a path, or std::nullopt for Cancel), removed from
// the queue; std::nullopt on the outside when nothing is queued.
std::optional<std::optional<std::string>> TakeQueuedAnswer();
void NotifyOpened(const testing::FileDialogInfo& info);

}  // namespace win::filedialog
