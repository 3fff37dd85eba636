// Fonts and single-line text: TextOut, extents and metrics.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/win/gdi/TextRenderer.h"

namespace win::gdi {

// Looks the face up on first use and keeps the pointer in the font object. The face must therefore
// outlive the font, and a later change to logFont would not choose another face.
FontFace& FaceOf(GdiObject& font) {
    if (!font.face) font.face = &FaceForLogFont(font.logFont);
    return *font.face;
}

}  // namespace win::gdi

using namespace win;
using namespace win::gdi;

namespace {

// A negative length means that the text ends at its null byte. Lengths count UTF-8 bytes, not
// characters.
std::size_t TextLength(LPCSTR text, int length) {
    if (!text) return 0;
    return length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
}

}  // namespace

// The result is negative because Windows reads a negative lfHeight as the character height without
// internal leading. At 96 dots per inch 9 points give -12, and 8 points give 10.67, rounded to
// -11.
int PointsToPixelHeight(int points) { return -static_cast<int>(std::lround(points * 96.0 / 72.0)); }

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
    if (!lf) return nullptr;
    auto font = std::make_shared<GdiObject>(ObjectKind::Font);
    font->logFont = *lf;
    // A name that fills the whole array would have no end, so the last byte is forced to null.
    font->logFont.lfFaceName[sizeof font->logFont.lfFaceName - 1] = '\0';
    return AddObject(std::move(font));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR face) {
    LOGFONTA lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // The flags are compared with zero before narrowing; a plain cast to a byte would turn 0x100
    // into 0.
    lf.lfItalic = static_cast<BYTE>(italic != 0);
    lf.lfUnderline = static_cast<BYTE>(underline != 0);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // At most one byte less than the array is copied, and CreateFontIndirectA then sets the last
    // one.
    if (face) std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    return CreateFontIndirectA(&lf);
}

BOOL TextOutA(HDC handle, int x, int y, LPCSTR text, int length) {
    DeviceContext* dc = FindDC(handle);
    // Null text is accepted only with length 0, and is then treated as an empty line.
    if (!dc || (!text && length != 0)) return FALSE;
    std::u32string line = DecodeUtf8(text ? text : "", TextLength(text, length));
    FontFace& face = FaceOfDC(*dc);
    POINT p = dc->ToDevice(x, y);
    // The background has to be filled before the glyphs, which are blended over whatever is there.
    // It spans the measured width and the full line height, with y as the top of the line, not the
    // baseline.
    if (dc->state.bkMode == OPAQUE) {
        int width = MeasureLine(face, line);
        FillDevice(*dc, RECT{p.x, p.y, p.x + width, p.y + face.Height()}, PixelFromColor(dc->state.bkColor));
    }
    DrawLineDevice(*dc, face, p.x, p.y, line, StyleOfDC(*dc));
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC handle, LPCSTR text, int length, LPSIZE size) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || !size || (!text && length != 0)) return FALSE;
    // Measures with the font now selected in the DC, so the caller must select the font first.
    FontFace& face = FaceOfDC(*dc);
    std::u32string line = DecodeUtf8(text ? text : "", TextLength(text, length));
    *size = SIZE{MeasureLine(face, line), face.Height()};
    return TRUE;
}

BOOL GetTextMetricsA(HDC handle, TEXTMETRICA* tm) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || !tm) return FALSE;
    FontFace& face = FaceOfDC(*dc);
    tm->tmHeight = face.Height();
    tm->tmAscent = face.ascent;
    tm->tmDescent = face.descent;
    // The leading is the part of the line height beyond the em size, 3 for height 16 and em 13,
    // and is held at 0 for faces whose em is larger than the line.
    tm->tmInternalLeading = std::max(0, face.Height() - face.emPixels);
    tm->tmExternalLeading = 0;
    tm->tmAveCharWidth = face.aveCharWidth;
    tm->tmMaxCharWidth = face.maxCharWidth;
    tm->tmWeight = face.weight;
    return TRUE;
}

SIZE GetDialogBaseUnitsForFont(HFONT font) {
    GdiObject* object = FindObjectOf(font, ObjectKind::Font);
    // An unknown handle falls back to the default GUI font, so the caller still gets usable units.
    if (!object) object = FindObjectOf(GetStockObject(DEFAULT_GUI_FONT), ObjectKind::Font);
    FontFace& face = FaceOf(*object);
    static constexpr char32_t kLetters[] = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // The string holds 52 letters, so dividing by 26 gives twice the average width. A total of 338
    // gives 13, and (13 + 1) / 2 makes 7.
    int width = MeasureLine(face, kLetters);
    // As Windows computes a dialog's base units: the average over 26, halved
    // with rounding.
    return SIZE{(width / 26 + 1) / 2, face.Height()};
}
