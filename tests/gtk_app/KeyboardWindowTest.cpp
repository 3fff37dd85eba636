// The main window worked from a real keyboard: Tab brings a flat button the
// focus mark that standard buttons show, and F1 opens the help.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RealDialogFixture.h"
#include "XTestInput.h"
#include "platform/system/ProcessLaunch.h"
#include "platform/win/Testing.h"
#include "res/ResourceIds.h"
#include "platform/system/Testing.h"

namespace {

using KeyboardWindowTest = RealDialogFixture;

// The box around the pixels that differ between two shots inside `area`,
// relative to the area's top-left corner; empty when none differ.
RECT ChangedBox(const ScreenShot& a, const ScreenShot& b, const RECT& area) {
    RECT box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            if (a.At(x, y) == b.At(x, y)) continue;
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    if (box.left >= box.right) return RECT{};
    return RECT{box.left - area.left, box.top - area.top, box.right - area.left, box.bottom - area.top};
}

}  // namespace

TEST_F(KeyboardWindowTest, TabMarksTheFocusedFlatButtonAndF1OpensTheHelp) {
    std::vector<sys::testing::LaunchRecord> launched;
    sys::testing::SetLaunchObserver([&](const sys::testing::LaunchRecord& r) {
        launched.push_back(r);
        return true;
    });
    RunDialog([&](HWND h, GtkWidget* area) {
        // Over the window, where no control is: without a window manager the
        // keyboard follows the pointer.
        gint originX = 0, originY = 0;
        gdk_window_get_origin(gtk_widget_get_window(area), &originX, &originY);
        xtest::MovePointer(originX + 2, originY + 2);
        HWND help = GetDlgItem(h, IDC_HELP_BUTTON);
        win::testing::PumpUntil([] { return false; }, 500);
        const ScreenShot before = TakeScreenShot(gtk_widget_get_window(area));

        // Open has the focus at the start; Help, a flat button, is four tab
        // stops on (the slider, Home page and About come between).
        for (int i = 0; i < 4; ++i) {
            HWND was = GetFocus();
            xtest::TypeKey("Tab", false);
            win::testing::PumpUntil([&] { return GetFocus() != was; }, 5000);
        }
        EXPECT_EQ(help, GetFocus()) << "four real Tab presses reach Help";
        win::testing::PumpUntil([] { return false; }, 500);
        const ScreenShot after = TakeScreenShot(gtk_widget_get_window(area));

        RECT button{};
        GetClientRect(help, &button);
        const int w = button.right, ht = button.bottom;
        MapWindowPoints(help, h, reinterpret_cast<POINT*>(&button), 2);
        const RECT changed = ChangedBox(before, after, button);
        EXPECT_EQ((RECT{3, 3, w - 3, ht - 3}), changed)
            << "the focus mark, 3 pixels in: " << changed.left << "," << changed.top << " " << changed.right << ","
            << changed.bottom << " of " << w << "x" << ht;
        // Dotted as a focus rectangle is: about every other pixel of its top edge.
        int dots = 0;
        for (int x = button.left + 3; x < button.right - 3; ++x)
            dots += before.At(x, button.top + 3) != after.At(x, button.top + 3);
        EXPECT_NEAR((w - 6) / 2, dots, 2) << "a dotted edge";

        launched.clear();
        xtest::TypeKey("F1", false);
        win::testing::PumpUntil([&] { return !launched.empty(); }, 5000);
        EXPECT_EQ(1u, launched.size()) << "a real F1 opens the help";
        if (!launched.empty()) {
            EXPECT_NE(std::string::npos, launched[0].target.find("/help/Introduction.htm")) << launched[0].target;
        }
        xtest::TypeKey("Escape", false);
    });
    sys::testing::SetLaunchObserver(nullptr);
}
