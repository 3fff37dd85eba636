// Where the keyboard is once Convert has disabled itself, Play and Open: the
// icon buttons hand the focus on as each is disabled, so it never rests on a
// dead button, and Enter presses the control that has it.
#include <gtest/gtest.h>

#include "conversion/ConversionFixture.h"

namespace {

class ConvertFocusTest : public ConversionFixture {};

TEST_F(ConvertFocusTest, AfterConvertTheFocusIsOnStopAndEnterStopsTheConversion) {
    const std::string clip = Fixture("minute.mid", midi::fixtures::AlmostOneMinute());
    home.SetCardPace("real-time");  // Enter comes while the music plays
    RunDialog([&](ConverterDialog& dlg) {
        Open(dlg, clip);
        win::testing::ClickCenter(Item(dlg, IDC_CONVERT));
        win::testing::PumpIdle();
        ASSERT_EQ(1, dlg.m_bConverting);
        // Convert hands the focus to Open, the next stop after it; disabling
        // Play moves it on past Play (to the slider), and disabling Open to
        // Stop, the next stop after Open that is still enabled.
        EXPECT_EQ(Item(dlg, IDC_STOP), GetFocus());

        win::testing::PressKey(dlg.GetSafeHwnd(), VK_RETURN);
        EXPECT_TRUE(WaitReady(dlg, 5000)) << "Enter on Stop stops the conversion";
        EXPECT_EQ(0, dlg.m_bConverting);
        EXPECT_TRUE(IsWindowVisible(dlg.GetSafeHwnd())) << "and does not end the dialog";
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
}

}  // namespace
