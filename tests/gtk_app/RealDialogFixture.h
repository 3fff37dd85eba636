// What the real-window tests share: the program's resources and settings in
// a fresh home folder, the main dialog run with a watchdog and its GTK window
// found once it is on the screen, the same program's headless rendering for
// comparison, and a real click on the volume slider.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win/Window.h"
#include "support/DialogSession.h"
#include "support/TempHome.h"

// The screen's pixels of a window, as 0x00RRGGBB, in screen pixels (a
// window on a scaled desktop comes back at its size on the screen).
struct ScreenShot {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;
    DWORD At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
ScreenShot TakeScreenShot(GdkWindow* window);

class RealDialogFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the main dialog; `act` gets its handle and the drawing area that
    // shows it on the screen, and must end it. The dialog's result.
    int RunDialog(const std::function<void(HWND, GtkWidget*)>& act);

    // The same program's window as the headless display renders it, in this
    // test's home folder, taken by the driver.
    bool HeadlessRendering(std::vector<DWORD>& pixels, int& width, int& height) const;

    // A real click in the volume slider's channel, left of its thumb, on a
    // desktop of the given scale; whether it paged the slider down.
    static bool ClickPagesTheSliderDown(HWND dialog, GtkWidget* area, int scale);

    // The pointer goes to the far corner of the screen, off the window, so
    // that no button under it shows the look of a hovered one.
    static void MovePointerAway();

    static GtkWidget* MappedToplevel(const char* title);
    static std::string TextOf(HWND hwnd);

    TempHome home;
    DialogSession session;
};
