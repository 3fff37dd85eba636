// Icons and cursors: images with alpha, their own handle table, drawing with
// alpha blending and the embossed rendering of a disabled item.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/HandleTable.h"

using namespace win;
using namespace win::gdi;

namespace {

// Each entry of `images` points into the matching vector in `pixels`, so the pixels must not be
// resized once the pointers are set, and a copied IconData would still point into the original.
struct IconData {
    std::vector<std::vector<DWORD>> pixels;
    std::vector<IconImage> images;  // pointing into `pixels`
    bool cursor = false;
    POINT hotSpot{};
};

constexpr std::uint8_t kIconTag = 0x49;

HandleTable<IconData>& Icons() {
    static HandleTable<IconData> table(kIconTag);
    return table;
}

IconData* FindIcon(HICON icon) { return Icons().get(reinterpret_cast<std::uintptr_t>(icon)); }

// Distance is the width difference plus the height difference. With 16 x 16 and 32 x 32 images and
// 24 x 24 wanted, both score 16 and the 32 wins. Null comes back only for an icon with no images.
const IconImage* Nearest(const IconData& icon, int width, int height) {
    const IconImage* best = nullptr;
    int bestDistance = 0;
    for (const IconImage& image : icon.images) {
        int distance = std::abs(image.width - width) + std::abs(image.height - height);
        // On a tie the larger image wins: shrinking looks better than growing.
        if (!best || distance < bestDistance || (distance == bestDistance && image.width > best->width)) {
            best = &image;
            bestDistance = distance;
        }
    }
    return best;
}

// Calls paint(deviceX, deviceY, argb) for each pixel of the image scaled to
// width x height at logical (x, y), inside the DC's clip and, when `extent`
// is given, inside that many pixels from (x, y).
template <class Paint>
void ForEachScaledPixel(DeviceContext& dc, const IconImage& image, int x, int y, int width, int height, Paint paint,
                        const SIZE* extent = nullptr) {
    // Only the position is converted; width and height are used as device pixels. Both must be
    // above zero, since the sampling below divides by them.
    POINT p = dc.ToDevice(x, y);
    RECT area{p.x, p.y, p.x + width, p.y + height};
    // The extent moves only the right and bottom edges, so it crops the picture without changing
    // its scale.
    if (extent) {
        area.right = std::min<LONG>(area.right, p.x + extent->cx);
        area.bottom = std::min<LONG>(area.bottom, p.y + extent->cy);
    }
    ForEachSpan(dc, area, [&](DWORD* row, int x0, int x1, int py) {
        // Nearest-pixel sampling measured from the image's own corner, so a clipped draw picks the
        // same source pixels as a full one. A 32-pixel image drawn 16 wide takes source column 10
        // for column 5. The product is widened so that it cannot overflow an int.
        int sy = static_cast<int>(static_cast<long long>(py - area.top) * image.height / height);
        const DWORD* src = image.argb + static_cast<std::ptrdiff_t>(sy) * image.width;
        for (int px = x0; px < x1; ++px) {
            int sx = static_cast<int>(static_cast<long long>(px - area.left) * image.width / width);
            paint(row[px], src[sx]);
        }
    });
}

void DrawImage(DeviceContext& dc, const IconImage& image, int x, int y, int width, int height,
               const SIZE* extent = nullptr) {
    ForEachScaledPixel(
        dc, image, x, y, width, height,
        [](DWORD& dst, DWORD argb) {
            // Fully transparent pixels leave the destination untouched.
            unsigned alpha = argb >> 24;
            if (alpha) dst = Blend(dst, argb & 0xFFFFFF, alpha);
        },
        extent);
}

void DrawImageShape(DeviceContext& dc, const IconImage& image, int x, int y, int width, int height, COLORREF color,
                    const SIZE* extent = nullptr) {
    DWORD pixel = PixelFromColor(color);
    ForEachScaledPixel(
        dc, image, x, y, width, height,
        [pixel](DWORD& dst, DWORD argb) {
            // Turns the image into a flat silhouette: alpha 128 and above paints the solid colour,
            // and 127 and below paints nothing, with no blending at the edges.
            if ((argb >> 24) >= 128) dst = pixel;
        },
        extent);
}

// As Windows does, DrawState shows an icon at its own size; the extent it is
// given only clips it.
BOOL DrawIconState(HDC handle, HICON icon, int x, int y, int cx, int cy, bool disabled) {
    DeviceContext* dc = FindDC(handle);
    IconData* data = FindIcon(icon);
    if (!dc || !data) return FALSE;
    SIZE natural;
    // The natural size is that of the image nearest 32 x 32, so the lookup below finds that size
    // again and the icon is drawn unscaled.
    GetIconSize(icon, &natural, nullptr);
    const IconImage* image = Nearest(*data, natural.cx, natural.cy);
    if (!image) return FALSE;
    const SIZE extent{cx > 0 ? cx : natural.cx, cy > 0 ? cy : natural.cy};
    if (!disabled) {
        DrawImage(*dc, *image, x, y, natural.cx, natural.cy, &extent);
        return TRUE;
    }
    // The light copy goes down first, one pixel right and down, and the dark copy then covers all
    // but its lower right edge. In the other order the highlight would overwrite the shadow.
    DrawImageShape(*dc, *image, x + 1, y + 1, natural.cx, natural.cy, GetSysColor(COLOR_3DHILIGHT), &extent);
    DrawImageShape(*dc, *image, x, y, natural.cx, natural.cy, GetSysColor(COLOR_3DSHADOW), &extent);
    return TRUE;
}

// DrawIcon and DrawIconEx: the icon scaled to cx x cy (0: its own size).
BOOL DrawIconScaled(HDC handle, HICON icon, int x, int y, int cx, int cy) {
    DeviceContext* dc = FindDC(handle);
    IconData* data = FindIcon(icon);
    if (!dc || !data) return FALSE;
    // If either size is missing, both are replaced, so the icon keeps its proportions.
    if (cx <= 0 || cy <= 0) {
        SIZE natural;
        GetIconSize(icon, &natural, nullptr);
        cx = natural.cx;
        cy = natural.cy;
    }
    const IconImage* image = Nearest(*data, cx, cy);
    if (!image) return FALSE;
    DrawImage(*dc, *image, x, y, cx, cy);
    return TRUE;
}

BOOL DrawTextState(HDC dc, const char* text, std::size_t length, int x, int y, int cx, int cy, bool prefixes,
                   bool disabled) {
    if (!FindDC(dc) || !text) return FALSE;
    // Without the prefix flag an ampersand is drawn as an ordinary character.
    UINT format = DT_LEFT | DT_TOP | DT_SINGLELINE | (prefixes ? 0 : DT_NOPREFIX);
    int size = static_cast<int>(length);
    // A missing width or height has the text measured first, and the measured size then replaces
    // both.
    if (cx <= 0 || cy <= 0) {
        RECT natural{0, 0, 0, 0};
        DrawTextA(dc, text, size, &natural, format | DT_CALCRECT);
        cx = natural.right;
        cy = natural.bottom;
    }
    // With an opaque background the second pass would paint over the light copy from the first.
    // The old mode and colour are put back at the end, so the caller's DC state is kept.
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColor = GetTextColor(dc);
    RECT r{x, y, x + cx, y + cy};
    if (disabled) {
        RECT shifted = r;
        OffsetRect(&shifted, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
        DrawTextA(dc, text, size, &shifted, format);
        // The draw after this block is shared: it uses the shadow colour here, and the DC's own
        // text colour when the item is enabled.
        SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
    }
    DrawTextA(dc, text, size, &r, format);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    return TRUE;
}

}  // namespace

// Copies the caller's pixels, so the arrays may be freed afterwards. One image with a bad size or
// no pixels rejects the whole icon, before any handle is made.
HICON CreateIconFromImages(const IconImage* images, int count, bool isCursor, int hotX, int hotY) {
    if (!images || count <= 0) return nullptr;
    auto icon = std::make_shared<IconData>();
    for (int i = 0; i < count; ++i) {
        const IconImage& in = images[i];
        if (in.width <= 0 || in.height <= 0 || !in.argb) return nullptr;
        icon->pixels.emplace_back(in.argb, in.argb + static_cast<std::ptrdiff_t>(in.width) * in.height);
    }
    // Runs once every image has been copied, so the stored pointers lead to the icon's own pixels
    // and not to the caller's.
    for (int i = 0; i < count; ++i)
        icon->images.push_back(
            IconImage{images[i].width, images[i].height, icon->pixels[static_cast<std::size_t>(i)].data()});
    icon->cursor = isCursor;
    icon->hotSpot = POINT{hotX, hotY};
    return reinterpret_cast<HICON>(Icons().Add(std::move(icon)));
}

// Returns FALSE for a handle already destroyed. Cursors live in the same table, so DestroyCursor
// comes through here too.
BOOL DestroyIcon(HICON icon) { return Icons().Remove(reinterpret_cast<std::uintptr_t>(icon)) ? TRUE : FALSE; }

BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

BOOL GetIconInfo(HICON icon, ICONINFO* info) {
    IconData* data = FindIcon(icon);
    if (!data || !info) return FALSE;
    const IconImage* image = Nearest(*data, 32, 32);
    if (!image) return FALSE;
    const std::size_t count = static_cast<std::size_t>(image->width) * image->height;
    std::vector<DWORD> colour(count), mask(count);
    for (std::size_t i = 0; i < count; ++i) {
        colour[i] = image->argb[i] & 0xFFFFFF;
        // The mask is black where the icon shows and white where the background does, with the cut
        // at alpha 128. The colour bitmap has its alpha removed, so the mask alone carries the
        // shape.
        mask[i] = (image->argb[i] >> 24) >= 128 ? 0x000000 : 0xFFFFFF;
    }
    info->fIcon = data->cursor ? FALSE : TRUE;
    // An icon reports its centre, so 32 x 32 gives (16, 16), whatever hot spot it was created
    // with.
    const POINT hot = data->cursor ? data->hotSpot : POINT{image->width / 2, image->height / 2};
    info->xHotspot = static_cast<DWORD>(hot.x);
    info->yHotspot = static_cast<DWORD>(hot.y);
    // Both bitmaps are new objects on each call, and the caller has to delete them.
    info->hbmColor = CreateBitmap32(image->width, image->height, colour.data());
    info->hbmMask = CreateBitmap32(image->width, image->height, mask.data());
    return TRUE;
}

// Scales to 32 x 32 whatever the icon's own size, unlike DrawStateA, which keeps that size.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconScaled(dc, icon, x, y, 32, 32); }

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH flicker, UINT) {
    // The background is filled before the icon is blended over it, and a dead icon handle leaves
    // the area unpainted.
    if (flicker && FindIcon(icon)) {
        SIZE natural;
        GetIconSize(icon, &natural, nullptr);
        RECT area{x, y, x + (width > 0 ? width : natural.cx), y + (height > 0 ? height : natural.cy)};
        FillRect(dc, &area, flicker);
    }
    return DrawIconScaled(dc, icon, x, y, width, height);
}

