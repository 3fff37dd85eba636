// The application object: one per program, of static storage
// (`ConverterApp theApp;`), reachable through AfxGetApp(). AfxWinMain, called
// by the program's main(), runs its InitInstance.
#pragma once

#include <string>

#include "platform/afx/CCmdTarget.h"
#include "platform/afx/CString.h"

class CWnd;

class CWinApp : public CCmdTarget {
public:
    // appName null: the executable's file name without its extension.
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    // Runs the message loop until a quit request, then ExitInstance.
    virtual int Run();
    // The program's exit code.
    virtual int ExitInstance();

    // Profile settings live in $XDG_CONFIG_HOME/<registry key>/<app name>.ini.
    // Until SetRegistryKey names the company there is no such file: reads
    // give the defaults and writes do nothing and return FALSE.
    void SetRegistryKey(LPCSTR company);
    UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
    CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);
    BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);

    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszExeName = nullptr;
    LPCSTR m_pszRegistryKey = nullptr;  // null until SetRegistryKey
    // <executable's folder>/help/Introduction.htm, or in an installed tree
    // <executable's folder>/../share/tonecast/help/Introduction.htm
    LPCSTR m_pszHelpFilePath = nullptr;
    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    int m_nExitCode = 0;

private:
    CString m_appName;
    CString m_exeName;
    CString m_registryKey;
    CString m_helpFilePath;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
LPCSTR AfxGetAppName();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// Controls need no container on this platform; kept for the program's call.
void AfxEnableControlContainer();
// Owned by the main window (when there is one), captioned with the
// application's name.
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);
// The platform's start-up (platform/start/Start.h) with the framework's
// pre-translation of messages: every message the loop takes is offered to the
// PreTranslateMessage of its window and of that window's parents. AfxWinMain
// calls it; tests of the framework and the program call it in its place.
bool AfxStartPlatform(std::string* failure);
// The program's entry: starts the platform (AfxStartPlatform), makes SIGTERM, SIGINT and SIGHUP
// end the program as Escape does (platform/win/QuitSignals.h), runs
// InitInstance, then (when it returns TRUE) the message loop; the result is
// ExitInstance's. -1 when there is no application object; 1, with the reason
// on standard error, when no display answers and headless was not asked for.
int AfxWinMain();
