#include "platform/win/dialog/filedialog/FileDialogAnswers.h"

#include <utility>

namespace win::filedialog {

std::deque<std::optional<std::string>>& QueuedAnswers() {
    static std::deque<std::optional<std::string>> answers;
    return answers;
}

std::function<void(const FileDialogInfo&)>& OpenedObserver() {
    static std::function<void(const FileDialogInfo&)> observer;
    return observer;
}

std::optional<std::optional<std::string>> TakeQueuedAnswer() {
    auto& answers = QueuedAnswers();
    if (answers.empty()) return std::nullopt;
    std::optional<std::string> answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

void NotifyOpened(const FileDialogInfo& info) {
    // A copy, so that an observer that replaces itself is not destroyed while it runs.
    if (auto observer = OpenedObserver()) observer(info);
}

}  // namespace win::filedialog
