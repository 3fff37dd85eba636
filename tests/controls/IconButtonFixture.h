// What the icon button tests share: a small dialog whose background is a
// picture in which every pixel tells its own position, two icon buttons on
// it between two edit boxes, and a solid red 16 x 16 icon.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "controls/IconButton.h"
#include "platform/win/Controls.h"
#include "platform/win/Resources.h"
#include "platform/win/Testing.h"
#include "support/DialogSession.h"

namespace icon_button_test {

constexpr int kTemplateId = 9311;
constexpr int kIconId = 9312;
constexpr int kCursorId = 9313;
constexpr int kFirstEdit = 10, kButtonA = 11, kButtonB = 12, kLastEdit = 13;
constexpr int kIconSize = 16;
constexpr DWORD kIconPixel = 0xFF0000;
// Where the test puts button A, in the dialog's client pixels.
constexpr RECT kButtonRect{20, 20, 100, 60};

// The parent's picture: red and green grow with x and y, so a copy taken
// from the wrong place shows.
inline DWORD Background(int x, int y, bool second = false) {
    const DWORD r = static_cast<DWORD>(x * 3) & 0xFF;
    const DWORD g = static_cast<DWORD>(y * 3) & 0xFF;
    return (r << 16) | (g << 8) | (second ? 0x11u : 0x33u);
}

inline DWORD Pixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
inline DWORD SysPixel(int index) { return Pixel(GetSysColor(index)); }

inline const DialogTemplate& ButtonTemplate() {
    static const DialogTemplate tmpl = [] {
        DialogTemplate t;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
        t.cx = 200;
        t.cy = 100;
        t.caption = "icon buttons";
        t.items = {
            {kFirstEdit, WC_EDIT, "", WS_BORDER | WS_TABSTOP, 0, 150, 5, 40, 12},
            {kButtonA, WC_BUTTON, "Go", BS_PUSHBUTTON | WS_TABSTOP, 0, 10, 10, 40, 20},
            {kButtonB, WC_BUTTON, "Next", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 10, 60, 40, 14},
            {kLastEdit, WC_EDIT, "", WS_BORDER | WS_TABSTOP, 0, 150, 60, 40, 12},
        };
        return t;
    }();
    return tmpl;
}

class ButtonDialog : public CDialog {
public:
    ButtonDialog() : CDialog(kTemplateId) {}
    IconButton a, b;
    bool secondPicture = false;
    int clicks = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, kButtonA, a);
        DDX_Control(pDX, kButtonB, b);
    }
    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* dc);
    void OnClickA() { ++clicks; }
    DECLARE_MESSAGE_MAP()
};

// A button's pixels as they are on the dialog's framebuffer.
struct Picture {
    int width = 0, height = 0;
    RECT where{};  // in the dialog's client area
    std::vector<DWORD> pixels;
    DWORD At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The bounding box of the pixels for which `keep(x, y, pixel)` holds; empty
// (left == right) when none does.
inline RECT BoxOf(const Picture& p, const std::function<bool(int, int, DWORD)>& keep) {
    RECT box{p.width, p.height, 0, 0};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (keep(x, y, p.At(x, y))) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    if (box.right == 0) box = RECT{};
    return box;
}

class IconButtonTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static std::vector<DWORD> red(kIconSize * kIconSize, 0xFF000000 | kIconPixel);
        static std::vector<DWORD> pointer(32 * 32, 0xFF000000);
        win::resources::RegisterDialog(kTemplateId, &ButtonTemplate());
        win::resources::RegisterIcon(kIconId, {IconImage{kIconSize, kIconSize, red.data()}});
        win::resources::RegisterCursor(kCursorId, IconImage{32, 32, pointer.data()}, 5, 0);
    }

    void Run(const std::function<void(ButtonDialog&, HWND)>& act) {
        ButtonDialog dlg;
        session.Run(dlg, [&](CDialog& d) {
            act(dlg, d.GetSafeHwnd());
            win::testing::PressKey(d.GetSafeHwnd(), VK_ESCAPE);
        });
        EXPECT_FALSE(session.timedOut);
    }

    static RECT RectInParent(HWND control) {
        RECT r{};
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    static Picture Capture(HWND dlg, HWND button) {
        win::testing::PumpIdle();
        Picture p;
        p.where = RectInParent(button);
        p.width = p.where.right - p.where.left;
        p.height = p.where.bottom - p.where.top;
        int w = 0, h = 0, stride = 0;
        const DWORD* frame = win::testing::Framebuffer(dlg, &w, &h, &stride);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                p.pixels.push_back(frame[(p.where.top + y) * stride + p.where.left + x] & 0xFFFFFF);
        return p;
    }

    // The pixels that are not the parent's picture beneath them.
    static RECT InkBox(const Picture& p, bool second = false) {
        return BoxOf(p, [&](int x, int y, DWORD pixel) {
            return pixel != Background(p.where.left + x, p.where.top + y, second);
        });
    }
    static RECT IconBox(const Picture& p) {
        return BoxOf(p, [](int, int, DWORD pixel) { return pixel == kIconPixel; });
    }

    DialogSession session;
};

}  // namespace icon_button_test
