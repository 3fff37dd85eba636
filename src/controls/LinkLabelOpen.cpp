// Opening a link label's target, and what a failed open tells the user.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "controls/LinkLabel.h"
#include "platform/system/ProcessLaunch.h"
#include "platform/system/Registry.h"
#include "platform/system/Shell.h"

namespace {

// The browser's command line up to its placeholder for the page: a quoted
// "%1" is looked for first, so that its opening quote goes with it.
std::string CommandBeforePlaceholder(std::string command) {
    std::size_t cut = command.find("\"%1\"");
    if (cut == std::string::npos) cut = command.find("%1");
    if (cut != std::string::npos) command.erase(cut);
    return command;
}

const char* OpenErrorExplanation(int code) {
    switch (code) {
    case 0:
        return "The operating system is out\nof memory or resources.";
    case SE_ERR_FNF:
        return "The specified file was not found.";
    case SE_ERR_PNF:
        return "The specified path was not found.";
    case SE_ERR_ACCESSDENIED:
        return "The operating system denied\naccess to the specified file.";
    case SE_ERR_OOM:
        return "There was not enough memory to complete the operation.";
    case 11:
        return "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
    case SE_ERR_SHARE:
        return "A sharing violation occurred. ";
    case SE_ERR_ASSOCINCOMPLETE:
        return "The filename association is\nincomplete or invalid.";
    case 28:
        return "The DDE transaction could not\nbe completed because the request timed out.";
    case 29:
        return "The DDE transaction failed.";
    case 30:
        return "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed.";
    case SE_ERR_NOASSOC:
        return "There is no application associated\nwith the given filename extension.";
    case 32:
        return "The specified dynamic-link library was not found.";
    default:
        return nullptr;
    }
}

}  // namespace

int LinkLabel::OpenTarget(LPCSTR target, int show) {
    const int shellResult =
        static_cast<int>(reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", target, nullptr, nullptr, show)));
    if (shellResult > 32) return shellResult;
    // The browser's command is the way out only where the desktop has nothing
    // for the target. A handler that exists but failed (one that needs a
    // terminal when none is found) is not started by hand instead: a program
    // made for a terminal would run on our standard streams, and the link
    // would look visited while nothing opened.
    if (shellResult != SE_ERR_NOASSOC) return shellResult;
    return OpenWithBrowser(target, show, shellResult);
}

int LinkLabel::OpenWithBrowser(LPCSTR target, int show, int shellResult) {
    char key[kCommandSize] = {};
    if (ReadClassesRootDefault(".htm", key) != ERROR_SUCCESS) return shellResult;
    const char* openCommand = "\\shell\\open\\command";
    if (std::strlen(key) + std::strlen(openCommand) >= sizeof key) return shellResult;
    std::strcat(key, openCommand);

    char command[kCommandSize] = {};
    if (ReadClassesRootDefault(key, command) != ERROR_SUCCESS) return shellResult;

    // Started as an argument vector, never as one line: the target stays one
    // argument whatever blanks or quotes it holds.
    std::vector<std::string> argv = sys::SplitCommandLine(CommandBeforePlaceholder(command));
    if (argv.empty()) return shellResult;
    argv.emplace_back(target != nullptr ? target : "");
    return static_cast<int>(WinExecArgv(argv, static_cast<UINT>(show)));
}

LONG LinkLabel::ReadClassesRootDefault(LPCSTR key, char* out) {
    HKEY hkey = nullptr;
    const LONG opened = RegOpenKeyExA(HKEY_CLASSES_ROOT, key, 0, KEY_QUERY_VALUE, &hkey);
    if (opened != ERROR_SUCCESS) return opened;
    char value[kValueSize] = {};
    DWORD size = sizeof value;
    // A value that does not fit is not cut short: a cut command would start
    // something else.
    const LONG read = RegQueryValueExA(hkey, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(hkey);
    if (read != ERROR_SUCCESS) return read;
    value[kValueSize - 1] = '\0';
    std::snprintf(out, kCommandSize, "%s", value);
    return ERROR_SUCCESS;
}

void LinkLabel::ShowOpenError(int code) {
    CString message = "Unable to open hyperlink:\n\n";
    if (const char* explanation = OpenErrorExplanation(code)) {
        message += explanation;
    } else {
        char unknown[64];
        std::snprintf(unknown, sizeof unknown, "Unknown Error (%d) occurred.", code);
        message += unknown;
    }
    AfxMessageBox(message, MB_ICONEXCLAMATION | MB_OK);
}
