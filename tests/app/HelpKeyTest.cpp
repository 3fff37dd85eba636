// F1 opens the help from wherever the keyboard is in the window, as the Help
// button does; a control that takes keys of its own does not keep it.
#include <string>
#include <vector>

#include "app/AppFixture.h"
#include "platform/system/ProcessLaunch.h"
#include "platform/win/Dialog.h"
#include "platform/win/Testing.h"
#include "res/ResourceIds.h"
#include "platform/system/Testing.h"

TEST_F(AppTest, F1OpensTheHelpWhicheverControlHasTheFocus) {
    const struct {
        const char* name;
        int id;
    } focused[] = {
        {"Open, the first control", IDC_OPEN},
        {"the slider, which takes the arrows and Home and End", IDC_VOLUME},
        {"the line list, which takes the arrows", IDC_LINE_LIST},
        {"Help itself", IDC_HELP_BUTTON},
    };
    std::vector<sys::testing::LaunchRecord> launched;
    // The observer gets a record of the launch and keeps it in `launched`, so the help's target
    // can be checked below.
    sys::testing::SetLaunchObserver([&](const sys::testing::LaunchRecord& r) {
        launched.push_back(r);
        return true;
    });
    RunDialog([&](ConverterDialog& dlg) {
        HWND h = dlg.GetSafeHwnd();
        // On this one-device card the list is hidden once the loop-back line is known; it is shown
        // here so that it can take the focus.
        ShowWindow(GetDlgItem(h, IDC_LINE_LIST), SW_SHOW);
        for (const auto& control : focused) {
            SCOPED_TRACE(control.name);
            // Emptied for each control, so that the count of one belongs to this key press alone.
            launched.clear();
            SetFocus(GetDlgItem(h, control.id));
            win::testing::PressKey(h, VK_F1);
            win::testing::PumpIdle();
            EXPECT_EQ(1u, launched.size()) << "the help, once";
            // A failed EXPECT_EQ lets the test go on, so an empty list must not be indexed.
            if (!launched.empty()) {
                EXPECT_NE(std::string::npos, launched[0].target.find("/help/Introduction.htm")) << launched[0].target;
            }
            EXPECT_EQ(GetDlgItem(h, control.id), GetFocus()) << "the focus stays where it was";
        }
        // Ends the dialog; without it RunDialog would reach its time limit and fail.
        win::testing::PressKey(h, VK_ESCAPE);
    });
    // The observer refers to the local `launched` and must be gone before it.
    sys::testing::SetLaunchObserver(nullptr);
}
