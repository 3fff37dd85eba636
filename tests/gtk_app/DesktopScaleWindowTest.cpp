// The program's real window on a desktop scaled by two: the screen shows the
// headless rendering with every pixel doubled each way, sharp, and a real
// click on the screen lands on the control drawn under it.
#include <cstdio>
#include <vector>

#include "RealDialogFixture.h"
#include "platform/win/Testing.h"
#include "XTestInput.h"
#include "platform/win/Controls.h"
#include "res/ResourceIds.h"

namespace {

constexpr int kScale = 2;

using DesktopScaleWindowTest = RealDialogFixture;

}  // namespace

TEST_F(DesktopScaleWindowTest, TheScreenShowsTheRenderingDoubledAndARealClickLandsOnTheControlUnderIt) {
    std::vector<DWORD> headless;
    int width = 0, height = 0;
    ASSERT_TRUE(HeadlessRendering(headless, width, height));

    RunDialog([&](HWND h, GtkWidget* area) {
        // Away from the window, so that no button shows its hovered look.
        xtest::MovePointer(0, 0);
        win::testing::PumpUntil([] { return false; }, 500);
        if (gtk_widget_get_scale_factor(area) != kScale) {
            ADD_FAILURE() << "the desktop's scale (GDK_SCALE=2, or 1.5 rounded) does not scale the window";
            xtest::TypeKey("Escape", false);
            return;
        }

        // The window keeps its size in window pixels; the screen shows each
        // of them as a square of 2 x 2.
        RECT client{};
        GetClientRect(h, &client);
        EXPECT_EQ(width, client.right);
        EXPECT_EQ(height, client.bottom);
        const ScreenShot shot = TakeScreenShot(gtk_widget_get_window(area));
        EXPECT_EQ(width * kScale, shot.width);
        EXPECT_EQ(height * kScale, shot.height);
        if (shot.width == width * kScale && shot.height == height * kScale) {
            int mismatches = 0;
            for (int y = 0; y < shot.height; ++y)
                for (int x = 0; x < shot.width; ++x)
                    mismatches +=
                        (shot.At(x, y) & 0xFFFFFF) != (headless[(y / kScale) * width + x / kScale] & 0xFFFFFF);
            EXPECT_EQ(0, mismatches) << "the screen is the headless rendering scaled by two, unblurred";
        }

        // A click on the screen pixel at the slider's channel, left of its
        // thumb, pages the slider down: the screen position maps back to the
        // window pixel under it.
        EXPECT_TRUE(ClickPagesTheSliderDown(h, area, kScale)) << "the click did not reach the slider";
        xtest::TypeKey("Escape", false);
    });
}
