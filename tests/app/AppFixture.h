// The program as it starts: resources registered, the settings store named,
// a fresh home folder, and the main dialog run modally.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/ConverterApp.h"
#include "dialog/ConverterDialog.h"
#include "platform/system/Modules.h"
#include "platform/system/Version.h"
#include "res/ProgramResources.h"
#include "settings/Settings.h"
#include "support/DialogSession.h"
#include "support/TempHome.h"
#include "platform/afx/CWinApp.h"
#include "platform/system/Testing.h"

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // As the program starts before its first window, with the test's
        // home folder in place.
        std::string failure;
        ASSERT_TRUE(AfxStartPlatform(&failure)) << failure;
        RegisterProgramResources();
        // The program's executable is "tonecast"; the test's has another name.
        theApp.m_pszAppName = "tonecast";
        theApp.SetRegistryKey("Quillmoor");
        sys::testing::ResetVersion();
        sys::testing::RestoreModules();
        nSoundCaptureIndex = nCapturePinIndex = nSearchFlag = nSoundCaptureCount = 0;
    }
    void TearDown() override {
        sys::testing::ResetVersion();
        sys::testing::RestoreModules();
        theApp.m_pMainWnd = nullptr;
    }

    // Runs the main dialog as the application does; `act` must end it
    // within `timeoutMs`.
    int RunDialog(const std::function<void(ConverterDialog&)>& act, int timeoutMs = 15000) {
        ConverterDialog dlg;
        theApp.m_pMainWnd = &dlg;
        const int result = session.Run(
            dlg, [&](CDialog& d) { act(static_cast<ConverterDialog&>(d)); }, timeoutMs);
        theApp.m_pMainWnd = nullptr;
        EXPECT_FALSE(session.timedOut) << "the dialog did not end";
        return result;
    }

    TempHome home;
    DialogSession session;
};
