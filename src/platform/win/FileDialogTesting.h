// What tests and the driver use to answer the common file dialogs and to see
// what they were asked to show. Queued answers are used on every display, so
// a scripted run never waits for a person; only without one does the
// display's chooser open (the headless display has none: the dialog is
// cancelled and a debug line says so).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/win/dialog/filedialog/FileDialogInfo.h"

namespace win::testing {

// The answer to the next file dialog that opens: a path, or std::nullopt for
// Cancel. Answers are used in the order they were queued.
void QueueFileDialogAnswer(std::optional<std::string> path);
void ClearFileDialogAnswers();

using FileDialogFilter = filedialog::FileDialogFilter;
using FileDialogInfo = filedialog::FileDialogInfo;

// Called when a file dialog opens, with its owner already disabled; null
// stops observing.
void SetFileDialogObserver(std::function<void(const FileDialogInfo&)> observer);

}  // namespace win::testing
