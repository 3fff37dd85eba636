#include "app/ConverterApp.h"

#include "app/ScriptedSession.h"
#include "dialog/ConverterDialog.h"

ConverterApp theApp;

// No name of its own: the framework takes it from the executable, "tonecast".
ConverterApp::ConverterApp() = default;

BOOL ConverterApp::InitInstance() {
    AfxEnableControlContainer();
    SetRegistryKey("Quillmoor");

    ConverterDialog dlg;
    m_pMainWnd = &dlg;
    if (m_pSession != nullptr) m_pSession->Start();
    dlg.DoModal();

    // Returning FALSE ends the program instead of starting a loop of its own.
    return FALSE;
}
