// The program's resources as the dialogs and controls will load them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/win/Controls.h"
#include "platform/win/Menu.h"
#include "platform/win/Resources.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"

namespace {

const HINSTANCE kProgram = reinterpret_cast<HINSTANCE>(0x400000);

// Written in the same layout as the low 24 bits of an icon's argb pixels, so the two can be
// compared directly.
constexpr DWORD kClassic16[] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

class ProgramResources : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterProgramResources(); }
};

// Shifts of 0, 8 and 16 pick the three colour bytes; for 0xC0C0C0 each gives 192. The result is
// signed so that two channels can be subtracted.
int Channel(DWORD rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

// The widest gap in a single channel, not the sum: 0xC0C0C0 against 0xC3C1C0 gives 3. The top byte
// is ignored.
int LargestChannelDifference(DWORD a, DWORD b) {
    int largest = 0;
    for (int shift : {0, 8, 16}) {
        largest = std::max(largest, std::abs(Channel(a, shift) - Channel(b, shift)));
    }
    return largest;
}

TEST_F(ProgramResources, BackgroundTileIsALightGreyTextureThatTilesWithoutASeam) {
    HBITMAP tile = LoadBitmapA(kProgram, MAKEINTRESOURCE(IDB_BACKGROUND));
    ASSERT_NE(tile, nullptr);
    int width = 0, height = 0;
    const DWORD* px = GetBitmapPixels(tile, &width, &height);
    ASSERT_NE(px, nullptr);
    ASSERT_EQ(width, 14);
    ASSERT_EQ(height, 58);
    // Rows follow each other without padding, so with a width of 14 the pixel (2, 1) is px[16].
    // The coordinates are not checked, and the pixels are read only while the bitmap exists.
    auto at = [&](int x, int y) { return px[y * width + x]; };

    std::set<DWORD> shades;
    int largestStep = 0;  // between neighbours inside the tile
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int shift : {0, 8, 16}) {
                // The limits hold for each channel separately, so two channels can differ by at
                // most 17, which keeps every pixel close to grey.
                EXPECT_GE(Channel(at(x, y), shift), 192) << x << ", " << y;
                EXPECT_LE(Channel(at(x, y), shift), 209) << x << ", " << y;
            }
            shades.insert(at(x, y));
            // Looking only right and down visits each pair of neighbours once. The pairs across
            // the tile's edges are left out, so a seam cannot raise the limit it is measured
            // against below.
            if (x + 1 < width) {
                largestStep = std::max(largestStep, LargestChannelDifference(at(x, y), at(x + 1, y)));
            }
            if (y + 1 < height) {
                largestStep = std::max(largestStep, LargestChannelDifference(at(x, y), at(x, y + 1)));
            }
        }
    }
    EXPECT_GT(shades.size(), 4u) << "a texture, not a flat grey";
    // Where copies meet, the last column runs on into the first and the last
    // row into the first as smoothly as neighbours inside the tile do.
    for (int y = 0; y < height; ++y) {
        // The floor of 3 keeps a very smooth tile from being held to a stricter limit: with a
        // largest inner step of 2, a seam of 3 still passes.
        EXPECT_LE(LargestChannelDifference(at(width - 1, y), at(0, y)), std::max(largestStep, 3)) << "row " << y;
    }
    for (int x = 0; x < width; ++x) {
        EXPECT_LE(LargestChannelDifference(at(x, height - 1), at(x, 0)), std::max(largestStep, 3)) << "column " << x;
    }
    DeleteObject(tile);
}

