/*
 * Lets a test script the file dialogs: answers join the shared queue and are used oldest first,
 * while setting an observer replaces the previous one.
 */
#include "platform/win/FileDialogTesting.h"

#include <utility>

#include "platform/win/dialog/filedialog/FileDialogAnswers.h"

namespace win::testing {

void QueueFileDialogAnswer(std::optional<std::string> path) { filedialog::QueuedAnswers().push_back(std::move(path)); }

void ClearFileDialogAnswers() { filedialog::QueuedAnswers().clear(); }

void SetFileDialogObserver(std::function<void(const FileDialogInfo&)> observer) {
    filedialog::OpenedObserver() = std::move(observer);
}

}  // namespace win::testing
