// The benches that time the main dialog run it as the program does, headless,
// in a fresh home with the real caches, while a 1-ms timer of their own drives
// the measurement from inside the dialog's loop.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "RealCaches.h"
#include "app/ConverterApp.h"
#include "dialog/ConverterDialog.h"
#include "platform/afx/CWinApp.h"
#include "res/ProgramResources.h"
#include "support/TempHome.h"

// The program as it starts, headless unless told otherwise, in `home` (given
// a music folder), with the real caches.
inline void PrepareProgram(TempHome& home, const char* display = "headless") {
    setenv("TONECAST_DISPLAY", display, 1);
    KeepRealCaches();
    home.CreateMusicFolder();
    std::string failure;
    if (!AfxStartPlatform(&failure)) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::exit(1);
    }
    RegisterProgramResources();
    theApp.m_pszAppName = "tonecast";
    theApp.SetRegistryKey("Quillmoor");
}

// `dialog` points at the running dialog while `tick` runs; `tick` must end
// the dialog. Returns when it has ended.
inline int RunDialogBench(WNDPROC tick, ConverterDialog*& dialog, const char* display = "headless") {
    TempHome home;
    PrepareProgram(home, display);

    WNDCLASSA wc{};
    wc.lpfnWndProc = tick;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TonecastBench";
    RegisterClassA(&wc);
    HWND timer =
        CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
    SetTimer(timer, 1, 1, nullptr);

    ConverterDialog dlg;
    dialog = &dlg;
    theApp.m_pMainWnd = &dlg;
    dlg.DoModal();
    theApp.m_pMainWnd = nullptr;
    dialog = nullptr;
    DestroyWindow(timer);
    return 0;
}
