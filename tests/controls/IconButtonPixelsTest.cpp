// What an icon button draws, on a parent picture in which every pixel tells
// its place: the parent's pixels behind it, the frame of each state, the icon
// where its placement puts it and the caption.
#include <algorithm>
#include <string>

#include "controls/IconButtonFixture.h"

using namespace icon_button_test;

namespace {

// Works on a copy, so the caller's rectangle keeps its place and can be compared with the moved
// one.
RECT Offset(RECT r, int dx, int dy) {
    OffsetRect(&r, dx, dy);
    return r;
}

std::string Describe(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// The parent's pixel beneath the button's point (x, y).
DWORD Beneath(const Picture& p, int x, int y) { return Background(p.where.left + x, p.where.top + y); }

struct Sample {
    int x, y;   // negative: counted from the right or bottom edge (-1 is the last)
    int color;  // a system colour, or -1 for the parent's pixel
};

// Turns negative coordinates into real ones by adding the size: on the 80 x 40 button, x = -1 is
// column 79 and y = -2 is row 38. A colour of -1 expects the parent's pixel, which shows that
// nothing was drawn there.
void ExpectSamples(const Picture& p, std::initializer_list<Sample> samples) {
    for (const Sample& s : samples) {
        const int x = s.x < 0 ? p.width + s.x : s.x;
        const int y = s.y < 0 ? p.height + s.y : s.y;
        const DWORD expected = s.color < 0 ? Beneath(p, x, y) : SysPixel(s.color);
        EXPECT_EQ(expected, p.At(x, y)) << "at (" << x << ", " << y << ")";
    }
}

// One row of the state table. The test takes `before`, runs `act`, takes `after` on the same
// dialog and hands both to `check`, so a check can look at absolute colours or at the difference
// alone.
struct StateCase {
    const char* name;
    bool flat;
    bool withIcon;
    // Brings the button into the state; `h` is the dialog.
    std::function<void(ButtonDialog&, HWND h)> act;
    // `after` is the state's picture, `before` the same button at rest.
    std::function<void(const Picture& after, const Picture& before)> check;
};

// Gives (60, 40) in the dialog's client area. It relies on the dialog having moved button A to
// kButtonRect.
POINT CentreOfA() {
    return POINT{(kButtonRect.left + kButtonRect.right) / 2, (kButtonRect.top + kButtonRect.bottom) / 2};
}

}  // namespace

TEST_F(IconButtonTest, EachStateDrawsItsFrameOverTheParentsPixels) {
    // Halfway along the edges in the button's own coordinates, 20 down and 40 across, so the
    // samples stay clear of the corners, where two edge colours meet.
    const int mid = (kButtonRect.bottom - kButtonRect.top) / 2;
    const int centre = (kButtonRect.right - kButtonRect.left) / 2;
    const StateCase cases[] = {
        {"flat at rest: the parent's pixels and the caption, centred", true, false, [](ButtonDialog&, HWND) {},
         [&](const Picture& after, const Picture&) {
             // At rest a flat button has no frame, so whatever differs from the parent's picture
             // is the caption.
             const RECT ink = InkBox(after);
             ASSERT_LT(ink.left, ink.right) << "the caption shows";
             // These four bounds keep the outermost row or column on each side free of ink, which
             // rules out a frame. Right and bottom are exclusive, so a right of 79 leaves column
             // 79 untouched.
             EXPECT_GE(ink.left, 1);
             EXPECT_GE(ink.top, 1);
             EXPECT_LE(ink.right, after.width - 1);
             EXPECT_LE(ink.bottom, after.height - 1);
             // A centred box has left + right equal to the width, as with 30 and 50 on 80. The
             // tolerance of 3 on the sum lets the centre be 1.5 pixels off.
             EXPECT_NEAR(after.width, ink.left + ink.right, 3) << Describe(ink);
             EXPECT_NEAR(after.height, ink.top + ink.bottom, 3) << Describe(ink);
         }},
        {"flat under the pointer: a raised one-pixel frame", true, false,
         [](ButtonDialog&, HWND h) { win::testing::MouseMove(h, CentreOfA().x, CentreOfA().y); },
         [&](const Picture& after, const Picture&) {
             // Light above and left with shadow below and right makes the frame look raised. The
             // last two samples, one pixel in, must still be the parent's, so the frame is one
             // pixel thick.
             ExpectSamples(after, {{centre, 0, COLOR_BTNHIGHLIGHT},
                                   {0, mid, COLOR_BTNHIGHLIGHT},
                                   {centre, -1, COLOR_BTNSHADOW},
                                   {-1, mid, COLOR_BTNSHADOW},
                                   {1, mid, -1},
                                   {centre, 1, -1}});
         }},
        {"flat pressed: a sunken frame, caption and icon one pixel right and down", true, true,
         [](ButtonDialog&, HWND h) { win::testing::MouseDown(h, CentreOfA().x, CentreOfA().y); },
         [&](const Picture& after, const Picture& before) {
             // The same two colours as the raised frame, with the sides exchanged.
             ExpectSamples(after, {{centre, 0, COLOR_BTNSHADOW},
                                   {0, mid, COLOR_BTNSHADOW},
                                   {centre, -1, COLOR_BTNHIGHLIGHT},
                                   {-1, mid, COLOR_BTNHIGHLIGHT}});
             // Inside the focus mark that the press brings.
             RECT inside{4, 4, after.width - 4, after.height - 4};
             // Takes as caption whatever is neither the parent's picture nor the icon's red. The
             // two cannot be confused: the picture's blue byte is 0x33 or 0x11, and the icon's is
             // 0.
             auto captionIn = [](const Picture& p, const RECT& area) {
                 return BoxOf(p, [&](int x, int y, DWORD pixel) {
                     POINT pt{x, y};
                     return PtInRect(&area, pt) && pixel != Beneath(p, x, y) && pixel != kIconPixel;
                 });
             };
             // The resting box moved by (1, 1) must equal the pressed one, so a caption that also
             // grew or was cut would fail as well.
             EXPECT_EQ(Offset(captionIn(before, inside), 1, 1), captionIn(after, inside));
             EXPECT_EQ(Offset(IconBox(before), 1, 1), IconBox(after));
         }},
        {"3-D at rest: the four edges", false, false, [](ButtonDialog&, HWND) {},
         [&](const Picture& after, const Picture&) {
             // The frame is two pixels thick here, so rows and columns 0, 1, -1 and -2 are
             // sampled. The top right corner belongs to the dark right edge, and column 2 is the
             // parent's again: the 3-D style does not fill the face.
             ExpectSamples(after, {{centre, 0, COLOR_BTNHIGHLIGHT},
                                   {0, mid, COLOR_BTNHIGHLIGHT},
                                   {centre, 1, COLOR_3DLIGHT},
                                   {1, mid, COLOR_3DLIGHT},
                                   {centre, -1, COLOR_3DDKSHADOW},
                                   {-1, mid, COLOR_3DDKSHADOW},
                                   {-1, 0, COLOR_3DDKSHADOW},
                                   {centre, -2, COLOR_BTNSHADOW},
                                   {-2, mid, COLOR_BTNSHADOW},
                                   {2, mid, -1}});
         }},
        {"3-D under the pointer: no hover frame", false, false,
         [](ButtonDialog&, HWND h) { win::testing::MouseMove(h, CentreOfA().x, CentreOfA().y); },
         [&](const Picture& after, const Picture& before) { EXPECT_TRUE(after.pixels == before.pixels); }},
        {"3-D pressed: a shadow frame, the icon one pixel right and down", false, true,
         [](ButtonDialog&, HWND h) { win::testing::MouseDown(h, CentreOfA().x, CentreOfA().y); },
         [&](const Picture& after, const Picture& before) {
             // All four sides have the shadow colour, unlike the flat style's two-coloured frame,
             // and the inner edge seen at rest is gone: column 1 shows the parent's pixel.
             ExpectSamples(after, {{centre, 0, COLOR_BTNSHADOW},
                                   {0, mid, COLOR_BTNSHADOW},
                                   {centre, -1, COLOR_BTNSHADOW},
                                   {-1, mid, COLOR_BTNSHADOW},
                                   {1, mid, -1}});
             EXPECT_EQ(Offset(IconBox(before), 1, 1), IconBox(after));
         }},
        {"3-D focused: the focus rectangle 3 pixels in, and no black frame", false, false,
         [](ButtonDialog& dlg, HWND) { dlg.a.SetFocus(); },
         [&](const Picture& after, const Picture& before) {
             // Comparing with the resting picture cancels out the edges and the caption, leaving
             // what the focus added. On 80 x 40 the box must be (3, 3, 77, 37); a black frame
             // around the button would widen it to the full size.
             const RECT changed = BoxOf(after, [&](int x, int y, DWORD pixel) { return pixel != before.At(x, y); });
             EXPECT_EQ((RECT{3, 3, after.width - 3, after.height - 3}), changed) << Describe(changed);
         }},
        {"flat focused: the same focus rectangle, so the keyboard's button shows", true, false,
         [](ButtonDialog& dlg, HWND) { dlg.a.SetFocus(); },
         [&](const Picture& after, const Picture& before) {
             // The resting flat button has no frame, so this also shows that the focus adds none.
             const RECT changed = BoxOf(after, [&](int x, int y, DWORD pixel) { return pixel != before.At(x, y); });
             EXPECT_EQ((RECT{3, 3, after.width - 3, after.height - 3}), changed) << Describe(changed);
         }},
        {"disabled: the icon in the disabled rendering, the caption embossed", true, true,
         [](ButtonDialog& dlg, HWND) { dlg.a.EnableWindow(FALSE); },
         [&](const Picture& after, const Picture& before) {
             // Taken from the resting picture, because the disabled one has no red pixels left to
             // find the icon by.
             const RECT icon = IconBox(before);
             EXPECT_EQ(RECT{}, IconBox(after)) << "no pixel keeps the icon's colour";
             // Looks for the shadow colour inside the icon's old area only. An equal box means
             // that the shadow reaches all four sides of the icon.
             EXPECT_EQ(icon, BoxOf(after,
                                   [&](int x, int y, DWORD pixel) {
                                       POINT pt{x, y};
                                       return PtInRect(&icon, pt) && pixel == SysPixel(COLOR_BTNSHADOW);
                                   }))
                 << "the shadow covers the icon";
             // The caption: a highlight copy one pixel right and down, the
             // shadow copy on top.
             RECT right{icon.right + 1, 0, after.width, after.height};
             // The area starts one column clear of the icon, so the box holds the caption alone.
             auto ink = [&](const Picture& p) {
                 return BoxOf(p, [&](int x, int y, DWORD pixel) {
                     POINT pt{x, y};
                     return PtInRect(&right, pt) && pixel != Beneath(p, x, y);
                 });
             };
             const RECT normal = ink(before);
             const RECT embossed = ink(after);
             // The shadow copy stays where the caption was and the highlight copy lies at (1, 1)
             // from it. Together they keep the left and top and gain one pixel at the right and
             // bottom: 40 to 60 becomes 40 to 61.
             EXPECT_EQ((RECT{normal.left, normal.top, normal.right + 1, normal.bottom + 1}), embossed)
                 << Describe(normal) << " " << Describe(embossed);
             EXPECT_LT(0, std::count(after.pixels.begin(), after.pixels.end(), SysPixel(COLOR_BTNHIGHLIGHT)))
                 << "the highlight copy shows beside the shadow copy";
         }},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each state gets a new dialog, so no focus, press or style carries over from the row
        // before.
        Run([&](ButtonDialog& dlg, HWND h) {
            // Keeps the focus off button A, whose focus rectangle would otherwise already be in
            // the resting picture.
            dlg.GetDlgItem(kFirstEdit)->SetFocus();
            if (c.withIcon) dlg.a.LoadIconPair(kIconId, 0u);
            dlg.a.UseParentBackground(TRUE);
            dlg.a.UseFlatStyle(c.flat, TRUE);
            // Parks the pointer outside the button so that the resting picture shows no hover
            // frame.
            win::testing::MouseMove(h, 2, 2);
            const Picture before = Capture(h, dlg.a.GetSafeHwnd());
            c.act(dlg, h);
            const Picture after = Capture(h, dlg.a.GetSafeHwnd());
            c.check(after, before);
            // Ends the press of the pressed rows before the dialog closes. The point is outside
            // button A.
            win::testing::MouseUp(h, 2, 2);
        });
    }
}

TEST_F(IconButtonTest, ThePlacementPutsTheIconAndMovesTheCaptionOutOfItsWay) {
    // An 80 x 40 button and a 16 x 16 icon; (3, 3) is the margin.
    const struct {
        int placement;
        bool caption;
        // The icon's expected top left corner. Centring gives (80 - 16) / 2 = 32 across and (40 -
        // 16) / 2 = 12 down, and the right margin gives 80 - 16 - 3 = 61. Two answers break the
        // pattern: right of an absent caption the icon sits at the top edge, and over the caption
        // it is at (0, 0) in both rows.
        POINT icon;
    } cases[] = {
        {IconButton::IconLeftOfCaption, true, {3, 12}},   {IconButton::IconLeftOfCaption, false, {32, 12}},
        {IconButton::IconAboveCaption, true, {32, 3}},    {IconButton::IconAboveCaption, false, {32, 12}},
        {IconButton::IconRightOfCaption, true, {61, 12}}, {IconButton::IconRightOfCaption, false, {32, 0}},
        {IconButton::IconOverCaption, true, {0, 0}},      {IconButton::IconOverCaption, false, {0, 0}},
    };
    Run([&](ButtonDialog& dlg, HWND h) {
        // One dialog serves all the rows, since each row sets both the caption and the placement
        // anew.
        dlg.a.LoadIconPair(kIconId, 0u);
        dlg.a.UseParentBackground(TRUE);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "placement " << c.placement << (c.caption ? " with" : " without") << " a caption");
            dlg.a.SetWindowText(c.caption ? "Go" : "");
            ASSERT_EQ(0u, dlg.a.SetIconPlacement(c.placement, TRUE));
            const Picture p = Capture(h, dlg.a.GetSafeHwnd());
            EXPECT_EQ((RECT{c.icon.x, c.icon.y, c.icon.x + kIconSize, c.icon.y + kIconSize}), IconBox(p))
                << Describe(IconBox(p));
            const RECT caption =
                BoxOf(p, [&](int x, int y, DWORD pixel) { return pixel != Beneath(p, x, y) && pixel != kIconPixel; });
            if (!c.caption) {
                // An empty box also means that no frame or other mark was drawn beside the icon.
                EXPECT_EQ(RECT{}, caption);
            } else if (c.placement == IconButton::IconLeftOfCaption) {
                // The icon covers columns 3 to 18, so the first column free for the caption is 19.
                EXPECT_GE(caption.left, 3 + kIconSize) << "the caption is right of the icon";
            } else if (c.placement == IconButton::IconAboveCaption) {
                EXPECT_GE(caption.top, kIconSize) << "the caption starts the icon's height down";
            } else if (c.placement == IconButton::IconRightOfCaption) {
                // The right side is exclusive: 61 means that the last caption column is 60, next
                // to the icon's first.
                EXPECT_LE(caption.right, 61) << "the caption is left of the icon";
            }
        }
    });
}

