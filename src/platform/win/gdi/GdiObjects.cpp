/*
 * Creates pens, brushes, fonts and bitmaps as GdiObject records and hands them out as handles from
 * one shared table. The Make functions build a record, AddObject registers it, and FindObject or
 * FindObjectOf leads from a handle back to the record. Stock objects and system colour brushes are
 * made on first request, cached in static arrays and flagged as stock so that DeleteObject leaves
 * them in place. The table holds a shared reference to each record, so deleting a handle frees the
 * record only when nobody else still holds it.
 */
#include "platform/win/gdi/GdiObjects.h"

#include <array>
#include <cstring>

#include "platform/win/gdi/HandleTable.h"

namespace win::gdi {
namespace {

constexpr std::uint8_t kGdiObjectTag = 0x47;

// Built on first use, so it is ready even for a call made while other statics are being
// initialised.
HandleTable<GdiObject>& Objects() {
    static HandleTable<GdiObject> table(kGdiObjectTag);
    return table;
}

std::uintptr_t Raw(HGDIOBJ h) { return reinterpret_cast<std::uintptr_t>(h); }

// The flag is set before the handle exists, so a shared object is never reachable while it could
// still be deleted.
HGDIOBJ AddStock(std::shared_ptr<GdiObject> object) {
    object->stock = true;
    return AddObject(std::move(object));
}

// The mask drops the top byte of the COLORREF and keeps just the three colour channels.
std::shared_ptr<GdiObject> MakeBrush(COLORREF color) {
    auto brush = std::make_shared<GdiObject>(ObjectKind::Brush);
    brush->color = color & 0xFFFFFF;
    return brush;
}

std::shared_ptr<GdiObject> MakePen(int style, int width, COLORREF color) {
    auto pen = std::make_shared<GdiObject>(ObjectKind::Pen);
    pen->penStyle = style;
    // A width of 0 or less becomes a one-pixel pen.
    pen->penWidth = width < 1 ? 1 : width;
    pen->color = color & 0xFFFFFF;
    return pen;
}

std::shared_ptr<GdiObject> MakeStockFont() {
    auto font = std::make_shared<GdiObject>(ObjectKind::Font);
    font->logFont.lfHeight = PointsToPixelHeight(8);
    font->logFont.lfWeight = FW_NORMAL;
    // This is one of the dialog names that the font cache maps to fontconfig's sans-serif.
    std::strcpy(font->logFont.lfFaceName, "MS Shell Dlg");
    return font;
}

// Returns null for an index with no object here, which GetStockObject passes on without caching.
// The null brush and null pen are real objects marked as drawing nothing, so they have valid
// handles.
std::shared_ptr<GdiObject> MakeStock(int index) {
    switch (index) {
    case WHITE_BRUSH:
        return MakeBrush(RGB(255, 255, 255));
    case LTGRAY_BRUSH:
        return MakeBrush(RGB(192, 192, 192));
    case GRAY_BRUSH:
        return MakeBrush(RGB(128, 128, 128));
    case DKGRAY_BRUSH:
        return MakeBrush(RGB(64, 64, 64));
    case BLACK_BRUSH:
        return MakeBrush(RGB(0, 0, 0));
    case NULL_BRUSH: {
        auto brush = MakeBrush(0);
        brush->nullBrush = true;
        return brush;
    }
    case WHITE_PEN:
        return MakePen(PS_SOLID, 1, RGB(255, 255, 255));
    case BLACK_PEN:
        return MakePen(PS_SOLID, 1, RGB(0, 0, 0));
    case NULL_PEN:
        return MakePen(PS_NULL, 1, 0);
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT:
        return MakeStockFont();
    default:
        return nullptr;
    }
}

// The classic "Windows Standard" grey scheme.
constexpr std::array<COLORREF, 31> kSystemColors = {
    RGB(192, 192, 192),  // SCROLLBAR
    RGB(0, 128, 128),    // BACKGROUND
    RGB(0, 0, 128),      // ACTIVECAPTION
    RGB(128, 128, 128),  // INACTIVECAPTION
    RGB(192, 192, 192),  // MENU
    RGB(255, 255, 255),  // WINDOW
    RGB(0, 0, 0),        // WINDOWFRAME
    RGB(0, 0, 0),        // MENUTEXT
    RGB(0, 0, 0),        // WINDOWTEXT
    RGB(255, 255, 255),  // CAPTIONTEXT
    RGB(192, 192, 192),  // ACTIVEBORDER
    RGB(192, 192, 192),  // INACTIVEBORDER
    RGB(128, 128, 128),  // APPWORKSPACE
    RGB(0, 0, 128),      // HIGHLIGHT
    RGB(255, 255, 255),  // HIGHLIGHTTEXT
    RGB(192, 192, 192),  // BTNFACE
    RGB(128, 128, 128),  // BTNSHADOW
    RGB(128, 128, 128),  // GRAYTEXT
    RGB(0, 0, 0),        // BTNTEXT
    RGB(192, 192, 192),  // INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // BTNHIGHLIGHT
    RGB(0, 0, 0),        // 3DDKSHADOW
    RGB(223, 223, 223),  // 3DLIGHT
    RGB(0, 0, 0),        // INFOTEXT
    RGB(255, 255, 225),  // INFOBK
    RGB(180, 180, 180),  // (unused slot)
    RGB(0, 0, 255),      // HOTLIGHT
    RGB(16, 132, 208),   // GRADIENTACTIVECAPTION
    RGB(181, 181, 181),  // GRADIENTINACTIVECAPTION
    RGB(0, 0, 128),      // MENUHILIGHT
    RGB(192, 192, 192),  // MENUBAR
};

}  // namespace

HGDIOBJ AddObject(std::shared_ptr<GdiObject> object) {
    return reinterpret_cast<HGDIOBJ>(Objects().Add(std::move(object)));
}

// Returns a shared reference, so the object outlives a DeleteObject made while the caller holds
// it.
std::shared_ptr<GdiObject> FindObject(HGDIOBJ handle) {
    const std::shared_ptr<GdiObject>* p = Objects().Find(Raw(handle));
    return p ? *p : nullptr;
}

// Gives null for a live handle of another kind as well as for a dead one. The pointer does not own
// the object, so it must not be kept past a deletion.
GdiObject* FindObjectOf(HGDIOBJ handle, ObjectKind kind) {
    GdiObject* object = Objects().get(Raw(handle));
    return object && object->kind == kind ? object : nullptr;
}

}  // namespace win::gdi