BOOL GetIconSize(HICON icon, SIZE* size, POINT* hotSpot) {
    IconData* data = FindIcon(icon);
    if (!data) return FALSE;
    // CreateIconFromImages refuses an empty list and is what fills the table, so there is always
    // an image to find.
    const IconImage* image = Nearest(*data, 32, 32);
    if (size) *size = SIZE{image->width, image->height};
    if (hotSpot) *hotSpot = data->hotSpot;
    return TRUE;
}

// The result belongs to the icon and is valid until the icon is destroyed. Its size may differ
// from the one asked for, so callers must read its width and height.
const IconImage* GetIconImage(HICON icon, int width, int height) {
    IconData* data = FindIcon(icon);
    return data ? Nearest(*data, width, height) : nullptr;
}

BOOL DrawStateA(HDC dc, HBRUSH, void*, LPARAM data, WPARAM wData, int x, int y, int cx, int cy, UINT flags) {
    bool disabled = flags & DSS_DISABLED;
    // The low four bits choose the kind of item, and that decides whether `data` is an icon handle
    // or a text pointer. The brush and the callback are ignored, and other kinds return FALSE.
    switch (flags & 0x000F) {
    case DST_ICON:
        return DrawIconState(dc, reinterpret_cast<HICON>(data), x, y, cx, cy, disabled);
    case DST_TEXT:
    case DST_PREFIXTEXT: {
        const char* text = reinterpret_cast<const char*>(data);
        if (!text) return FALSE;
        // A length of 0 means that the text ends at its terminator; otherwise exactly that many
        // bytes are used and no terminator is needed for the count.
        std::size_t length = wData ? static_cast<std::size_t>(wData) : std::strlen(text);
        return DrawTextState(dc, text, length, x, y, cx, cy, (flags & 0x000F) == DST_PREFIXTEXT, disabled);
    }
    default:
        return FALSE;
    }
}
