// The program's real window on a desktop scaled by two: the screen shows the
// headless rendering with every pixel doubled each way, sharp, and a real
// click on the screen lands on the control drawn under it.
#include <cstdio>
#include <vector>

#include "DesktopWindowFixture.h"
#include "XTestInput.h"
#include "platform/win/Controls.h"
#include "platform/win/gdi/PngWriter.h"
#include "res/ResourceIds.h"

namespace {

constexpr int kScale = 2;

// The screen's pixels of a window, as 0x00RRGGBB, in screen pixels.
struct ScreenShot {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;
    DWORD At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

ScreenShot TakeScreenShot(GdkWindow* window) {
    ScreenShot shot;
    // Asked for in window pixels, GDK reads the screen's own: a scaled
    // window's picture comes back at its size on the screen.
    GdkPixbuf* pixbuf =
        gdk_pixbuf_get_from_window(window, 0, 0, gdk_window_get_width(window), gdk_window_get_height(window));
    if (pixbuf == nullptr) return shot;
    shot.width = gdk_pixbuf_get_width(pixbuf);
    shot.height = gdk_pixbuf_get_height(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const guchar* data = gdk_pixbuf_get_pixels(pixbuf);
    for (int row = 0; row < shot.height; ++row)
        for (int column = 0; column < shot.width; ++column) {
            const guchar* p = data + row * stride + column * channels;
            shot.pixels.push_back((DWORD(p[0]) << 16) | (DWORD(p[1]) << 8) | p[2]);
        }
    g_object_unref(pixbuf);
    return shot;
}

class DesktopScaleWindowTest : public DesktopWindowFixture {
protected:
    // The same program's window as the headless display renders it, in this
    // test's home folder, taken by the driver.
    bool HeadlessRendering(std::vector<DWORD>& pixels, int& width, int& height) {
        const std::string script = home.Home() + "/shot.script";
        const std::string png = home.Home() + "/headless.png";
        FILE* f = std::fopen(script.c_str(), "w");
        if (f == nullptr) return false;
        std::fprintf(f, "screenshot %s\nkey Escape\nquit-wait 5\n", png.c_str());
        std::fclose(f);
        const std::string command = "TONECAST_DISPLAY=headless '" TONECAST_BINARY_DIR "/src/driver/tonecast-driver' '" +
                                    script + "' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0 && win::gdi::ReadPng(png, pixels, width, height);
    }
};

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
        HWND slider = GetDlgItem(h, IDC_VOLUME);
        RECT channel{};
        SendMessageA(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
        POINT at{channel.left + 8, (channel.top + channel.bottom) / 2};
        MapWindowPoints(slider, h, &at, 1);
        gint originX = 0, originY = 0;
        gdk_window_get_origin(gtk_widget_get_window(area), &originX, &originY);
        xtest::Click((originX + at.x) * kScale + 1, (originY + at.y) * kScale + 1);
        EXPECT_TRUE(win::testing::PumpUntil([&] { return SendMessageA(slider, TBM_GETPOS, 0, 0) < 200; }, 5000))
            << "the click did not reach the slider";
        xtest::TypeKey("Escape", false);
    });
}
