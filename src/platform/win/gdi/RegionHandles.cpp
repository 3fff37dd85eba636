// Region handles and the clipping functions of a DC.
#include <algorithm>

#include "platform/win/gdi/DeviceContext.h"

namespace win::gdi {
namespace {

int RegionType(const Region& r) {
    if (r.empty()) return NULLREGION;
    RECT b = r.Bounds();
    // A region equal to its own bounding box is one rectangle; an L shape differs from its box and
    // is complex.
    return r == Region(b) ? SIMPLEREGION : COMPLEXREGION;
}

// The pointer leads into the object itself, so writing through it changes the region behind the
// handle.
Region* RegionOf(HRGN handle) {
    GdiObject* object = FindObjectOf(handle, ObjectKind::Region);
    return object ? &object->region : nullptr;
}

// Makes the DC's own clip region explicit so that it can be narrowed.
Region& OwnClip(DeviceContext& dc) {
    if (!dc.state.hasClip) {
        dc.state.clip = dc.VisibleArea();
        dc.state.hasClip = true;
    }
    // This runs before the caller alters the returned region, so callers ask for dc->Clip() only
    // after their change.
    dc.InvalidateClip();
    return dc.state.clip;
}

// Accepts corners in either order: (10, 10, 0, 0) gives {0, 0, 10, 10}.
RECT Normalized(int left, int top, int right, int bottom) {
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

}  // namespace

HRGN CreateRegionHandle(const Region& value) {
    auto object = std::make_shared<GdiObject>(ObjectKind::Region);
    object->region = value;
    return AddObject(std::move(object));
}

}  // namespace win::gdi

using namespace win;
using namespace win::gdi;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return CreateRegionHandle(Region(Normalized(left, top, right, bottom)));
}

// The destination must already be a live region handle; its old contents are replaced.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
    Region* out = RegionOf(dest);
    Region* first = RegionOf(a);
    if (!out || !first) return ERROR;
    // Handled before b is looked up, since a copy does not use it.
    if (mode == RGN_COPY) {
        *out = *first;
        return RegionType(*out);
    }
    Region* second = RegionOf(b);
    if (!second) return ERROR;
    // Worked out in a copy because dest may be the same handle as a or b, and so that an unknown
    // mode leaves dest unchanged.
    Region result = *first;
    switch (mode) {
    case RGN_AND:
        result.Intersect(*second);
        break;
    case RGN_OR:
        result.Unite(*second);
        break;
    case RGN_DIFF:
        result.Subtract(*second);
        break;
    case RGN_XOR: {
        // What only b covers is taken first, then joined to what only a covers. In one dimension,
        // 0 to 10 and 5 to 15 give 0 to 5 and 10 to 15.
        Region onlySecond = *second;
        onlySecond.Subtract(*first);
        result.Subtract(*second);
        result.Unite(onlySecond);
        break;
    }
    default:
        return ERROR;
    }
    *out = std::move(result);
    return RegionType(*out);
}

int GetRgnBox(HRGN region, LPRECT rect) {
    Region* r = RegionOf(region);
    if (!r || !rect) return ERROR;
    *rect = r->Bounds();
    return RegionType(*r);
}

BOOL PtInRegion(HRGN region, int x, int y) {
    Region* r = RegionOf(region);
    return r && r->Contains(x, y) ? TRUE : FALSE;
}

int SelectClipRgn(HDC handle, HRGN region) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return ERROR;
    // A null region removes the DC's own clip; the result then describes what dc->Clip() still
    // allows.
    if (!region) {
        dc->state.hasClip = false;
        dc->state.clip.Clear();
        dc->InvalidateClip();
        return RegionType(dc->Clip());
    }
    Region* r = RegionOf(region);
    if (!r) return ERROR;
    // The DC keeps its own copy: the caller may delete the region at once.
    dc->state.clip = *r;
    // Regions arrive relative to the DC's origin while the clip is kept in device coordinates:
    // with origin (5, 5), {0, 0, 10, 10} is stored as {5, 5, 15, 15}.
    dc->state.clip.Offset(dc->state.origin.x, dc->state.origin.y);
    dc->state.hasClip = true;
    dc->InvalidateClip();
    return RegionType(dc->Clip());
}

int ExcludeClipRect(HDC handle, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return ERROR;
    // The first narrowing starts from the visible area, and later ones build on what is left.
    OwnClip(*dc).Subtract(dc->ToDevice(Normalized(left, top, right, bottom)));
    return RegionType(dc->Clip());
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return ERROR;
    OwnClip(*dc).Intersect(dc->ToDevice(Normalized(left, top, right, bottom)));
    return RegionType(dc->Clip());
}

int GetClipBox(HDC handle, LPRECT rect) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || !rect) return ERROR;
    const Region& clip = dc->Clip();
    RECT b = clip.Bounds();
    // An empty clip reports all zeros; subtracting the origin would give a shifted empty rectangle
    // instead.
    if (clip.empty()) {
        *rect = RECT{};
    } else {
        *rect = RECT{b.left - dc->state.origin.x, b.top - dc->state.origin.y, b.right - dc->state.origin.x,
                     b.bottom - dc->state.origin.y};
    }
    return RegionType(clip);
}

BOOL PtVisible(HDC handle, int x, int y) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return FALSE;
    // The clip is in device coordinates, so the point has to be converted before the test.
    POINT p = dc->ToDevice(x, y);
    return dc->Clip().Contains(p.x, p.y) ? TRUE : FALSE;
}
