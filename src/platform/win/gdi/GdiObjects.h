// The layer's view of pens, brushes, fonts, bitmaps and regions behind their
// shared handle space.
#pragma once

#include <memory>
#include <vector>

#include "platform/win/Gdi.h"
#include "platform/win/gdi/Region.h"

namespace win::gdi {

class FontFace;

enum class ObjectKind { Pen, Brush, Font, Bitmap, Region };

struct BitmapData {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;  // 0x00RRGGBB, stride == width
};

struct GdiObject {
    explicit GdiObject(ObjectKind k) : kind(k) {}
    ObjectKind kind;
    bool stock = false;  // shared: DeleteObject leaves it alone

    // Pen
    int penStyle = PS_SOLID;
    int penWidth = 1;
    // Pen and solid brush
    COLORREF color = 0;
    // Brush
    bool nullBrush = false;
    std::shared_ptr<const BitmapData> pattern;  // a copy, as Windows takes one
    // Font
    LOGFONTA logFont;
    FontFace* face = nullptr;  // resolved on first use; owned by the font cache
    // Bitmap
    BitmapData bitmap;
    // Region (in the coordinates it was made in)
    Region region;
};

HGDIOBJ AddObject(std::shared_ptr<GdiObject> object);
// The object behind a live handle, or null for a stale or foreign one.
std::shared_ptr<GdiObject> FindObject(HGDIOBJ handle);
GdiObject* FindObjectOf(HGDIOBJ handle, ObjectKind kind);

// The font's face, resolved through the font cache on first use.
FontFace& FaceOf(GdiObject& font);

inline DWORD PixelFromColor(COLORREF c) {
    return (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c);
}
inline COLORREF ColorFromPixel(DWORD p) { return RGB(BYTE(p >> 16), BYTE(p >> 8), BYTE(p)); }

}  // namespace win::gdi
