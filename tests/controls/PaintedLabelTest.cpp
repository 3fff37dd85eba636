/*
 * Reads the pixels that painted labels leave in a dialog and compares them with font metrics and
 * with the same text drawn by TextOut. Run opens the dialog, lets a test act on it and closes it
 * with Escape. LabelInk and ReferenceInk both return ink relative to their own origin, so a test
 * adds an offset to the reference and compares the boxes. Painting is deferred, so messages have
 * to be pumped between a change and a look at the framebuffer; LabelInk does that, while the test
 * of the update region must not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "controls/PaintedLabel.h"
#include "platform/win/Controls.h"
#include "platform/win/Resources.h"
#include "platform/win/Testing.h"
#include "support/DialogSession.h"

namespace {

constexpr int kTemplateId = 9301;
constexpr int kLeft = 10, kCentre = 11, kRight = 12, kTwoLines = 13;

const DialogTemplate& LabelTemplate() {
    static const DialogTemplate tmpl = [] {
        DialogTemplate t;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
        t.cx = 160;
        t.cy = 90;
        t.caption = "labels";
        // The first three differ only in alignment and row. The last is 40 units high, so a second
        // line would have room and is not missing merely for lack of space.
        t.items = {
            {kLeft, WC_STATIC, "Wg", SS_LEFT | WS_GROUP, 0, 10, 10, 60, 10},
            {kCentre, WC_STATIC, "Wg", SS_CENTER | WS_GROUP, 0, 10, 25, 60, 10},
            {kRight, WC_STATIC, "Wg", SS_RIGHT | WS_GROUP, 0, 10, 40, 60, 10},
            {kTwoLines, WC_STATIC, "Top\nBottom", SS_LEFT | WS_GROUP, 0, 90, 10, 60, 40},
        };
        return t;
    }();
    return tmpl;
}

class LabelDialog : public CDialog {
public:
    LabelDialog() : CDialog(kTemplateId) {}
    PaintedLabel left, centre, right, twoLines;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, kLeft, left);
        DDX_Control(pDX, kCentre, centre);
        DDX_Control(pDX, kRight, right);
        DDX_Control(pDX, kTwoLines, twoLines);
    }
};

// Ink (non-background pixels) of a rectangle of a framebuffer, as a
// bounding box relative to the rectangle, and as a set of pixels.
struct Ink {
    // The extremes are reversed so that the first pixel sets all four sides. With no ink they stay
    // that way, so empty() has to be checked before the box is used.
    RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    std::vector<POINT> pixels;
    bool empty() const { return pixels.empty(); }
};

// Right and bottom are exclusive: a single pixel at (4, 7) gives the box {4, 7, 5, 8}. The area is
// not clipped, so it must lie inside the pixels given.
Ink InkIn(const DWORD* pixels, int stride, const RECT& area, DWORD background) {
    Ink ink;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if ((pixels[y * stride + x] & 0xFFFFFF) != background) {
                POINT p{x - area.left, y - area.top};
                ink.pixels.push_back(p);
                ink.box.left = std::min(ink.box.left, p.x);
                ink.box.top = std::min(ink.box.top, p.y);
                ink.box.right = std::max(ink.box.right, p.x + 1);
                ink.box.bottom = std::max(ink.box.bottom, p.y + 1);
            }
    return ink;
}

// What TextOut draws for `text` at (0, 0) with `font`, black on white.
Ink ReferenceInk(HFONT font, const char* text, int width, int height) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap32(width, height, nullptr);
    // The previous bitmap is kept because a bitmap cannot be deleted while it is selected into a
    // device context.
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    RECT all{0, 0, width, height};
    // InkIn is told that white is the background, so the whole bitmap has to be white before the
    // text is drawn.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutA(dc, 0, 0, text, static_cast<int>(std::strlen(text)));
    SelectObject(dc, oldFont);
    int w = 0, h = 0;
    const DWORD* pixels = GetBitmapPixels(bitmap, &w, &h);
    // The width serves as the stride, as rows of 32-bit pixels need no padding. The ink is copied
    // out here, before the bitmap is deleted.
    Ink ink = InkIn(pixels, w, all, 0xFFFFFF);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return ink;
}

DWORD FacePixel() {
    const COLORREF c = GetSysColor(COLOR_BTNFACE);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

RECT RectInParent(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

class PaintedLabelTest : public ::testing::Test {
protected:
    void SetUp() override { win::resources::RegisterDialog(kTemplateId, &LabelTemplate()); }

    // A failed ASSERT in a test's lambda leaves only that lambda, so Escape still closes the
    // dialog.
    void Run(const std::function<void(LabelDialog&, HWND)>& act) {
        LabelDialog dlg;
        session.Run(dlg, [&](CDialog& d) {
            act(dlg, d.GetSafeHwnd());
            win::testing::PressKey(d.GetSafeHwnd(), VK_ESCAPE);
        });
        EXPECT_FALSE(session.timedOut);
    }

    // The label's ink is read from the dialog's frame, which is why its rectangle is first
    // converted to the dialog's coordinates.
    Ink LabelInk(HWND dlg, HWND label) {
        win::testing::PumpIdle();
        int w = 0, h = 0, stride = 0;
        const DWORD* frame = win::testing::Framebuffer(dlg, &w, &h, &stride);
        return InkIn(frame, stride, RectInParent(label), FacePixel());
    }

    DialogSession session;
};

}  // namespace

TEST_F(PaintedLabelTest, LinesAreAlignedByTheStyleAndTwoPixelsFromTheEdges) {
    Run([&](LabelDialog& dlg, HWND h) {
        const Ink reference = ReferenceInk(dlg.left.GetFont()->operator HFONT(), "Wg", 200, 60);
        ASSERT_FALSE(reference.empty());
        SIZE extent{};
        {
            CClientDC dc(&dlg.left);
            CFont* old = dc.SelectObject(dlg.left.GetFont());
            extent = dc.GetTextExtent("Wg", 2);
            dc.SelectObject(old);
        }
        CRect client;
        dlg.left.GetClientRect(&client);
        // With a client width of 105 and a text 21 wide, the cells start at 2, (105 - 21) / 2 = 42
        // and 105 - 21 - 2 = 82.
        const struct {
            HWND label;
            int x;  // where the text's cell starts
        } cases[] = {
            {dlg.left.GetSafeHwnd(), 2},
            {dlg.centre.GetSafeHwnd(), (client.right - extent.cx) / 2},
            {dlg.right.GetSafeHwnd(), client.right - extent.cx - 2},
        };
        for (const auto& c : cases) {
            const Ink ink = LabelInk(h, c.label);
            ASSERT_FALSE(ink.empty());
            // Ink need not begin at the edge of the text's cell, so the gap measured in the
            // reference is added to the cell's start.
            EXPECT_EQ(c.x + reference.box.left, ink.box.left) << GetDlgCtrlID(c.label);
            EXPECT_EQ(reference.box.top, ink.box.top) << GetDlgCtrlID(c.label);
        }
    });
}

TEST_F(PaintedLabelTest, AResourceTextWithLineFeedsShowsOnlyItsFirstLineUntilSetAgain) {
    Run([&](LabelDialog& dlg, HWND h) {
        CSize extent;
        {
            CClientDC dc(&dlg.twoLines);
            CFont* old = dc.SelectObject(dlg.twoLines.GetFont());
            extent = dc.GetTextExtent("Top", 3);
            dc.SelectObject(old);
        }
        Ink ink = LabelInk(h, dlg.twoLines.GetSafeHwnd());
        ASSERT_FALSE(ink.empty());
        EXPECT_LE(ink.box.bottom, extent.cy) << "only the first line is drawn";

        // Text set through the label is split at its line feeds, unlike the text that came from
        // the template. The final line feed makes a third line without ink.
        dlg.twoLines.SetWindowText("A\nB\n");
        ink = LabelInk(h, dlg.twoLines.GetSafeHwnd());
        // The ink of a letter can end above the bottom of its cell, so the end of B is measured
        // and not taken from the line height.
        const Ink b = ReferenceInk(dlg.twoLines.GetFont()->operator HFONT(), "B", 100, 60);
        // The second line is drawn cy + 1 pixels below the first, the third
        // is empty.
        EXPECT_EQ(extent.cy + 1 + b.box.bottom, ink.box.bottom);
    });
}

TEST_F(PaintedLabelTest, ADisabledLabelDrawsEachLineTwiceOnePixelApart) {
    Run([&](LabelDialog& dlg, HWND h) {
        const Ink normal = LabelInk(h, dlg.left.GetSafeHwnd());
        dlg.left.EnableWindow(FALSE);
        RECT area = RectInParent(dlg.left.GetSafeHwnd());
        // The face is erased under the label as well, so ink left from the enabled state is not
        // counted with the new.
        InvalidateRect(h, &area, TRUE);
        const Ink disabled = LabelInk(h, dlg.left.GetSafeHwnd());
        EXPECT_EQ(normal.box.left, disabled.box.left);
        EXPECT_EQ(normal.box.top, disabled.box.top);
        // The second copy lies one pixel to the right and below. The left and top sides stay,
        // while a right side at 30 moves to 31.
        EXPECT_EQ(normal.box.right + 1, disabled.box.right);
        EXPECT_EQ(normal.box.bottom + 1, disabled.box.bottom);
    });
}

TEST_F(PaintedLabelTest, SettingTheTextKeepsTheSystemsCopyAndRepaintsTheParentAroundTheLabel) {
    Run([&](LabelDialog& dlg, HWND h) {
        // Paints whatever is still waiting, so that an update region found later can come only
        // from the change of text.
        win::testing::PumpIdle();
        RECT pending{};
        ASSERT_FALSE(GetUpdateRect(h, &pending, FALSE));

        dlg.left.SetWindowText("Changed");
        RECT label = RectInParent(dlg.left.GetSafeHwnd());
        // The margin of three pixels is on the left and top only: a label at {20, 16, 110, 32}
        // gives {17, 13, 110, 32}.
        RECT expected{label.left - 3, label.top - 3, label.right, label.bottom};
        // No messages are pumped after the text is set, because painting would empty the update
        // region.
        ASSERT_TRUE(GetUpdateRect(h, &pending, FALSE));
        EXPECT_EQ(expected, pending);

        char text[64] = {};
        // The system's copy still holds the template's text, so the new one lives only in the
        // label.
        GetWindowTextA(dlg.left.GetSafeHwnd(), text, sizeof text);
        EXPECT_STREQ("Wg", text);
    });
}

TEST_F(PaintedLabelTest, TheTopRowAndLeftColumnAreNeverDrawn) {
    Run([&](LabelDialog& dlg, HWND h) {
        // A text drawn at x = 2 on the left never reaches column 0; a
        // right-aligned text too wide for its label would, but is clipped.
        dlg.right.SetWindowText("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
        const Ink ink = LabelInk(h, dlg.right.GetSafeHwnd());
        ASSERT_FALSE(ink.empty());
        // The box is relative to the label, so 1 means that column 0 is free of ink.
        EXPECT_GE(ink.box.left, 1);
        EXPECT_GE(ink.box.top, 1);
    });
}

TEST_F(PaintedLabelTest, TheInkIsBlackEnabledOrDisabled) {
    // Text is smoothed, so its edges blend black into the face; the pixels it
    // covers fully are black, and no pixel has any colour in it.
    Run([&](LabelDialog& dlg, HWND h) {
        for (const bool enabled : {true, false}) {
            SCOPED_TRACE(enabled ? "enabled" : "disabled");
            dlg.left.EnableWindow(enabled);
            RECT area = RectInParent(dlg.left.GetSafeHwnd());
            InvalidateRect(h, &area, TRUE);
            const Ink ink = LabelInk(h, dlg.left.GetSafeHwnd());
            ASSERT_FALSE(ink.empty());
            int w = 0, height = 0, stride = 0;
            // Ink keeps positions but no colours, so the frame is fetched again; LabelInk has just
            // brought it up to date.
            const DWORD* frame = win::testing::Framebuffer(h, &w, &height, &stride);
            DWORD darkest = 0xFFFFFF;
            int tinted = 0;
            for (const POINT& p : ink.pixels) {
                const DWORD pixel = frame[(area.top + p.y) * stride + area.left + p.x] & 0xFFFFFF;
                const DWORD r = pixel >> 16, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
                // Counts a pixel whose channels differ or that is brighter than the face. Blending
                // black into a grey face gives only greys between the two.
                tinted += r != g || g != b || r > (FacePixel() & 0xFF);
                // For greys the packed value rises with brightness, 0x404040 being below 0x808080,
                // so the minimum is the darkest, and 0 means full black.
                darkest = std::min(darkest, pixel);
            }
            EXPECT_EQ(0u, darkest);
            EXPECT_EQ(0, tinted) << "of " << ink.pixels.size() << " ink pixels, these are not black on the face";
        }
    });
}