TEST_F(ProgramResources, IconsHaveTheirSizesAndColourDepths) {
    struct Case {
        int id;
        bool hasSmallImage;
        bool classicColoursOnly;  // 16 colours; otherwise at most 256
    };
    const Case cases[] = {
        {IDR_MAINFRAME, true, true},
        {IDI_CONVERT, false, false},
        {IDI_STOP, true, true},
        {IDI_OPEN, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HICON icon = LoadIconA(kProgram, MAKEINTRESOURCE(c.id));
        ASSERT_NE(icon, nullptr);
        std::vector<int> sizes = {32};
        if (c.hasSmallImage) {
            sizes.push_back(16);
        } else {
            // Asking for a size the icon lacks yields the image it does have, not null. For the
            // same reason the width and height are checked again for each size below.
            EXPECT_EQ(GetIconImage(icon, 16, 16)->width, 32) << "only the large image";
        }
        for (int size : sizes) {
            const IconImage* image = GetIconImage(icon, size, size);
            ASSERT_NE(image, nullptr);
            ASSERT_EQ(image->width, size);
            ASSERT_EQ(image->height, size);
            std::set<DWORD> colours;
            int transparent = 0;
            for (int i = 0; i < size * size; ++i) {
                DWORD alpha = image->argb[i] >> 24;
                // Pixels are either fully drawn or fully clear, with no soft edges.
                ASSERT_TRUE(alpha == 0 || alpha == 255) << "pixel " << i << " alpha " << alpha;
                if (alpha == 0) {
                    ++transparent;
                    // The colour bits of a clear pixel are never seen, so they count neither as a
                    // colour nor against the palette.
                    continue;
                }
                DWORD rgb = image->argb[i] & 0xFFFFFF;
                colours.insert(rgb);
                if (c.classicColoursOnly) {
                    EXPECT_NE(std::find(std::begin(kClassic16), std::end(kClassic16), rgb), std::end(kClassic16))
                        << "pixel " << i << " has colour " << std::hex << rgb;
                }
            }
            EXPECT_LE(colours.size(), 256u);
            EXPECT_GE(colours.size(), 2u) << "a picture, not a blot";
            EXPECT_GT(transparent, 0) << "transparent surroundings";
            // Three quarters of the square is the limit: fewer than 768 of 1024 pixels may be
            // clear in the large image and fewer than 192 of 256 in the small one.
            EXPECT_LT(transparent, size * size / 2 + size * size / 4) << "a picture that fills its square";
        }
    }
}

TEST_F(ProgramResources, ButtonCursorIsAMonochromeHandWithItsHotSpotAtTheFingertip) {
    HCURSOR cursor = LoadCursorA(kProgram, MAKEINTRESOURCE(IDC_BUTTON_CURSOR));
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(win::resources::SystemCursorThemeName(cursor), nullptr) << "drawn from the program's pixels";
    SIZE size;
    POINT hot;
    ASSERT_TRUE(GetIconSize(cursor, &size, &hot));
    EXPECT_EQ(size, (SIZE{32, 32}));
    EXPECT_EQ(hot, (POINT{5, 0}));
    const IconImage* image = GetIconImage(cursor, 32, 32);
    ASSERT_NE(image, nullptr);
    for (int i = 0; i < 32 * 32; ++i) {
        DWORD p = image->argb[i];
        // A clear pixel may carry any colour bits; a drawn one must be pure black or pure white.
        EXPECT_TRUE(p >> 24 == 0 || p == 0xFF000000 || p == 0xFFFFFFFF) << "pixel " << i << ": " << std::hex << p;
    }
    // Row 0, column 5 is the hot spot checked above, and it must be a drawn pixel.
    EXPECT_EQ(image->argb[0 * 32 + 5] >> 24, 0xFFu) << "the hot spot is on the fingertip";
}

TEST_F(ProgramResources, PreviewMenuHasOnePopupWithItsCommands) {
    HMENU menu = LoadMenuA(kProgram, MAKEINTRESOURCE(IDR_PREVIEW_MENU));
    ASSERT_NE(menu, nullptr);
    // The loaded menu is only a holder; the commands are in its single submenu, which is what gets
    // shown as a popup.
    ASSERT_EQ(GetMenuItemCount(menu), 1);
    char text[32] = {};
    GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "PREVIEW");
    HMENU popup = GetSubMenu(menu, 0);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(GetMenuItemCount(popup), 5);
    struct Item {
        UINT id;
        const char* text;
    };
    // The entry with null text stands for the separator. It has no command id to look up, so the
    // items are checked by position: the separator is at 3 and Close at 4.
    const Item items[] = {{ID_PREVIEW_PLAY, "Play"},
                          {ID_PREVIEW_PAUSE, "pause"},
                          {ID_PREVIEW_STOP, "Stop"},
                          {0, nullptr},
                          {ID_PREVIEW_CLOSE, "Close"}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        if (items[i].text == nullptr) {
            EXPECT_NE(GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR, 0u);
            continue;
        }
        EXPECT_EQ(GetMenuItemID(popup, i), items[i].id);
        GetMenuStringA(popup, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, items[i].text);
    }
    // Each load is a new menu that its caller destroys.
    HMENU another = LoadMenuA(kProgram, MAKEINTRESOURCE(IDR_PREVIEW_MENU));
    EXPECT_NE(another, menu);
    EXPECT_TRUE(DestroyMenu(another));
    // This succeeds after the other menu was destroyed, so the two loads share nothing.
    EXPECT_TRUE(DestroyMenu(menu));
}

TEST_F(ProgramResources, AboutStringAndRegisteringTwiceChangesNothing) {
    char text[64];
    // The returned length leaves out the closing null but counts the ampersand: 1 + 5 + 1 + 8 =
    // 15.
    EXPECT_EQ(LoadStringA(kProgram, IDS_ABOUTBOX, text, sizeof text), 15);
    EXPECT_STREQ(text, "&About SONOVELD");

    // Handles given out before a second registration stay the shared ones.
    HICON icon = LoadIconA(kProgram, MAKEINTRESOURCE(IDR_MAINFRAME));
    HCURSOR cursor = LoadCursorA(kProgram, MAKEINTRESOURCE(IDC_BUTTON_CURSOR));
    // The suite has already registered once, so this is a repeat. A control that still holds an
    // earlier handle depends on the repeat not replacing it.
    RegisterProgramResources();
    EXPECT_EQ(LoadIconA(kProgram, MAKEINTRESOURCE(IDR_MAINFRAME)), icon);
    EXPECT_EQ(LoadCursorA(kProgram, MAKEINTRESOURCE(IDC_BUTTON_CURSOR)), cursor);
}

}  // namespace
