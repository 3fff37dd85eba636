/*
 * Keeps device contexts in a handle table and implements the GDI calls that create, select into,
 * save and restore them, plus the clipped pixel painting used for drawing. A handle is turned into
 * its context by FindDC, and painting then goes through Clip, which is cached, to the pixels of
 * Target, and records what changed with MarkDirty. Whatever alters the clip region or the selected
 * bitmap has to call InvalidateClip, or drawing goes on with the old bounds.
 */
#include "platform/win/gdi/DeviceContext.h"

#include <algorithm>

#include "platform/win/gdi/HandleTable.h"

namespace win::gdi {
namespace {

constexpr std::uint8_t kDcTag = 0x44;

HandleTable<DeviceContext>& Contexts() {
    static HandleTable<DeviceContext> table(kDcTag);
    return table;
}

HBITMAP DefaultBitmap() {
    // The 1 x 1 bitmap a new memory DC starts with, shared by all of them.
    static HBITMAP bitmap = [] {
        HBITMAP b = CreateBitmap32(1, 1, nullptr);
        FindObject(b)->stock = true;
        return b;
    }();
    return bitmap;
}

// Handle and object are set together: the handle is what SelectObject later returns, the shared
// pointer keeps the object alive while selected.
void SelectInto(HGDIOBJ& handle, std::shared_ptr<GdiObject>& object, HGDIOBJ newHandle) {
    handle = newHandle;
    object = FindObject(newHandle);
}

void InitDefaults(DeviceContext& dc) {
    SelectInto(dc.state.pen, dc.state.penObject, GetStockObject(BLACK_PEN));
    SelectInto(dc.state.brush, dc.state.brushObject, GetStockObject(WHITE_BRUSH));
    SelectInto(dc.state.font, dc.state.fontObject, GetStockObject(SYSTEM_FONT));
    // Only memory DCs get a bitmap, so the memory flag must be set before AddDC. Target
    // dereferences the bitmap object without a check and relies on this.
    if (dc.memory) SelectInto(dc.state.bitmap, dc.state.bitmapObject, DefaultBitmap());
}

HDC AddDC(std::shared_ptr<DeviceContext> dc) {
    InitDefaults(*dc);
    return reinterpret_cast<HDC>(Contexts().Add(std::move(dc)));
}

}  // namespace

// The result points into the selected bitmap's own pixels, so it should be fetched again after
// another bitmap is selected. Bitmap rows have no padding, hence the width as stride.
PixelTarget DeviceContext::Target() const {
    if (!memory) return windowTarget;
    BitmapData& b = state.bitmapObject->bitmap;
    return PixelTarget{b.pixels.data(), b.width, b.height, b.width};
}

Region DeviceContext::VisibleArea() const {
    PixelTarget t = Target();
    RECT bounds{0, 0, t.width, t.height};
    if (memory) return Region(bounds);
    Region v = visible;
    // Cutting the window's visible region to the buffer's size lets the painting code index pixels
    // without bounds checks of its own.
    v.Intersect(bounds);
    return v;
}

// Rebuilt only after InvalidateClip. The reference is to the cached region, which the next rebuild
// overwrites.
const Region& DeviceContext::Clip() {
    if (!m_clipValid) {
        m_clip = VisibleArea();
        if (state.hasClip) m_clip.Intersect(state.clip);
        m_clipValid = true;
    }
    return m_clip;
}

void DeviceContext::MarkDirty(const RECT& r) {
    if (IsEmptyRect(r)) return;
    // An empty rectangle stands for nothing changed yet. It is replaced rather than joined, or the
    // box would always reach to 0,0.
    if (IsEmptyRect(m_dirty)) {
        m_dirty = r;
        return;
    }
    // A single enclosing box is kept: {0,0,2,2} and {5,5,6,6} give {0,0,6,6}, pixels between them
    // included.
    m_dirty.left = std::min(m_dirty.left, r.left);
    m_dirty.top = std::min(m_dirty.top, r.top);
    m_dirty.right = std::max(m_dirty.right, r.right);
    m_dirty.bottom = std::max(m_dirty.bottom, r.bottom);
}

DeviceContext* FindDC(HDC dc) { return Contexts().get(reinterpret_cast<std::uintptr_t>(dc)); }

void FillDevice(DeviceContext& dc, const RECT& device, DWORD pixel) {
    ForEachSpan(dc, device, [&](DWORD* row, int x0, int x1, int) {
        for (int x = x0; x < x1; ++x) row[x] = pixel;
    });
}

void XorDevice(DeviceContext& dc, const RECT& device, DWORD mask) {
    ForEachSpan(dc, device, [&](DWORD* row, int x0, int x1, int) {
        for (int x = x0; x < x1; ++x) row[x] = (row[x] ^ mask) & 0xFFFFFF;
    });
}

void FillDeviceWithBrush(DeviceContext& dc, const RECT& device, const GdiObject& brush) {
    // A null brush, or an object of another kind, paints nothing and marks nothing dirty.
    if (brush.kind != ObjectKind::Brush || brush.nullBrush) return;
    if (!brush.pattern) {
        FillDevice(dc, device, PixelFromColor(brush.color));
        return;
    }
    // The pattern is tiled from the DC's origin, so a control's pattern does
    // not move with the part of it being repainted.
    const BitmapData& p = *brush.pattern;
    int ox = dc.state.origin.x;
    int oy = dc.state.origin.y;
    ForEachSpan(dc, device, [&](DWORD* row, int x0, int x1, int y) {
        // The remainder is negative left of or above the origin, so the size is added and taken
        // off again: with a height of 8, row -1 gives -1, then 7.
        int py = ((y - oy) % p.height + p.height) % p.height;
        const DWORD* src = p.pixels.data() + static_cast<std::ptrdiff_t>(py) * p.width;
        for (int x = x0; x < x1; ++x) row[x] = src[((x - ox) % p.width + p.width) % p.width];
    });
}

void PlotDevice(DeviceContext& dc, int x, int y, DWORD pixel) {
    // The clip lies within the target, so a point that passes is a valid index.
    if (!dc.Clip().Contains(x, y)) return;
    PixelTarget t = dc.Target();
    t.pixels[static_cast<std::ptrdiff_t>(y) * t.stride + x] = pixel;
    dc.MarkDirty(RECT{x, y, x + 1, y + 1});
}

// ---- the window system's side ----------------------------------------------

HDC CreateWindowDC(const PixelTarget& target, POINT origin, const Region& visible, HWND owner) {
    auto dc = std::make_shared<DeviceContext>();
    dc->windowTarget = target;
    dc->visible = visible;
    dc->owner = owner;
    dc->state.origin = origin;
    return AddDC(std::move(dc));
}

HWND OwnerOfDC(HDC handle) {
    DeviceContext* dc = FindDC(handle);
    return dc ? dc->owner : nullptr;
}

RECT DirtyBounds(HDC handle) {
    DeviceContext* dc = FindDC(handle);
    return dc ? dc->Dirty() : RECT{};
}

}  // namespace win::gdi

