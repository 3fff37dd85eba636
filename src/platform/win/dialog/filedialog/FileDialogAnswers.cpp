/*
 * Keeps a first-in, first-out queue of prepared dialog answers and a single observer. The testing
 * functions fill or clear them, and the file dialog takes one answer per run and reports its
 * request to the observer before asking.
 */
#include "platform/win/dialog/filedialog/FileDialogAnswers.h"

#include <deque>
#include <utility>

namespace win::filedialog {

namespace {

std::deque<std::optional<std::string>>& Answers() {
    static std::deque<std::optional<std::string>> answers;
    return answers;
}

// An empty function stands for no observer, and NotifyOpened then does nothing.
std::function<void(const testing::FileDialogInfo&)>& Observer() {
    static std::function<void(const testing::FileDialogInfo&)> observer;
    return observer;
}

}  // namespace

std::optional<std::optional<std::string>> TakeQueuedAnswer() {
    auto& answers = Answers();
    if (answers.empty()) return std::nullopt;
    // Moved out first, since pop_front destroys the element.
    std::optional<std::string> answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

void NotifyOpened(const testing::FileDialogInfo& info) {
    // A copy, so that an observer that replaces itself is not destroyed while it runs.
    if (auto observer = Observer()) observer(info);
}

}  // namespace win::filedialog

namespace win::testing {

void QueueFileDialogAnswer(std::optional<std::string> path) { filedialog::Answers().push_back(std::move(path)); }

void ClearFileDialogAnswers() { filedialog::Answers().clear(); }

void SetFileDialogObserver(std::function<void(const FileDialogInfo&)> observer) {
    filedialog::Observer() = std::move(observer);
}

}  // namespace win::testing