using namespace win::gdi;

COLORREF GetSysColor(int index) {
    // Index 15, for instance, gives the button face grey, 192 in each channel. An index outside
    // the table gives 0, which reads the same as black.
    if (index < 0 || index >= static_cast<int>(kSystemColors.size())) return 0;
    return kSystemColors[static_cast<std::size_t>(index)];
}

HBRUSH GetSysColorBrush(int index) {
    static std::array<HBRUSH, kSystemColors.size()> brushes{};
    if (index < 0 || index >= static_cast<int>(kSystemColors.size())) return nullptr;
    HBRUSH& brush = brushes[static_cast<std::size_t>(index)];
    // The brush is made once per index and the handle is then repeated. That works because
    // DeleteObject does not remove stock objects, so the cached handle cannot go stale through it.
    if (!brush) brush = AddStock(MakeBrush(GetSysColor(index)));
    return brush;
}

HGDIOBJ GetStockObject(int index) {
    // Indexed by the stock number itself, with DEFAULT_GUI_FONT as the highest accepted. Numbers
    // in range that MakeStock does not know stay null.
    static std::array<HGDIOBJ, DEFAULT_GUI_FONT + 1> stock{};
    if (index < 0 || index >= static_cast<int>(stock.size())) return nullptr;
    HGDIOBJ& object = stock[static_cast<std::size_t>(index)];
    if (!object) {
        std::shared_ptr<GdiObject> made = MakeStock(index);
        if (!made) return nullptr;
        object = AddStock(std::move(made));
    }
    return object;
}

