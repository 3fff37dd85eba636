// The seam of the file dialogs: answers given in advance and an observer of
// what each dialog shows. The dialogs read them; the testing library
// (platform/win/FileDialogTesting.h) is the only writer.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/win/dialog/filedialog/FileDialogInfo.h"

namespace win::filedialog {

// Answers in the order they are to be used: a path, or std::nullopt for Cancel.
std::deque<std::optional<std::string>>& QueuedAnswers();
std::function<void(const FileDialogInfo&)>& OpenedObserver();

// The next queued answer (a path, or std::nullopt for Cancel), removed from
// the queue; std::nullopt on the outside when nothing is queued.
std::optional<std::optional<std::string>> TakeQueuedAnswer();
void NotifyOpened(const FileDialogInfo& info);

}  // namespace win::filedialog
