// The main window worked from a real keyboard: Tab brings a flat button the
// focus mark that standard buttons show, F1 opens the help, and the input
// method composes in the output box.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RealDialogFixture.h"
#include "midi/MidiFixtures.h"
#include "XTestInput.h"
#include "platform/system/ProcessLaunch.h"
#include "platform/win/FileDialogTesting.h"
#include "platform/win/InputMethod.h"
#include "platform/win/Testing.h"
#include "res/ResourceIds.h"
#include "platform/system/Testing.h"
#include "support/base/ScopedEnv.h"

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

TEST_F(KeyboardWindowTest, TheInputMethodComposesInTheOutputBoxAndTypesWhatItCommits) {
    // GTK's compose keys stand for the desktop's input method: Compose, e,
    // apostrophe types "é".
    ScopedEnv inputMethod("GTK_IM_MODULE", std::string("gtk-im-context-simple"));
    const std::string midi = home.Home() + "/tune.mid";
    ASSERT_TRUE(midi::fixtures::WriteFile(midi, midi::fixtures::CMajorScale(0)));
    RunDialog([&](HWND h, GtkWidget* area) {
        // The output box takes typing once a file is open.
        win::testing::QueueFileDialogAnswer(midi);
        win::testing::ClickCenter(GetDlgItem(h, IDC_OPEN));
        ASSERT_TRUE(win::testing::PumpUntil([&] { return IsWindowEnabled(GetDlgItem(h, IDC_OUTPUT_EDIT)); }, 5000));
        // A real click puts the caret in the output box, at the end of its text.
        HWND output = GetDlgItem(h, IDC_OUTPUT_EDIT);
        RECT box{};
        GetClientRect(output, &box);
        MapWindowPoints(output, h, reinterpret_cast<POINT*>(&box), 2);
        gint originX = 0, originY = 0;
        gdk_window_get_origin(gtk_widget_get_window(area), &originX, &originY);
        xtest::Click(originX + box.right - 3, originY + (box.top + box.bottom) / 2);
        ASSERT_TRUE(win::testing::PumpUntil([&] { return GetFocus() == output; }, 5000));
        xtest::TypeKey("End", false);
        win::testing::PumpUntil([] { return false; }, 200);
        const std::string before = TextOf(output);
        std::string composing;
        xtest::TypeKey("Multi_key", false);
        xtest::TypeKey("e", false);
        EXPECT_TRUE(win::testing::PumpUntil(
            [&] { return GetCompositionText(output, &composing, nullptr) && composing.find('e') != std::string::npos; },
            5000))
            << "the output box was not told the composed \"" << composing << "\"";
        EXPECT_EQ(before, TextOf(output)) << "the word being composed is not text yet";
        xtest::TypeKey("apostrophe", false);
        EXPECT_TRUE(win::testing::PumpUntil([&] { return TextOf(output) == before + "\xC3\xA9"; }, 5000))
            << TextOf(output);
        EXPECT_FALSE(GetCompositionText(output, nullptr, nullptr));
        xtest::TypeKey("Escape", false);
    });
}
