// The layer's loaders, on small resources registered by the tests under ids
// the program does not use.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "platform/win/Resources.h"

namespace {

// Any non-null instance names the program's module.
const HINSTANCE kProgram = reinterpret_cast<HINSTANCE>(0x400000);

constexpr int kStringId = 9001;
constexpr int kUtf8StringId = 9002;
// The tests also spell this id and the icon's as text, "#9003" and "#9004", so a changed number
// has to be changed there too.
constexpr int kBitmapId = 9003;
constexpr int kIconId = 9004;
// Must stay unregistered, as the tests for missing resources depend on it.
constexpr int kUnusedId = 9099;

// The alpha is the top byte of an ARGB value: 0 is transparent and 255 opaque, so 0xFFFF0000 gives
// 255.
int AlphaOf(DWORD argb) { return static_cast<int>(argb >> 24); }

TEST(LoadStringA, CopiesWithTruncationAndReturnsTheLengthCopied) {
    win::resources::RegisterString(kStringId, "Hello");
    // The literal is split because a hex escape takes in every hex digit that follows, and the
    // final e would become part of \x9F.
    win::resources::RegisterString(kUtf8StringId, "Gr\xC3\xBC\xC3\x9F"
                                                  "e");  // "Grüße", 7 bytes
    struct Case {
        int id;
        // Counts the terminator: size 5 leaves room for four characters, hence "Hell".
        int size;
        const char* expected;
    };
    const Case cases[] = {
        {kStringId, 31, "Hello"}, {kStringId, 6, "Hello"},  // exactly room for the terminator
        {kStringId, 5, "Hell"},   {kStringId, 1, ""},      {kUtf8StringId, 5, "Gr\xC3\xBC"},  // "Grü" fits in 4 bytes
        {kUtf8StringId, 4, "Gr"},  // the cut would split the ü: it is left out whole
        {kUnusedId, 31, ""},
    };
    for (const Case& c : cases) {
        char buffer[32];
        // The filler makes a write beyond the given size visible at buffer[c.size]. Sizes may go
        // up to 31, so that this index still lies within the 32 bytes.
        std::memset(buffer, 'x', sizeof buffer);
        int length = LoadStringA(kProgram, static_cast<UINT>(c.id), buffer, c.size);
        EXPECT_STREQ(buffer, c.expected) << "id " << c.id << " size " << c.size;
        // The length is in bytes, without the terminator. With size 4 there is room for three
        // bytes, but the third is half of the ü, so two are copied and 2 is returned.
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.expected))) << "id " << c.id << " size " << c.size;
        EXPECT_EQ(buffer[c.size], 'x') << "wrote past the buffer, id " << c.id << " size " << c.size;
    }
    // With size 0 not even a terminator may be written, and a single character is enough to show
    // it.
    char untouched = 'x';
    EXPECT_EQ(LoadStringA(kProgram, kStringId, &untouched, 0), 0);
    EXPECT_EQ(untouched, 'x');
}

TEST(LoadBitmapA, MakesANewBitmapOnEveryCall) {
    // Static, so the pointer handed to RegisterBitmap stays valid after the test body ends. The
    // six values are two rows of three.
    static const std::array<DWORD, 6> pixels = {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x000001};
    win::resources::RegisterBitmap(kBitmapId, 3, 2, pixels.data());

    HBITMAP first = LoadBitmapA(kProgram, MAKEINTRESOURCE(kBitmapId));
    HBITMAP second = LoadBitmapA(kProgram, "#9003");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);

    // Each is the caller's own: drawing into one leaves the other and the
    // resource alone, and deleting one leaves the other.
    int width = 0, height = 0;
    // Changes the first pixel from 0x112233 to white. If the two handles shared their pixels, the
    // comparison with the registered array below would fail at its first element.
    GetBitmapPixels(first, &width, &height)[0] = 0xFFFFFF;
    EXPECT_TRUE(DeleteObject(first));
    DWORD* survivor = GetBitmapPixels(second, &width, &height);
    ASSERT_NE(survivor, nullptr);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), survivor));
    EXPECT_TRUE(DeleteObject(second));

    // The id gives null from here on, which also shows that the successful loads above came from
    // the registration.
    win::resources::UnregisterBitmap(kBitmapId);
    EXPECT_EQ(LoadBitmapA(kProgram, MAKEINTRESOURCE(kBitmapId)), nullptr);
}

