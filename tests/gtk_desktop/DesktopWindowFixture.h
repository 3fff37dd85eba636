// What the real-window tests of the desktop share: the program's resources
// and settings in a fresh home folder, the main dialog run with a watchdog,
// and its GTK window found once it is on the screen.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <string>

#include "app/ConverterApp.h"
#include "dialog/ConverterDialog.h"
#include "platform/win/Testing.h"
#include "res/ProgramResources.h"
#include "support/DialogSession.h"
#include "support/TempHome.h"

class DesktopWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
        RegisterProgramResources();
        theApp.m_pszAppName = "tonecast";
        theApp.SetRegistryKey("Quillmoor");
        home.CreateMusicFolder();
    }
    void TearDown() override { theApp.m_pMainWnd = nullptr; }

    // Runs the main dialog; `act` gets its handle and the drawing area that
    // shows it on the screen, and must end it.
    void RunDialog(const std::function<void(HWND, GtkWidget*)>& act) {
        ConverterDialog dlg;
        theApp.m_pMainWnd = &dlg;
        session.Run(dlg, [&](CDialog& d) {
            GtkWidget* window = nullptr;
            const bool shown =
                win::testing::PumpUntil([&] { return (window = MappedToplevel("SONOVELD")) != nullptr; }, 10000);
            if (!shown) {
                ADD_FAILURE() << "the dialog's window never appeared on the display";
                d.EndDialog(IDCANCEL);
                return;
            }
            act(d.GetSafeHwnd(), gtk_bin_get_child(GTK_BIN(window)));
        });
        theApp.m_pMainWnd = nullptr;
        EXPECT_FALSE(session.timedOut) << "the dialog did not end";
    }

    static GtkWidget* MappedToplevel(const char* title) {
        GtkWidget* found = nullptr;
        GList* all = gtk_window_list_toplevels();
        for (GList* l = all; l != nullptr; l = l->next) {
            const char* t = gtk_window_get_title(GTK_WINDOW(l->data));
            if (t != nullptr && std::string(t) == title && gtk_widget_get_mapped(GTK_WIDGET(l->data)))
                found = GTK_WIDGET(l->data);
        }
        g_list_free(all);
        return found;
    }

    static std::string TextOf(HWND hwnd) {
        char buffer[600] = {};
        GetWindowTextA(hwnd, buffer, sizeof buffer);
        return buffer;
    }

    TempHome home;
    DialogSession session;
};
