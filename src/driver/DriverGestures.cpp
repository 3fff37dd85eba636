// What a person does with the mouse and the keyboard, as the driver's steps
// need it: input goes through the display, as the desktop's does.
#include "driver/Driver.h"

#include "platform/display/Display.h"
#include "platform/win/Controls.h"
#include "platform/win/Testing.h"
#include "platform/win/Window.h"

namespace {

// The centre of `hwnd` in the client coordinates of its top-level `top`,
// where the display's mouse events land.
POINT CentreIn(HWND hwnd, HWND top) {
    RECT client{};
    GetClientRect(hwnd, &client);
    POINT centre{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
    MapWindowPoints(hwnd, top, &centre, 1);
    return centre;
}

constexpr int kRightButton = 3;

}  // namespace

void Driver::Click(HWND control) { win::testing::ClickCenter(control); }

void Driver::RightClick(HWND hwnd) {
    HWND top = GetAncestor(hwnd, GA_ROOT);
    const POINT centre = CentreIn(hwnd, top);
    win::testing::MouseMove(top, centre.x, centre.y);
    win::testing::MouseDown(top, centre.x, centre.y, kRightButton);
    win::testing::MouseUp(top, centre.x, centre.y, kRightButton);
}

void Driver::TypeInto(HWND control, const std::string& text) {
    HWND top = GetAncestor(control, GA_ROOT);
    Click(control);
    win::testing::PressKey(top, 'A', display::ModControl);
    if (text.empty())
        win::testing::PressKey(top, VK_DELETE);
    else
        win::testing::TypeText(top, text);
}

void Driver::Select(HWND combo, int index) {
    HWND top = GetAncestor(combo, GA_ROOT);
    SetFocus(combo);
    // Open the list, walk to the entry and take it, as a person does with
    // the keyboard: one change, one notification.
    win::testing::PressKey(top, VK_DOWN, display::ModAlt);
    win::testing::PumpIdle();
    win::testing::PressKey(top, VK_HOME);
    for (int i = 0; i < index; ++i) win::testing::PressKey(top, VK_DOWN);
    win::testing::PressKey(top, VK_RETURN);
}

bool Driver::Slide(HWND trackbar, int position) {
    HWND top = GetAncestor(trackbar, GA_ROOT);
    RECT thumb{};
    RECT channel{};
    SendMessageA(trackbar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    SendMessageA(trackbar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    POINT start{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
    MapWindowPoints(trackbar, top, &start, 1);
    POINT origin{0, 0};
    MapWindowPoints(trackbar, top, &origin, 1);

    win::testing::MouseMove(top, start.x, start.y);
    win::testing::MouseDown(top, start.x, start.y);
    // Drag to the point whose position is the one asked for: the position
    // grows with x, so halve the interval while the button is held.
    int lo = origin.x + channel.left - (thumb.right - thumb.left);
    int hi = origin.x + channel.right + (thumb.right - thumb.left);
    int x = start.x;
    for (int i = 0; i < 24 && lo <= hi; ++i) {
        x = (lo + hi) / 2;
        win::testing::MouseMove(top, x, start.y);
        win::testing::PumpIdle();
        const int pos = static_cast<int>(SendMessageA(trackbar, TBM_GETPOS, 0, 0));
        if (pos == position) break;
        if (pos < position)
            lo = x + 1;
        else
            hi = x - 1;
    }
    win::testing::MouseUp(top, x, start.y);
    win::testing::PumpIdle();
    return static_cast<int>(SendMessageA(trackbar, TBM_GETPOS, 0, 0)) == position;
}

void Driver::Hover(HWND control) {
    HWND top = GetAncestor(control, GA_ROOT);
    const POINT centre = CentreIn(control, top);
    win::testing::MouseMove(top, centre.x, centre.y);
}
