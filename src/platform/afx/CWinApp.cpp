/*
 * Keeps the one current application object and takes the program from start-up to its exit code.
 * The object must exist before AfxWinMain runs: its constructor works out the program's names and
 * help path, then AfxWinMain starts the platform, calls InitInstance and, if that succeeds, Run.
 * The profile methods open a settings store per call, keyed by the registry key and the
 * application name. The public string pointers refer to text held in the private CString members,
 * so the two must change together. The free functions go through the same current object and have
 * a fallback for when there is none.
 */
#include "platform/afx/CWinApp.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "platform/afx/AfxDebug.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/WndDispatchState.h"
#include "platform/start/Start.h"
#include "platform/system/DebugLog.h"
#include "platform/system/SettingsStore.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/QuitSignals.h"

namespace {

// Null before any constructor runs, whatever the order of static construction, so an application
// object in another source file can register itself here.
CWinApp* g_app = nullptr;

std::string executablePath() {
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length. A
    // failure gives an empty path, which the callers accept.
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return {};
    return std::string(buffer, static_cast<size_t>(length));
}

// "/opt/my.app.bin" gives "my.app": only the last extension goes. A leading dot is part of the
// name, so ".tool" stays whole. Without a slash, npos + 1 wraps to 0 and the whole path is taken.
std::string baseNameWithoutExtension(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

// "/tonecast" gives an empty folder, which still yields a correct "/help/..." path once a slash is
// appended.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The install rules (desktop/CMakeLists.txt) say where the help goes.
#ifndef TONECAST_INSTALLED_HELP_FROM_BIN
#define TONECAST_INSTALLED_HELP_FROM_BIN "../share/tonecast/help"
#endif

// The help lies beside the program in the build tree, and in the installed
// tree (<prefix>/bin/tonecast) in <prefix>/share/tonecast/help; either way it
// is found from the program's own location, so a copy installed anywhere (a
// package, ~/.local, a staging folder) opens its own help.
std::string helpFilePath(const std::string& exe) {
    const std::string folder = folderOf(exe);
    const std::string beside = folder + "/help/Introduction.htm";
    const std::string installed = folder + "/" TONECAST_INSTALLED_HELP_FROM_BIN "/Introduction.htm";
    // The installed path wins only when it is readable and the one beside the program is not. With
    // neither readable the result is still a path, so a caller cannot take it as proof that the
    // file exists.
    if (::access(beside.c_str(), R_OK) != 0 && ::access(installed.c_str(), R_OK) == 0) return installed;
    return beside;
}

}  // namespace

CWinApp::CWinApp(LPCSTR appName) {
    if (g_app != nullptr)
        sys::DebugLog("afx", "CWinApp: a second application object; the first one stays current");
    else
        g_app = this;
    std::string exe = executablePath();
    m_exeName = baseNameWithoutExtension(exe);
    if (m_exeName.IsEmpty()) m_exeName = "tonecast";
    m_appName = appName ? CString(appName) : m_exeName;
    m_helpFilePath = helpFilePath(exe);
    // These point into the CString members, so they are set after the last assignment to each.
    // Assigning to one of those strings later means setting its pointer again.
    m_pszAppName = m_appName;
    m_pszExeName = m_exeName;
    m_pszHelpFilePath = m_helpFilePath;
}

CWinApp::~CWinApp() {
    // A second application object never became the current one, so its end must not clear the
    // first.
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
    // Stays false, so the flag never ends the loop; a quit request does.
    bool never = false;
    RunMessageLoopUntil(&never);
    int code = 0;
    // Reads the exit code before taking the request away. A request left pending could end a
    // message loop run later, such as one for a dialog shown from ExitInstance.
    if (IsQuitPending(&code)) ConsumeQuit();
    m_nExitCode = code;
    return ExitInstance();
}

int CWinApp::ExitInstance() { return m_nExitCode; }

void CWinApp::SetRegistryKey(LPCSTR company) {
    // A null or empty name keeps the key set earlier, or leaves the profile methods without a
    // store.
    if (company == nullptr || *company == '\0') return;
    m_registryKey = company;
    m_pszRegistryKey = m_registryKey;
}

UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) {
    // A negative default survives the cast: -1 comes back as 4294967295 and is -1 again once the
    // caller converts it to int.
    if (m_pszRegistryKey == nullptr || section == nullptr || entry == nullptr) return static_cast<UINT>(defaultValue);
    sys::SettingsStore store(m_pszRegistryKey, m_pszAppName);
    return static_cast<UINT>(store.GetInt(section, entry, defaultValue));
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue) {
    // A std::string must not be built from a null pointer, so a null default becomes empty text
    // here.
    std::string fallback = defaultValue ? defaultValue : "";
    if (m_pszRegistryKey == nullptr || section == nullptr || entry == nullptr) return CString(fallback);
    sys::SettingsStore store(m_pszRegistryKey, m_pszAppName);
    return CString(store.GetString(section, entry, fallback));
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) {
    if (m_pszRegistryKey == nullptr || section == nullptr || entry == nullptr) return FALSE;
    sys::SettingsStore store(m_pszRegistryKey, m_pszAppName);
    return store.WriteInt(section, entry, value);
}

BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
    if (m_pszRegistryKey == nullptr || section == nullptr || entry == nullptr) return FALSE;
    sys::SettingsStore store(m_pszRegistryKey, m_pszAppName);
    return store.WriteString(section, entry, value ? value : "");
}

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

LPCSTR AfxGetAppName() { return g_app ? g_app->m_pszAppName : "tonecast"; }

HINSTANCE AfxGetInstanceHandle() {
    // AfxWinMain fills m_hInstance only after the platform has started; earlier calls get the
    // module handle directly.
    if (g_app != nullptr && g_app->m_hInstance != nullptr) return g_app->m_hInstance;
    return GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

void AfxEnableControlContainer() {}

int AfxMessageBox(LPCSTR text, UINT type, UINT /*helpId*/) {
    CWnd* main = AfxGetMainWnd();
    HWND owner = main ? main->m_hWnd : nullptr;
    // Without a main window the active window becomes the owner, if there is one.
    if (owner == nullptr) owner = GetActiveWindow();
    return MessageBoxA(owner, text, AfxGetAppName(), type);
}

bool AfxStartPlatform(std::string* failure) {
    return platform::Start(failure, &afx::detail::PreTranslateThroughParents);
}

int AfxWinMain() {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        sys::DebugLog("afx", "AfxWinMain: the program has no application object");
        return -1;
    }
    EndProgramOnQuitSignals();  // before the slow part: the display's start-up
    // Before any window: a program nobody can see is of no use, so it says
    // why and stops rather than run on.
    std::string failure;
    if (!AfxStartPlatform(&failure)) {
        std::fprintf(stderr, "%s: %s\n", app->m_pszExeName, failure.c_str());
        return 1;
    }
    // Set before InitInstance, so that an override can already use the member.
    app->m_hInstance = GetModuleHandleA(nullptr);
    if (!app->InitInstance()) {
        // The program ran its dialog from InitInstance and is done.
        return app->ExitInstance();
    }
    return app->Run();
}