TEST(Loaders, MissingResourcesGiveNull) {
    EXPECT_EQ(LoadIconA(kProgram, MAKEINTRESOURCE(kUnusedId)), nullptr);
    EXPECT_EQ(LoadCursorA(kProgram, MAKEINTRESOURCE(kUnusedId)), nullptr);
    EXPECT_EQ(LoadBitmapA(kProgram, MAKEINTRESOURCE(kUnusedId)), nullptr);
    EXPECT_EQ(LoadMenuA(kProgram, MAKEINTRESOURCE(kUnusedId)), nullptr);
    EXPECT_EQ(FindDialogTemplate(kProgram, MAKEINTRESOURCE(kUnusedId)), nullptr);
    EXPECT_EQ(LoadImageA(kProgram, MAKEINTRESOURCE(kUnusedId), IMAGE_ICON, 16, 16, 0), nullptr);
    EXPECT_EQ(LoadImageA(kProgram, MAKEINTRESOURCE(kUnusedId), IMAGE_BITMAP, 0, 0, 0), nullptr);
    // Names that are no resource ids.
    EXPECT_EQ(LoadIconA(kProgram, "APPICON"), nullptr);
    // A number sign with no digits after it names no id, unlike "#9003".
    EXPECT_EQ(LoadIconA(kProgram, "#"), nullptr);
    EXPECT_EQ(LoadIconA(kProgram, nullptr), nullptr);
    // The system's pictures are asked for with a null instance only, and the
    // program's with a non-null one.
    EXPECT_EQ(LoadIconA(kProgram, IDI_HAND), nullptr);
    EXPECT_EQ(LoadCursorA(kProgram, IDC_ARROW), nullptr);
    // A null instance asks for the system's cursors, and this id is not one of them.
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCE(kUnusedId)), nullptr);
}

// Registers one icon with two images in different solid colours, opaque green at 32 and opaque red
// at 16. A single pixel then tells which image a loaded icon was made from.
class SharedIcons : public ::testing::Test {
protected:
    void SetUp() override {
        for (DWORD& p : s_large) {
            p = 0xFF00FF00;
        }
        for (DWORD& p : s_small) {
            p = 0xFFFF0000;
        }
        win::resources::RegisterIcon(kIconId, {IconImage{32, 32, s_large.data()}, IconImage{16, 16, s_small.data()}});
    }
    // Static because no test unregisters the icon: the registered pointers have to stay valid
    // after a fixture object is gone.
    static inline std::array<DWORD, 32 * 32> s_large{};
    static inline std::array<DWORD, 16 * 16> s_small{};
};

TEST_F(SharedIcons, OneHandlePerIdAndSize) {
    HICON icon = LoadIconA(kProgram, MAKEINTRESOURCE(kIconId));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconA(kProgram, "#9004"), icon);
    // Zero for both sizes with LR_DEFAULTSIZE means the system's icon size, the one LoadIconA
    // uses, so the same handle is expected.
    EXPECT_EQ(LoadImageA(kProgram, MAKEINTRESOURCE(kIconId), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE), icon);
    EXPECT_TRUE(win::resources::IsSharedIcon(icon));

    auto* small = static_cast<HICON>(LoadImageA(kProgram, MAKEINTRESOURCE(kIconId), IMAGE_ICON, 16, 16, 0));
    ASSERT_NE(small, nullptr);
    EXPECT_NE(small, icon);
    // The earlier load of this size passed no LR_SHARED, yet both must give one handle.
    EXPECT_EQ(LoadImageA(kProgram, MAKEINTRESOURCE(kIconId), IMAGE_ICON, 16, 16, LR_SHARED), small);
    const IconImage* image = GetIconImage(small, 16, 16);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->argb[0], 0xFFFF0000u) << "the 16 x 16 image, not the large one shrunk";
}

TEST_F(SharedIcons, ASizeWithNoImageIsScaledFromTheNearest) {
    auto* icon = static_cast<HICON>(LoadImageA(kProgram, MAKEINTRESOURCE(kIconId), IMAGE_ICON, 48, 48, 0));
    ASSERT_NE(icon, nullptr);
    const IconImage* image = GetIconImage(icon, 48, 48);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 48);
    EXPECT_EQ(image->height, 48);
    // 48 is 16 away from the large image and 32 from the small one, so the pixels must be green.
    // Index 2303 is the bottom right corner, which shows that the scaling filled the whole
    // picture.
    EXPECT_EQ(image->argb[48 * 48 - 1], 0xFF00FF00u);
}

