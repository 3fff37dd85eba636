// A tiny top-level window for control tests: it holds the control under
// test and records what the control tells its parent.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/Gdi.h"
#include "platform/win/Resources.h"
#include "platform/win/Testing.h"
#include "support/loop/RunSoon.h"
#include "support/loop/Watchdog.h"

namespace controls_test {

struct Notice {
    UINT msg = 0;      // WM_COMMAND, WM_NOTIFY or WM_HSCROLL
    int id = 0;        // control id (WM_COMMAND, WM_NOTIFY)
    UINT code = 0;     // notification or scroll code
    int position = 0;  // WM_HSCROLL's high word
    friend bool operator==(const Notice&, const Notice&) = default;
};

inline Notice Command(int id, WORD code) { return Notice{WM_COMMAND, id, code, 0}; }
inline Notice Scroll(WORD code, int position = 0) { return Notice{WM_HSCROLL, 0, code, position}; }
inline Notice Notify(int id, UINT code) { return Notice{WM_NOTIFY, id, code, 0}; }

inline void PrintTo(const Notice& n, std::ostream* os) {
    *os << "{msg " << n.msg << ", id " << n.id << ", code " << static_cast<int>(n.code) << ", pos " << n.position
        << "}";
}

class ControlTest : public ::testing::Test {
protected:
    static constexpr int kId = 100;

    void SetUp() override;
    void TearDown() override;

    // Creates the control under test in the parent, gives it the parent's
    // font like a dialog does, and paints.
    HWND Create(const char* className, const char* text, DWORD style, int x, int y, int width, int height,
                DWORD exStyle = 0);
    void Focus(HWND control);
    void Pump() { win::testing::PumpIdle(); }
    // Client coordinates of the control's point in the parent.
    POINT InParent(HWND control, int x, int y) const;
    void Click(HWND control, int x, int y);
    void Press(unsigned vk, unsigned modifiers = 0) {
        win::testing::PressKey(m_parent, vk, modifiers);
        Pump();
    }
    void Type(const std::string& text) {
        win::testing::TypeText(m_parent, text);
        Pump();
    }
    DWORD Pixel(HWND control, int x, int y);
    std::string Text(HWND control) const;

    std::vector<Notice> Notices(UINT msg) const;
    std::vector<WORD> Commands() const;
    void ClearNotices();

    HWND m_parent = nullptr;
    Watchdog m_watchdog{60 * 1000};
};

// What the parent saw, for tests that look at owner drawing.
extern std::vector<DRAWITEMSTRUCT> g_drawItems;

inline DWORD Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

}  // namespace controls_test
