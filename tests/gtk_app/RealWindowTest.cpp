// The program in a real GTK window: it opens on the X display, its pixels on
// the screen are the ones the headless display renders (the icon buttons with
// their icons over the tiled background included), and a real click reaches a
// control.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "RealDialogFixture.h"
#include "XTestInput.h"
#include "platform/win/Controls.h"
#include "platform/win/Gdi.h"
#include "platform/win/Resources.h"
#include "platform/win/Testing.h"
#include "res/ResourceIds.h"

namespace {

DWORD Rgb(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// The dialog's background tile, as 0x00RRGGBB, repeated over the client area.
class Tile {
public:
    Tile() {
        HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDB_BACKGROUND));
        BITMAP info{};
        if (bitmap == nullptr || GetObjectA(bitmap, sizeof info, &info) == 0) return;
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        m_width = info.bmWidth;
        m_height = info.bmHeight;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) {
                m_pixels.push_back(Rgb(GetPixel(dc, x, y)));
            }
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    bool Loaded() const { return !m_pixels.empty(); }
    DWORD At(int x, int y) const { return m_pixels[(y % m_height) * m_width + x % m_width]; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<DWORD> m_pixels;
};

bool IsGrey(DWORD rgb) {
    const DWORD r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return r == g && g == b;
}

// The colours of an icon of the program, as 0x00RRGGBB: what it draws over a
// magenta square, without the magenta and the greys (which a caption and a
// border have too).
std::set<DWORD> IconColours(int id) {
    std::set<DWORD> colours;
    HICON icon = static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(id), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
    if (icon == nullptr) return colours;
    constexpr int kSize = 64;
    constexpr COLORREF kKey = 0xFF00FF;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, kSize, kSize);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH key = CreateSolidBrush(kKey);
    const RECT all{0, 0, kSize, kSize};
    FillRect(dc, &all, key);
    DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            if (c != kKey && !IsGrey(Rgb(c))) colours.insert(Rgb(c));
        }
    SelectObject(dc, old);
    DeleteObject(key);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DestroyIcon(icon);
    return colours;
}

int Mismatches(const std::vector<DWORD>& a, const std::vector<DWORD>& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
    return n;
}

using RealWindowTest = RealDialogFixture;

}  // namespace

TEST_F(RealWindowTest, TheDialogOpensOnTheScreenAsRenderedAndTakesARealClick) {
    std::vector<DWORD> headless;
    int headlessWidth = 0, headlessHeight = 0;
    ASSERT_TRUE(HeadlessRendering(headless, headlessWidth, headlessHeight));

    const int result = RunDialog([&](HWND h, GtkWidget* area) {
        MovePointerAway();
        ASSERT_NE(nullptr, area);
        // Let the window manager-less X server map and draw it.
        win::testing::PumpUntil([] { return false; }, 500);

        int width = 0, height = 0, stride = 0;
        const DWORD* frame = win::testing::Framebuffer(h, &width, &height, &stride);
        ASSERT_NE(nullptr, frame);
        std::vector<DWORD> rendered;
        for (int y = 0; y < height; ++y)
            rendered.insert(rendered.end(), frame + y * stride, frame + y * stride + width);
        const std::vector<DWORD> screen = TakeScreenShot(gtk_widget_get_window(area)).pixels;
        EXPECT_EQ(0, Mismatches(rendered, screen)) << "the screen shows what was rendered";
        EXPECT_EQ(headlessWidth, width);
        EXPECT_EQ(headlessHeight, height);
        EXPECT_EQ(0, Mismatches(headless, screen)) << "the screen shows what the headless display renders";

        // What the screen shows there, the same as headless, is the real
        // thing: inside each icon button's border the tile shows through its
        // face and the icon and the caption are drawn over it. Open is
        // enabled, so its icon shows in its own colours (Convert's and Stop's
        // are greyed).
        const Tile tile;
        ASSERT_TRUE(tile.Loaded());
        const std::set<DWORD> openColours = IconColours(IDI_OPEN);
        ASSERT_FALSE(openColours.empty());
        const struct {
            int id;
            const char* name;
            const std::set<DWORD>* iconColours;
        } buttons[] = {
            {IDC_OPEN, "Open", &openColours}, {IDC_CONVERT, "Convert", nullptr}, {IDC_STOP, "Stop", nullptr}};
        for (const auto& button : buttons) {
            SCOPED_TRACE(button.name);
            RECT r{};
            GetClientRect(GetDlgItem(h, button.id), &r);
            MapWindowPoints(GetDlgItem(h, button.id), h, reinterpret_cast<POINT*>(&r), 2);
            int onTile = 0, drawn = 0, coloured = 0, inside = 0;
            for (int y = r.top + 3; y < r.bottom - 3; ++y)
                for (int x = r.left + 3; x < r.right - 3; ++x) {
                    const DWORD pixel = screen[y * width + x] & 0xFFFFFF;
                    ++inside;
                    if (pixel == tile.At(x, y)) {
                        ++onTile;
                        continue;
                    }
                    ++drawn;
                    if (button.iconColours != nullptr) coloured += button.iconColours->count(pixel) != 0;
                }
            EXPECT_GT(onTile, inside / 4) << "the tiled background shows behind the button's face";
            EXPECT_GT(drawn, 0) << "the button draws its icon and caption";
            if (button.iconColours != nullptr) {
                EXPECT_GT(coloured, 100) << "the icon is drawn";
            }
        }

        // A real click in the slider's channel, left of the thumb, pages it down.
        EXPECT_TRUE(ClickPagesTheSliderDown(h, area, 1)) << "the click did not reach the slider";

        // A real Escape key ends the program.
        xtest::TypeKey("Escape", false);
    });
    EXPECT_EQ(IDCANCEL, result);
}
