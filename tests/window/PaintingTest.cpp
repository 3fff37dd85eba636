// Update regions, paint order, erasing and the clip of the paint DC.
#include <map>

#include "window/RecordingWindow.h"

namespace window_test {
namespace {

using PaintingTest = RecordingWindowTest;

// A COLORREF keeps red in its low byte, so RGB(255, 0, 0) is 0x0000FF, while the same red read
// back from the framebuffer is 0xFF0000. Compare these constants with PixelAt, and paint with
// RGB().
constexpr DWORD kRed = 0xFF0000;  // framebuffer pixels are 0x00RRGGBB
constexpr DWORD kBlue = 0x0000FF;
constexpr DWORD kGreen = 0x00FF00;

// Windows paint their whole client in the colour given for them here.
std::map<HWND, COLORREF> g_paintColour;

// Windows without an entry get nullopt, so DefWindowProcA paints them; testing with count() also
// keeps operator[] from adding a black entry for them. The fill covers the whole client rectangle
// on purpose: the DC from BeginPaint is clipped to the update region, so only the invalid part
// changes.
std::optional<LRESULT> PaintInColour(HWND hwnd, UINT m, WPARAM, LPARAM) {
    if (m != WM_PAINT || !g_paintColour.count(hwnd)) {
        return std::nullopt;
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = CreateSolidBrush(g_paintColour[hwnd]);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
    return 0;
}

// The first pump delivers the paints left over from creation, the parent ahead of its children and
// the siblings in creation order. The second round shows that invalidating part of the parent
// reaches just the children it overlaps.
TEST_F(PaintingTest, AParentPaintsBeforeItsChildAndAChildUnderAnInvalidatedParentRepaints) {
    HWND parent = MakeTop();
    HWND child = MakeChild(parent, 10, 10, 20, 20);
    HWND elsewhere = MakeChild(parent, 60, 10, 20, 20);
    win::testing::PumpIdle();
    EXPECT_EQ(WindowsThatGot(WM_PAINT), (std::vector<HWND>{parent, child, elsewhere}));

    ClearLog();
    // The child spans 10 to 30 on both axes and lies inside this rectangle; the other one starts
    // at x = 60, beyond the right edge of 40, and must stay out of the second list.
    RECT overChild{0, 0, 40, 40};
    InvalidateRect(parent, &overChild, TRUE);
    win::testing::PumpIdle();
    EXPECT_EQ(WindowsThatGot(WM_PAINT), (std::vector<HWND>{parent, child}));
}

TEST_F(PaintingTest, AParentThatClipsChildrenLeavesThemAlone) {
    HWND parent = MakeTop(WS_OVERLAPPED | WS_VISIBLE | WS_CLIPCHILDREN);
    MakeChild(parent, 10, 10, 20, 20);
    win::testing::PumpIdle();
    ClearLog();
    InvalidateRect(parent, nullptr, TRUE);
    win::testing::PumpIdle();
    EXPECT_EQ(WindowsThatGot(WM_PAINT), (std::vector<HWND>{parent}));

    ClearLog();
    // RDW_ALLCHILDREN overrides WS_CLIPCHILDREN, and RDW_UPDATENOW sends WM_PAINT before the call
    // returns, so no pump stands between this and the check.
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(WindowsThatGot(WM_PAINT).size(), 2u) << "all children were asked for, and painted at once";
}

TEST_F(PaintingTest, EraseComesFirstWithThePaintDCAndFEraseSaysWhetherItWasDone) {
    struct Case {
        LRESULT eraseAnswer;
        BOOL expectedFErase;
    };
    for (Case c : {Case{1, FALSE}, Case{0, TRUE}}) {
        HWND hwnd = MakeTop();
        win::testing::PumpIdle();
        // The handler captures nothing and reaches these as statics. They keep their values from
        // one case to the next, so the handle and the answer are set again at the start of each
        // round.
        static HDC eraseDC;
        static LRESULT answer;
        static PAINTSTRUCT painted;
        eraseDC = nullptr;
        answer = c.eraseAnswer;
        g_handler = [](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
            if (m == WM_ERASEBKGND) {
                eraseDC = reinterpret_cast<HDC>(w);
                return answer;
            }
            if (m == WM_PAINT) {
                BeginPaint(h, &painted);
                EndPaint(h, &painted);
                return 0;
            }
            return std::nullopt;
        };
        ClearLog();
        InvalidateRect(hwnd, nullptr, TRUE);
        win::testing::PumpIdle();
        // RecordingProc logs a message before it is handled. WM_PAINT therefore stands first, and
        // WM_ERASEBKGND, sent from inside BeginPaint, follows it, although the erasing is over
        // before the handler could draw.
        EXPECT_EQ(MessagesOf(hwnd, {WM_PAINT, WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
        EXPECT_EQ(eraseDC, painted.hdc);
        // fErase tells the painter that the background still needs erasing: an answer of 1 gives
        // FALSE, and 0 gives TRUE.
        EXPECT_EQ(painted.fErase, c.expectedFErase);

        ClearLog();
        InvalidateRect(hwnd, nullptr, FALSE);
        win::testing::PumpIdle();
        EXPECT_TRUE(Got(WM_ERASEBKGND).empty()) << "no erase was asked for";
        g_handler = nullptr;
    }
}

TEST_F(PaintingTest, ThePaintDCDrawsOnlyInsideTheUpdateRegion) {
    HWND hwnd = MakeTop();
    g_handler = PaintInColour;
    g_paintColour[hwnd] = RGB(255, 0, 0);
    ASSERT_EQ(win::testing::PixelAt(hwnd, 50, 40), kRed);

    g_paintColour[hwnd] = RGB(0, 0, 255);
    RECT corner{0, 0, 10, 10};
    // No pump follows, so the reads below rely on PixelAt having the pending paint carried out.
    InvalidateRect(hwnd, &corner, FALSE);
    // Blue inside the invalidated corner, the old red everywhere else.
    EXPECT_EQ(win::testing::PixelAt(hwnd, 5, 5), kBlue);
    // The right edge of a RECT is exclusive: the corner covers x from 0 to 9, so x = 10 is the
    // first column that keeps the old colour.
    EXPECT_EQ(win::testing::PixelAt(hwnd, 10, 5), kRed);
    EXPECT_EQ(win::testing::PixelAt(hwnd, 50, 40), kRed);
    // The fixture resets g_handler but not this map, so entries left here would outlast their
    // windows.
    g_paintColour.clear();
}

// The point (15, 15) lies in the child, which spans 10 to 30. Reading it through the parent gives
// whichever window is on top there: green while the child shows, red once it is hidden.
TEST_F(PaintingTest, HidingAChildRepaintsTheParentBeneathIt) {
    HWND parent = MakeTop();
    HWND child = MakeChild(parent, 10, 10, 20, 20);
    g_handler = PaintInColour;
    g_paintColour[parent] = RGB(255, 0, 0);
    g_paintColour[child] = RGB(0, 255, 0);
    ASSERT_EQ(win::testing::PixelAt(parent, 15, 15), kGreen);
    ShowWindow(child, SW_HIDE);
    EXPECT_EQ(win::testing::PixelAt(parent, 15, 15), kRed);
    ShowWindow(child, SW_SHOW);
    EXPECT_EQ(win::testing::PixelAt(parent, 15, 15), kGreen);
    g_paintColour.clear();
}

TEST_F(PaintingTest, MovingAChildRepaintsWhereItWasAndWhereItIs) {
    HWND parent = MakeTop();
    HWND child = MakeChild(parent, 10, 10, 20, 20);
    g_handler = PaintInColour;
    g_paintColour[parent] = RGB(255, 0, 0);
    g_paintColour[child] = RGB(0, 255, 0);
    ASSERT_EQ(win::testing::PixelAt(parent, 15, 15), kGreen);
    // The child goes from x 10..30 to x 50..70. The old and new places don't overlap, so (15, 15)
    // must turn back to the parent's red and (55, 15) must become green.
    MoveWindow(child, 50, 10, 20, 20, TRUE);
    EXPECT_EQ(win::testing::PixelAt(parent, 15, 15), kRed);
    EXPECT_EQ(win::testing::PixelAt(parent, 55, 15), kGreen);
    // WM_MOVE packs x in the low word and y in the high word, relative to the parent's client
    // area. The last one is taken because earlier moves may be in the log too.
    EXPECT_EQ(Got(WM_MOVE, child).back().lParam, MAKELPARAM(50, 10));
    g_paintColour.clear();
}

// The parent has no entry in g_paintColour, so its WM_PAINT goes on to DefWindowProcA and its
// background comes from the class brush.
TEST_F(PaintingTest, DefaultEraseFillsWithTheClassBrushAndAChildIsClippedByItsParent) {
    HWND parent = MakeTop();
    // Half of the child lies outside the parent's client area.
    HWND child = MakeChild(parent, 90, 10, 40, 20);
    g_handler = PaintInColour;
    g_paintColour[child] = RGB(0, 0, 255);
    int width = 0;
    int height = 0;
    int stride = 0;
    ASSERT_NE(win::testing::Framebuffer(parent, &width, &height, &stride), nullptr);
    EXPECT_EQ(width, 100);
    COLORREF window = GetSysColor(COLOR_WINDOW);
    // Swaps red and blue on the way from COLORREF to framebuffer order: RGB(1, 2, 3), stored as
    // 0x030201, becomes 0x010203.
    DWORD windowPixel = (DWORD{GetRValue(window)} << 16) | (DWORD{GetGValue(window)} << 8) | GetBValue(window);
    EXPECT_EQ(win::testing::PixelAt(parent, 50, 50), windowPixel);
    EXPECT_EQ(win::testing::PixelAt(parent, 95, 15), kBlue);
    RECT visible;
    HDC dc = GetDC(child);
    GetClipBox(dc, &visible);
    ReleaseDC(child, dc);
    // The child starts at x = 90 in a parent 100 wide, so 10 of its 40 columns are visible. The
    // box is in the child's own coordinates and hence starts at 0.
    EXPECT_EQ(visible, (RECT{0, 0, 10, 20}));
    g_paintColour.clear();
}

TEST_F(PaintingTest, AMinimizedWindowIsIconicAndPresentsAgainWhenRestored) {
    HWND hwnd = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    win::testing::PumpIdle();
    // With no handler set, the command passes through RecordingProc to DefWindowProcA, so its
    // default handling of minimize and restore is what gets tested.
    SendMessageA(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(hwnd));
    SendMessageA(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(hwnd));
}

}  // namespace
}  // namespace window_test
