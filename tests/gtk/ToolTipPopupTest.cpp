// The tooltip on a real display: a popup window of its own, above the window
// whose tool the pointer rests on, that leaves the keyboard where it was.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <string>

#include "XTestInput.h"
#include "platform/display/Display.h"
#include "platform/win/Controls.h"
#include "platform/win/Gdi.h"
#include "platform/win/Resources.h"
#include "platform/win/Testing.h"
#include "platform/win/ToolTipTesting.h"
#include "platform/start/Start.h"

namespace {

// Global because the window procedure has no other way to reach it. It is null before the tip is
// created and after it is destroyed, and then nothing is relayed.
HWND g_tip = nullptr;

// The tool is added without TTF_SUBCLASS, so the tip learns of the mouse only through the messages
// relayed here. The dialog and the tool share this procedure, which lets the tip see the pointer
// leave the tool as well as enter it.
LRESULT RelayingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONUP && g_tip) {
        MSG relayed{hwnd, msg, wParam, lParam, 0, POINT{}};
        SendMessageA(g_tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Finds a mapped window by type and exact title, or returns null. The title may be null, so it is
// tested before a string is made of it.
GtkWindow* ShownToplevel(const char* title, GtkWindowType type) {
    GtkWindow* found = nullptr;
    GList* all = gtk_window_list_toplevels();
    for (GList* it = all; it; it = it->next) {
        GtkWindow* window = GTK_WINDOW(it->data);
        const char* its = gtk_window_get_title(window);
        if (gtk_widget_get_mapped(GTK_WIDGET(window)) && gtk_window_get_window_type(window) == type && its &&
            std::string(its) == title)
            found = window;
    }
    // Frees the list alone; the windows belong to GTK, and the result is a borrowed pointer.
    g_list_free(all);
    return found;
}

// A COLORREF holds red in its lowest byte, while ScreenPixel packs red highest: 0x00332211 becomes
// 0x112233.
DWORD Rgb(int sysColor) {
    const COLORREF c = GetSysColor(sysColor);
    return static_cast<DWORD>((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
}

// What the screen shows at a point: whichever window is on top there.
DWORD ScreenPixel(int x, int y) {
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, 1, 1);
    // Rgb leaves the top byte zero, so this value matches no system colour and a failed shot
    // cannot pass for a match.
    if (!shot) return 0xFFFFFFFF;
    const guchar* p = gdk_pixbuf_get_pixels(shot);
    const DWORD rgb = DWORD(p[0]) << 16 | DWORD(p[1]) << 8 | p[2];
    g_object_unref(shot);
    return rgb;
}

TEST(ToolTipPopupTest, TheTipIsAPopupAboveTheDialogThatTakesNoFocus) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    std::string failure;
    // The order counts: the backend is asked for its name only after Start has succeeded.
    if (!platform::Start(&failure) || display::CurrentBackend().Name() != "gtk")
        GTEST_SKIP() << "GTK cannot open the display";
    WNDCLASSA wc;
    wc.lpfnWndProc = RelayingProc;
    // A window class takes a system colour as its index plus one, cast to a brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_BTNFACE + 1));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "ToolTipPopupTestWindow";
    RegisterClassA(&wc);

    HWND top = CreateWindowExA(0, wc.lpszClassName, "tips", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 150, 150, 300, 200,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    // Covers x 20 to 139 and y 20 to 59 of the dialog, so the pointer positions 40, 30 and 45, 30
    // used below are both on it.
    HWND tool = CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD | WS_VISIBLE, 20, 20, 120, 40, top, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    g_tip = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP, 0, 0, 1, 1, top,
                            nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(top && tool && g_tip);
    TOOLINFOA info;
    // Makes uId a window handle, so the tool is that whole window and needs no rectangle.
    info.uFlags = TTF_IDISHWND;
    info.hwnd = top;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = const_cast<LPSTR>("Open a MIDI file");
    SendMessageA(g_tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info));
    // A short initial delay brings the tip up quickly; the long display time keeps it from hiding
    // by itself during the checks.
    SendMessageA(g_tip, TTM_SETDELAYTIME, TTDT_INITIAL, 50);
    SendMessageA(g_tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 60000);

    GtkWindow* dialog = nullptr;
    ASSERT_TRUE(win::testing::PumpUntil(
        [&] {
            dialog = ShownToplevel("tips", GTK_WINDOW_TOPLEVEL);
            return dialog != nullptr;
        },
        5000))
        << "the dialog is shown";

    if (xtest::WindowManagerRuns()) {
        ASSERT_TRUE(win::testing::PumpUntil([&] { return gtk_window_is_active(dialog) != FALSE; }, 5000))
            << "the window manager never gave the dialog the keyboard";
    }
    int originX = 0, originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(dialog)), &originX, &originY);
    // Two moves: the first one enters the window, the second one rests on the tool.
    xtest::MovePointer(originX + 40, originY + 30);
    xtest::MovePointer(originX + 45, originY + 30);

    ASSERT_TRUE(win::testing::PumpUntil([] { return win::testing::VisibleToolTip().has_value(); }, 5000));
    const RECT tip = win::testing::VisibleToolTip()->screenRect;
    GtkWindow* popup = nullptr;
    ASSERT_TRUE(win::testing::PumpUntil(
        [&] {
            popup = ShownToplevel("Open a MIDI file", GTK_WINDOW_POPUP);
            // One pixel in from the corner is past the frame, so it shows the background colour.
            // The corner itself is checked for the frame's colour below.
            return popup != nullptr && ScreenPixel(tip.left + 1, tip.top + 1) == Rgb(COLOR_INFOBK);
        },
        5000))
        << "a popup window of its own, on the screen where the tip says it is";
    int popupX = 0, popupY = 0;
    gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(popup)), &popupX, &popupY);
    EXPECT_EQ(popupX, tip.left);
    EXPECT_EQ(popupY, tip.top);
    // The dialog is 200 high. Unless the tip starts above its lower edge, the pixel check that
    // follows would say nothing about which window is on top.
    EXPECT_LT(tip.top, originY + 200) << "the tip lies partly over the dialog";
    EXPECT_EQ(ScreenPixel(tip.left, tip.top), Rgb(COLOR_INFOTEXT)) << "its frame is on top of the dialog";
    // A new text re-places the tip while it is on the screen.
    info.lpszText = const_cast<LPSTR>("Open a MIDI file to convert");
    SendMessageA(g_tip, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&info));
    // Runs the full 200 ms, so that the focus checks come after the tip has had time to be placed
    // again.
    win::testing::PumpUntil([] { return false; }, 200);
    EXPECT_FALSE(xtest::HasInputFocus(gtk_widget_get_window(GTK_WIDGET(popup)))) << "the tip never takes the keyboard";
    EXPECT_TRUE(gtk_window_has_toplevel_focus(dialog)) << "the dialog keeps it";
    EXPECT_EQ(GetActiveWindow(), top);

    // Still inside the 300 by 200 dialog but off the tool, so the dialog's own procedure relays
    // the move that hides the tip.
    xtest::MovePointer(originX + 250, originY + 150);
    EXPECT_TRUE(win::testing::PumpUntil([] { return !win::testing::VisibleToolTip().has_value(); }, 5000));
    DestroyWindow(g_tip);
    // Cleared before the dialog goes, so that no later mouse message is relayed to a destroyed
    // window.
    g_tip = nullptr;
    DestroyWindow(top);
    win::testing::PumpIdle();
}

}  // namespace
