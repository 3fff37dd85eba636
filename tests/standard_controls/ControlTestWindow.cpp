/*
 * Runs each control test inside a real parent window that logs what its control reports. Messages
 * reach ParentProc, which turns commands, notifications and scrolling into entries of one list and
 * copies owner-draw requests into another. Both lists are globals because a window procedure has
 * no access to the fixture, so they are emptied before and after each test. The helpers send input
 * through the parent in its own coordinates and pump messages afterwards, so a test can check the
 * outcome at once.
 */
#include "ControlTestWindow.h"

#include "platform/win/Resources.h"
#include "platform/start/Start.h"

namespace controls_test {

std::vector<DRAWITEMSTRUCT> g_drawItems;

namespace {

std::vector<Notice> g_notices;

LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
        // The low word is the control id and the high word the code: 0x03000064 is id 100 with
        // EN_CHANGE.
        g_notices.push_back(Notice{msg, LOWORD(wParam), HIWORD(wParam), 0});
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        g_notices.push_back(Notice{msg, static_cast<int>(header->idFrom), header->code, 0});
        return 0;
    }
    case WM_HSCROLL:
        // The cast keeps the sign of the position: a high word of 0xFFFF is recorded as -1.
        g_notices.push_back(Notice{msg, 0, LOWORD(wParam), static_cast<short>(HIWORD(wParam))});
        return 0;
    case WM_DRAWITEM:
        // The structure belongs to the sender and is valid only during the message, so it is
        // copied.
        g_drawItems.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

const char* ParentClass() {
    // The class stays registered for the life of the process, while many tests ask for it.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc;
        wc.lpfnWndProc = ParentProc;
        // A system colour is passed as its index plus one, so that index 0 is not taken for no
        // brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_BTNFACE + 1));
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = "StandardControlsTestParent";
        RegisterClassA(&wc);
        registered = true;
    }
    return "StandardControlsTestParent";
}

}  // namespace

void ControlTest::SetUp() {
    std::string failure;
    ASSERT_TRUE(platform::Start(&failure)) << failure;
    g_notices.clear();
    g_drawItems.clear();
    m_parent = CreateWindowExA(0, ParentClass(), "controls", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 20, 20, 320, 200,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(m_parent);
    SetActiveWindow(m_parent);
    Pump();
}

void ControlTest::TearDown() {
    // A fatal failure in SetUp still leads here, perhaps without a window. Destroying the parent
    // destroys its controls too.
    if (m_parent) DestroyWindow(m_parent);
    Pump();
    DropPendingSteps();
    // Cleared last, since closing the windows can itself add notices.
    g_notices.clear();
    g_drawItems.clear();
}

HWND ControlTest::Create(const char* className, const char* text, DWORD style, int x, int y, int width, int height,
                         DWORD exStyle) {
    // For a child window the menu argument carries the control id.
    HWND control =
        CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, m_parent,
                        reinterpret_cast<HMENU>(static_cast<std::intptr_t>(kId)), GetModuleHandleA(nullptr), nullptr);
    EXPECT_TRUE(control) << className;
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    Pump();
    return control;
}

void ControlTest::Focus(HWND control) {
    SetFocus(control);
    Pump();
    ASSERT_EQ(GetFocus(), control);
}

POINT ControlTest::InParent(HWND control, int x, int y) const {
    POINT pt{x, y};
    MapWindowPoints(control, m_parent, &pt, 1);
    return pt;
}

void ControlTest::Click(HWND control, int x, int y) {
    const POINT pt = InParent(control, x, y);
    // The press is handled before the release is sent, as with a real click.
    win::testing::MouseDown(m_parent, pt.x, pt.y);
    Pump();
    win::testing::MouseUp(m_parent, pt.x, pt.y);
    Pump();
}

// The top byte is masked off so that the result compares equal to what Rgb returns.
DWORD ControlTest::Pixel(HWND control, int x, int y) {
    const POINT pt = InParent(control, x, y);
    return win::testing::PixelAt(m_parent, pt.x, pt.y) & 0xFFFFFF;
}

std::string ControlTest::Text(HWND control) const {
    char buffer[1024] = {};
    GetWindowTextA(control, buffer, sizeof buffer);
    return buffer;
}

std::vector<Notice> ControlTest::Notices(UINT msg) const {
    std::vector<Notice> out;
    for (const Notice& n : g_notices)
        if (n.msg == msg) out.push_back(n);
    return out;
}

std::vector<WORD> ControlTest::Commands() const {
    std::vector<WORD> out;
    for (const Notice& n : g_notices)
        if (n.msg == WM_COMMAND) out.push_back(static_cast<WORD>(n.code));
    return out;
}

void ControlTest::ClearNotices() { g_notices.clear(); }

}  // namespace controls_test