TEST_F(IconButtonTest, TheParentsPixelsAreCopiedOnceUntilAColourChangeOrANewRequest) {
    Run([&](ButtonDialog& dlg, HWND h) {
        // With no caption and no icon, any ink found below can come only from a background that
        // does not match.
        dlg.a.SetWindowText("");
        dlg.a.UseParentBackground(TRUE);
        Picture p = Capture(h, dlg.a.GetSafeHwnd());
        EXPECT_EQ(RECT{}, InkBox(p)) << "only the parent's pixels";

        // Two ways to make the button copy again. Passing FALSE does not turn the parent's pixels
        // off: the check after it still expects them.
        const std::function<void()> refreshes[] = {
            [&] { SendMessageA(dlg.a.GetSafeHwnd(), WM_SYSCOLORCHANGE, 0, 0); },
            [&] { dlg.a.UseParentBackground(FALSE); },
        };
        bool second = false;
        for (const auto& refresh : refreshes) {
            // Flipping the picture on each pass, second and then first again, means that the
            // refresh under test has a real change to pick up.
            second = !second;
            dlg.secondPicture = second;
            // The children are redrawn too, so an old picture on the button comes from its stored
            // copy and not from a paint that never happened.
            RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            p = Capture(h, dlg.a.GetSafeHwnd());
            // The value before the flip selects the old picture. The two differ in the blue byte
            // of every pixel, so a single pixel copied anew would count as ink.
            EXPECT_EQ(RECT{}, InkBox(p, !second)) << "the button still shows the picture it copied first";
            refresh();
            p = Capture(h, dlg.a.GetSafeHwnd());
            EXPECT_EQ(RECT{}, InkBox(p, second)) << "and the parent's new picture once refreshed";
        }
    });
}
