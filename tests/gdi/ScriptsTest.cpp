// Text in every script, with the fonts scripts/setup installs (DejaVu for
// Latin, Greek, Arabic and Hebrew, Droid Sans Fallback for CJK, Noto Color
// Emoji): each character from a face that has it, Arabic joined, Hebrew
// right to left, and the extent GetTextExtent reports is where DrawText
// draws.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Canvas.h"
#include "platform/win/gdi/FontCache.h"
#include "platform/win/gdi/ShapedLine.h"

using namespace gdi_test;

namespace {

std::u32string Decoded(const std::string& utf8) { return win::gdi::DecodeUtf8(utf8.data(), utf8.size()); }

win::gdi::FontFace& DialogFace() {
    LOGFONTA lf{};
    lf.lfHeight = -11;
    std::strcpy(lf.lfFaceName, "MS Shell Dlg");
    return win::gdi::FaceForLogFont(lf);
}

struct Script {
    const char* name;
    const char* text;
    const char* family;  // a face the text must come from, or null for the dialog's own
};

const Script kScripts[] = {
    {"Latin with accents", "Crème brûlée, naïve façade", nullptr},
    {"Greek", "Καλημέρα κόσμε", nullptr},
    {"CJK", "日本語の歌", "Droid Sans Fallback"},
    {"emoji", "🎹", "Noto Color Emoji"},
    {"Arabic", "سلام عليكم", nullptr},
    {"Hebrew", "שלום עולם", nullptr},
};

TEST(Scripts, EveryCharacterComesFromAFaceThatHasIt) {
    for (const Script& s : kScripts) {
        SCOPED_TRACE(s.name);
        const auto line = win::gdi::ShapeLine(DialogFace(), Decoded(s.text));
        bool fromFamily = s.family == nullptr;
        for (const win::gdi::ShapedRun& run : line->Runs()) {
            EXPECT_EQ(run.missingGlyphs, 0) << "boxes in the face " << run.family << " (run scripts/setup)";
            fromFamily = fromFamily || run.family == s.family;
        }
        EXPECT_TRUE(fromFamily) << "no run from " << s.family;
        EXPECT_GT(line->Width(), 0);
    }
}

TEST(Scripts, ArabicLettersJoinAndHebrewRunsRightToLeft) {
    win::gdi::FontFace& face = DialogFace();
    // A joined word has other glyphs than its letters drawn one by one.
    const std::u32string word = Decoded("سلام");
    std::vector<unsigned> isolated;
    for (char32_t letter : word)
        for (const win::gdi::ShapedRun& run : win::gdi::ShapeLine(face, std::u32string(1, letter))->Runs())
            isolated.insert(isolated.end(), run.glyphs.begin(), run.glyphs.end());
    std::vector<unsigned> joined;
    for (const win::gdi::ShapedRun& run : win::gdi::ShapeLine(face, word)->Runs()) {
        EXPECT_EQ(run.level % 2, 1) << "Arabic runs right to left";
        joined.insert(joined.end(), run.glyphs.begin(), run.glyphs.end());
    }
    std::reverse(isolated.begin(), isolated.end());  // the word's glyphs come in visual order
    EXPECT_NE(joined, isolated);

    // The first letter of a Hebrew word is its rightmost one.
    const auto hebrew = win::gdi::ShapeLine(face, Decoded("שלום"));
    EXPECT_GT(hebrew->LeadingX(0), hebrew->LeadingX(3));
    EXPECT_GT(hebrew->LeadingX(0), hebrew->TrailingX(0));
    // In a line that begins in Latin, the Hebrew word still reads from its right end.
    const auto mixed = win::gdi::ShapeLine(face, Decoded("Song שלום"));
    EXPECT_GT(mixed->LeadingX(5), mixed->LeadingX(8));
    EXPECT_LT(mixed->LeadingX(0), mixed->LeadingX(5));
}

TEST(Scripts, TheExtentIsWhereDrawTextDraws) {
    for (const Script& s : kScripts) {
        SCOPED_TRACE(s.name);
        Canvas canvas(220, 40);
        HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Shell Dlg");
        HGDIOBJ old = SelectObject(canvas.Dc(), font);
        SetBkMode(canvas.Dc(), TRANSPARENT);
        SIZE extent{};
        ASSERT_TRUE(GetTextExtentPoint32A(canvas.Dc(), s.text, -1, &extent));
        RECT measured{10, 10, 210, 30};
        DrawTextA(canvas.Dc(), s.text, -1, &measured, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        EXPECT_EQ(measured.right - measured.left, extent.cx);
        RECT box{10, 10, 210, 30};
        DrawTextA(canvas.Dc(), s.text, -1, &box, DT_SINGLELINE | DT_NOPREFIX);
        const RECT ink = canvas.InkBounds(RGB(255, 255, 255));
        // The ink lies in the measured box (a pixel of overhang allowed) and fills most of it.
        EXPECT_GE(ink.left, 10 - 1);
        EXPECT_LE(ink.right, 10 + extent.cx + 1);
        EXPECT_GT(ink.right - ink.left, extent.cx * 2 / 3);
        EXPECT_GE(ink.top, 10);
        EXPECT_LE(ink.bottom, 10 + extent.cy + 1);
        SelectObject(canvas.Dc(), old);
        DeleteObject(font);
    }
}

int ExtentOf(HDC dc, const char* text) {
    SIZE size{};
    GetTextExtentPoint32A(dc, text, -1, &size);
    return size.cx;
}

TEST(Scripts, LatinAdvancesGlyphByGlyphByTheirHintedWidthsAsGdiDoes) {
    Canvas canvas(4, 4);
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Shell Dlg");
    HGDIOBJ old = SelectObject(canvas.Dc(), font);
    // Neither kerned (A and V, T and o) nor joined into ligatures (fi, ffl).
    for (const char* pair : {"AV", "To", "fi", "ffl", "Wa"}) {
        std::string whole = pair;
        int apart = 0;
        for (char c : whole) apart += ExtentOf(canvas.Dc(), std::string(1, c).c_str());
        EXPECT_EQ(ExtentOf(canvas.Dc(), pair), apart) << pair;
        std::size_t glyphs = 0;
        for (const win::gdi::ShapedRun& run : win::gdi::ShapeLine(DialogFace(), Decoded(pair))->Runs())
            glyphs += run.glyphs.size();
        EXPECT_EQ(glyphs, whole.size()) << pair << ": one glyph a letter";
    }
    // Each letter takes FreeType's hinted advance in the dialog's face, so
    // labels keep the widths they had before Pango laid them out.
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    ASSERT_NE(match, nullptr);
    FcChar8* file = nullptr;
    int index = 0;
    FcPatternGetString(match, FC_FILE, 0, &file);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, reinterpret_cast<const char*>(file), index, &face), 0);
    FT_Set_Pixel_Sizes(face, 0, 11);
    const std::string label = "Convert the file, then Play it";
    int hinted = 0;
    for (char c : label) {
        FT_Load_Glyph(face, FT_Get_Char_Index(face, static_cast<FT_ULong>(c)), FT_LOAD_DEFAULT);
        hinted += static_cast<int>((face->glyph->advance.x + 32) >> 6);
    }
    EXPECT_EQ(ExtentOf(canvas.Dc(), label.c_str()), hinted);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    SelectObject(canvas.Dc(), old);
    DeleteObject(font);
}

TEST(Scripts, EmojiKeepTheirColoursAndTextTakesTheTextColour) {
    Canvas canvas(60, 30);
    HFONT font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Shell Dlg");
    HGDIOBJ old = SelectObject(canvas.Dc(), font);
    SetBkMode(canvas.Dc(), TRANSPARENT);
    SetTextColor(canvas.Dc(), RGB(0, 0, 255));
    TextOutA(canvas.Dc(), 2, 2, "a\xF0\x9F\x8D\x8E", -1);  // a, then a red apple
    // The letter is blue on white, so each of its pixels has as much red as green;
    // the apple's own colours have not.
    int coloured = 0;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const COLORREF c = canvas.At(x, y);
            coloured += GetRValue(c) != GetGValue(c);
        }
    EXPECT_GT(coloured, 10);
    EXPECT_GT(canvas.CountOf(RGB(0, 0, 255)), 0) << "the letter in the text colour";
    SelectObject(canvas.Dc(), old);
    DeleteObject(font);
}

}  // namespace
