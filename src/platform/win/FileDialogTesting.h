// What tests and the driver use to answer the common file dialogs and to see
// what they were asked to show. Queued answers are used on every display, so
// a scripted run never waits for a person; only without one does the
// display's chooser open (the headless display has none: the dialog is
// cancelled and a debug line says so).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace win::testing {

// The answer to the next file dialog that opens: a path, or std::nullopt for
// Cancel. Answers are used in the order they were queued.
void QueueFileDialogAnswer(std::optional<std::string> path);
void ClearFileDialogAnswers();

struct FileDialogFilter {
    std::string description;
    std::vector<std::string> patterns;  // split on ';', empty ones dropped
};

// What the dialog shows, as the program asked for it.
struct FileDialogInfo {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    HWND owner = nullptr;  // the owner's top-level window
    std::string title;
    std::vector<FileDialogFilter> filters;  // the custom filter first, when there is one
    DWORD filterIndex = 0;                  // nFilterIndex as given (1-based, 0 is the custom filter)
    std::string initialFolder;              // absolute, after falling back to the current folder
    std::string initialFileName;            // empty when lpstrFile held none or a wildcard
    DWORD flags = 0;
};

// Called when a file dialog opens, with its owner already disabled; null
// stops observing.
void SetFileDialogObserver(std::function<void(const FileDialogInfo&)> observer);

}  // namespace win::testing
