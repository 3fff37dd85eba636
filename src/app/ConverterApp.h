// The application object: names the settings store and runs the main dialog
// modally; the dialog's loop is the program's only loop.
#pragma once

#include "platform/afx/Afx.h"

class ConverterApp : public CWinApp {
public:
    ConverterApp();

    BOOL InitInstance() override;
};

extern ConverterApp theApp;