HPEN CreatePen(int style, int width, COLORREF color) { return AddObject(MakePen(style, width, color)); }

HBRUSH CreateSolidBrush(COLORREF color) { return AddObject(MakeBrush(color)); }

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    GdiObject* source = FindObjectOf(bitmap, ObjectKind::Bitmap);
    if (!source) return nullptr;
    auto brush = MakeBrush(0);
    // The pixels are copied in full, so later drawing into the source bitmap, or deleting it, does
    // not change the brush.
    brush->pattern = std::make_shared<BitmapData>(source->bitmap);
    return AddObject(std::move(brush));
}

BOOL DeleteObject(HGDIOBJ object) {
    GdiObject* found = Objects().get(Raw(object));
    if (!found) return FALSE;
    // Reports success although nothing is removed, so callers may delete every brush or pen they
    // were given without telling shared ones apart.
    if (found->stock) return TRUE;
    // A DC that still has it selected keeps it alive until it is deselected.
    Objects().Remove(Raw(object));
    return TRUE;
}

HBITMAP CreateBitmap32(int width, int height, const DWORD* pixelsOrNull) {
    if (width <= 0 || height <= 0) return nullptr;
    auto bitmap = std::make_shared<GdiObject>(ObjectKind::Bitmap);
    bitmap->bitmap.width = width;
    bitmap->bitmap.height = height;
    // Widened before multiplying, because 50000 x 50000 would overflow an int. The caller's array
    // must hold this many pixels.
    std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (pixelsOrNull) {
        bitmap->bitmap.pixels.assign(pixelsOrNull, pixelsOrNull + count);
        // Clears the top byte to keep the 0x00RRGGBB form that BitmapData promises; alpha in the
        // input is lost.
        for (DWORD& p : bitmap->bitmap.pixels) p &= 0xFFFFFF;
    } else {
        bitmap->bitmap.pixels.assign(count, 0);
    }
    return AddObject(std::move(bitmap));
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    // As Windows does, an empty size still gives a (1 x 1) bitmap.
    return CreateBitmap32(width > 0 ? width : 1, height > 0 ? height : 1, nullptr);
}

// Gives direct access to the stored pixels, row after row with no padding. The pointer is good
// only while the bitmap exists.
DWORD* GetBitmapPixels(HBITMAP bitmap, int* width, int* height) {
    GdiObject* found = FindObjectOf(bitmap, ObjectKind::Bitmap);
    if (!found) return nullptr;
    if (width) *width = found->bitmap.width;
    if (height) *height = found->bitmap.height;
    return found->bitmap.pixels.data();
}

// With no buffer, it returns the size needed. A bitmap needs room for the whole BITMAP or nothing
// is written, while a font is cut to the size given. Pens, brushes and regions give 0.
int GetObjectA(HGDIOBJ object, int size, LPVOID out) {
    // The temporary reference ends with this statement; the table's own reference keeps the object
    // alive for the rest of the call.
    GdiObject* found = FindObject(object).get();
    if (!found) return 0;
    if (found->kind == ObjectKind::Bitmap) {
        if (!out) return sizeof(BITMAP);
        if (size < static_cast<int>(sizeof(BITMAP))) return 0;
        BITMAP info;
        info.bmWidth = found->bitmap.width;
        info.bmHeight = found->bitmap.height;
        info.bmWidthBytes = found->bitmap.width * 4;
        // Points at the live pixels, not a copy, so it is valid only until the bitmap goes.
        info.bmBits = found->bitmap.pixels.data();
        std::memcpy(out, &info, sizeof info);
        return sizeof(BITMAP);
    }
    if (found->kind == ObjectKind::Font) {
        if (!out) return sizeof(LOGFONTA);
        int n = size < static_cast<int>(sizeof(LOGFONTA)) ? size : static_cast<int>(sizeof(LOGFONTA));
        if (n <= 0) return 0;
        std::memcpy(out, &found->logFont, static_cast<std::size_t>(n));
        return n;
    }
    return 0;
}
