// The output folder's default lies in the user's music folder on systems
// that have one.
#include <cstring>
#include <string>

#include "dialog/ConverterDialog.h"
#include "platform/system/Modules.h"
#include "platform/system/ShellFolders.h"

namespace {

using GetFolderPathFn = HRESULT (*)(HWND, int, HANDLE, DWORD, char*);

}  // namespace

CString ConverterDialog::GetFolderSetting(const char* section, const char* value, const char* defaultValue,
                                          int folderId) {
    CWinApp* app = AfxGetApp();
    // A version record that could not be filled reads as an old system.
    if (m_osvi.dwMajorVersion < 6) return app->GetProfileString(section, value, defaultValue);

    HMODULE shell = LoadLibraryA("shell32.dll");
    FARPROC proc = shell != nullptr ? GetProcAddress(shell, "SHGetFolderPathA") : nullptr;
    if (proc == nullptr) {
        if (shell != nullptr) FreeLibrary(shell);
        MessageBox("Can not get SHGetFolderPathA!", "Error", MB_OK);
        return app->GetProfileString(section, value, defaultValue);
    }

    char folder[MAX_PATH] = {};
    const HRESULT hr = reinterpret_cast<GetFolderPathFn>(proc)(m_hWnd, folderId, nullptr, SHGFP_TYPE_CURRENT, folder);
    FreeLibrary(shell);

    const char* tail = std::strrchr(defaultValue, '/');
    const std::size_t tailLength = tail != nullptr ? std::strlen(tail) : 0;
    // A folder path that leaves no room for the tail cannot be used either.
    if (hr != S_OK || std::strlen(folder) + tailLength >= static_cast<std::size_t>(MAX_PATH)) {
        MessageBox("Can not get My Music directory!", "Error", MB_OK);
        return app->GetProfileString(section, value, defaultValue);
    }

    std::string composed = folder;
    if (tail != nullptr) composed += tail;
    return app->GetProfileString(section, value, composed.c_str());
}
