// What a file dialog is asked to show, as the program asked for it.
#pragma once

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace win::filedialog {

struct FileDialogFilter {
    std::string description;
    std::vector<std::string> patterns;  // split on ';', empty ones dropped
};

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

}  // namespace win::filedialog