TEST_F(SharedIcons, DestroyingASharedIconDoesNoHarm) {
    HICON icon = LoadIconA(kProgram, MAKEINTRESOURCE(kIconId));
    ASSERT_NE(icon, nullptr);
    // The result is not checked. What counts is that the id can still be loaded afterwards and
    // gives a handle with a readable size.
    DestroyIcon(icon);
    HICON again = LoadIconA(kProgram, MAKEINTRESOURCE(kIconId));
    ASSERT_NE(again, nullptr);
    SIZE size;
    POINT hot;
    EXPECT_TRUE(GetIconSize(again, &size, &hot));
    EXPECT_EQ(size.cx, 32);
}

TEST(SystemIcons, EachIsDrawnAtBothSizesWithSmoothEdges) {
    const LPCSTR ids[] = {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK};
    for (LPCSTR id : ids) {
        SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(id));
        HICON icon = LoadIconA(nullptr, id);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(LoadIconA(nullptr, id), icon);
        // Both sizes are read from the same handle, whereas the program's icon above has a
        // separate handle for each size.
        for (int size : {32, 16}) {
            const IconImage* image = GetIconImage(icon, size, size);
            ASSERT_NE(image, nullptr);
            ASSERT_EQ(image->width, size);
            ASSERT_EQ(image->height, size);
            const DWORD* px = image->argb;
            EXPECT_EQ(AlphaOf(px[0]), 0) << "transparent surroundings";
            EXPECT_EQ(AlphaOf(px[size * size - 1]), 0) << "transparent surroundings";
            // The middle pixel: for size 32 this is 16 * 32 + 16 = 528.
            EXPECT_EQ(AlphaOf(px[(size / 2) * size + size / 2]), 255) << "an opaque body";
            int partial = 0;
            for (int i = 0; i < size * size; ++i) {
                partial += AlphaOf(px[i]) > 0 && AlphaOf(px[i]) < 255 ? 1 : 0;
            }
            // Pixels neither fully clear nor fully opaque occur where an edge is smoothed. More
            // than 16 are required at size 32 and more than 8 at size 16; a hard-edged drawing
            // would have none.
            EXPECT_GT(partial, size / 2) << "anti-aliased edges";
        }
    }
    // IDI_ERROR is another name for the same id in the Windows headers.
    EXPECT_EQ(LoadIconA(nullptr, IDI_ERROR), LoadIconA(nullptr, IDI_HAND));
}

// The expected names are the standard CSS cursor names, such as ew-resize for the horizontal
// sizing arrow.
TEST(SystemCursors, ThemeNamesAndDrawnImages) {
    struct Case {
        LPCSTR id;
        const char* themeName;
    };
    const Case cases[] = {
        {IDC_ARROW, "default"},    {IDC_IBEAM, "text"},     {IDC_WAIT, "wait"},    {IDC_CROSS, "crosshair"},
        {IDC_SIZEWE, "ew-resize"}, {IDC_NO, "not-allowed"}, {IDC_HAND, "pointer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.themeName);
        HCURSOR cursor = LoadCursorA(nullptr, c.id);
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(LoadCursorA(nullptr, c.id), cursor);
        ASSERT_NE(win::resources::SystemCursorThemeName(cursor), nullptr);
        EXPECT_STREQ(win::resources::SystemCursorThemeName(cursor), c.themeName);
        SIZE size;
        POINT hot;
        ASSERT_TRUE(GetIconSize(cursor, &size, &hot));
        EXPECT_EQ(size.cx, 32);
        EXPECT_EQ(size.cy, 32);
        const IconImage* image = GetIconImage(cursor, 32, 32);
        ASSERT_NE(image, nullptr);
        // The hot spot lies on the drawn shape (or its outline), not in the air.
        int x0 = std::max(0, static_cast<int>(hot.x) - 1), x1 = std::min(31, static_cast<int>(hot.x) + 1);
        // Up to three by three pixels around the hot spot are searched, clamped to the 32 by 32
        // image. For a hot spot at (0, 0) the range is 0 to 1 both ways, so four pixels are read
        // and none outside the array.
        int y0 = std::max(0, static_cast<int>(hot.y) - 1), y1 = std::min(31, static_cast<int>(hot.y) + 1);
        int covered = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                // Only pixels more than half opaque count, so a faint smoothed fringe is not taken
                // for the shape.
                covered += AlphaOf(image->argb[y * 32 + x]) > 128 ? 1 : 0;
            }
        }
        EXPECT_GT(covered, 0) << "hot spot (" << hot.x << ", " << hot.y << ")";
    }
    EXPECT_EQ(win::resources::SystemCursorThemeName(nullptr), nullptr);
    // An icon handle is not a system cursor, so it gets null and no theme name.
    EXPECT_EQ(win::resources::SystemCursorThemeName(LoadIconA(nullptr, IDI_HAND)), nullptr);
}

}  // namespace
