// The application object: names the settings store and runs the main dialog
// modally; the dialog's loop is the program's only loop.
#pragma once

#include "platform/afx/Afx.h"

class ScriptedSession;

class ConverterApp : public CWinApp {
public:
    ConverterApp();

    BOOL InitInstance() override;

    // Set before the program starts when the command line asks for work on
    // the dialog (a file to open, files to convert); started with the dialog.
    ScriptedSession* m_pSession = nullptr;
};

extern ConverterApp theApp;