using namespace win::gdi;

// The argument is ignored: the new DC starts on the shared 1 x 1 bitmap, and drawing is confined
// to that until another bitmap is selected.
HDC CreateCompatibleDC(HDC) {
    auto dc = std::make_shared<DeviceContext>();
    dc->memory = true;
    return AddDC(std::move(dc));
}

BOOL DeleteDC(HDC dc) { return Contexts().Remove(reinterpret_cast<std::uintptr_t>(dc)) ? TRUE : FALSE; }

// Answers the handle that was selected before, so that the caller can put it back, or null on
// failure. Handle and object are exchanged together, and the old object is released by this DC
// unless a saved state still holds it.
HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
    DeviceContext* dc = FindDC(handle);
    std::shared_ptr<GdiObject> found = FindObject(object);
    if (!dc || !found) return nullptr;
    DcState& s = dc->state;
    HGDIOBJ previous = nullptr;
    switch (found->kind) {
    case ObjectKind::Pen:
        previous = s.pen;
        s.pen = object;
        s.penObject = std::move(found);
        return previous;
    case ObjectKind::Brush:
        previous = s.brush;
        s.brush = object;
        s.brushObject = std::move(found);
        return previous;
    case ObjectKind::Font:
        previous = s.font;
        s.font = object;
        s.fontObject = std::move(found);
        return previous;
    case ObjectKind::Bitmap:
        // A window DC draws to its window's buffer and can't take a bitmap.
        if (!dc->memory) return nullptr;
        previous = s.bitmap;
        s.bitmap = object;
        s.bitmapObject = std::move(found);
        // The clip was cut to the old bitmap's size.
        dc->InvalidateClip();
        return previous;
    case ObjectKind::Region:
        // As Windows does, selecting a region sets the clip and answers its kind.
        return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(SelectClipRgn(handle, object)));
    }
    return nullptr;
}

HGDIOBJ GetCurrentObject(HDC handle, UINT type) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return nullptr;
    switch (type) {
    case OBJ_PEN:
        return dc->state.pen;
    case OBJ_BRUSH:
        return dc->state.brush;
    case OBJ_FONT:
        return dc->state.font;
    case OBJ_BITMAP:
        return dc->state.bitmap;
    default:
        return nullptr;
    }
}

int SaveDC(HDC handle) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return 0;
    // The copy shares ownership of the selected objects, so they outlive a deletion until the
    // state is restored or dropped. The returned level counts from 1.
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int saved) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return FALSE;
    int depth = static_cast<int>(dc->saved.size());
    // As Windows does, a negative number counts back from the latest save.
    int level = saved < 0 ? depth + saved + 1 : saved;
    if (level < 1 || level > depth) return FALSE;
    dc->state = std::move(dc->saved[static_cast<std::size_t>(level - 1)]);
    // The restored level goes together with all later ones, so each save can be restored once.
    dc->saved.resize(static_cast<std::size_t>(level - 1));
    // The restored state may bring another clip region or bitmap.
    dc->InvalidateClip();
    return TRUE;
}

int SetBkMode(HDC handle, int mode) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int old = dc->state.bkMode;
    dc->state.bkMode = mode;
    return old;
}

COLORREF SetBkColor(HDC handle, COLORREF color) {
    DeviceContext* dc = FindDC(handle);
    // Can't be mistaken for a color, since stored colors are cut to 24 bits.
    if (!dc) return 0xFFFFFFFF;
    COLORREF old = dc->state.bkColor;
    dc->state.bkColor = color & 0xFFFFFF;
    return old;
}

COLORREF GetBkColor(HDC handle) {
    DeviceContext* dc = FindDC(handle);
    return dc ? dc->state.bkColor : 0xFFFFFFFF;
}

COLORREF SetTextColor(HDC handle, COLORREF color) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return 0xFFFFFFFF;
    COLORREF old = dc->state.textColor;
    dc->state.textColor = color & 0xFFFFFF;
    return old;
}

COLORREF GetTextColor(HDC handle) {
    DeviceContext* dc = FindDC(handle);
    return dc ? dc->state.textColor : 0xFFFFFFFF;
}

BOOL SetViewportOrgEx(HDC handle, int x, int y, LPPOINT old) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return FALSE;
    if (old) *old = dc->state.origin;
    // The cached clip stays valid, because clip regions are kept in device pixels and don't move
    // with the origin.
    dc->state.origin = POINT{x, y};
    return TRUE;
}
