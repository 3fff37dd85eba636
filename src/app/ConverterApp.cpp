#include "app/ConverterApp.h"

#include <cstdlib>

#include "app/ScriptedSession.h"
#include "dialog/ConverterDialog.h"

ConverterApp theApp;

// No name of its own: the framework takes it from the executable, "tonecast".
ConverterApp::ConverterApp() = default;

BOOL ConverterApp::InitInstance() {
    AfxEnableControlContainer();
    SetRegistryKey("Quillmoor");
    // The SoundFont the settings name, unless the command line or the
    // environment named one: the synthesiser reads it from there.
    if (std::getenv("TONECAST_SOUNDFONT") == nullptr) {
        const CString soundFont = GetProfileString("Option", "soundfont", "");
        if (!soundFont.IsEmpty()) setenv("TONECAST_SOUNDFONT", soundFont, 1);
    }

    ConverterDialog dlg;
    m_pMainWnd = &dlg;
    if (m_pSession != nullptr) m_pSession->Start();
    dlg.DoModal();

    // Returning FALSE ends the program instead of starting a loop of its own.
    return FALSE;
}
