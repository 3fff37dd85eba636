// A device context: where drawing goes, how logical coordinates map to
// device pixels, what may be drawn on, and the selected objects.
#pragma once

#include <memory>
#include <vector>

#include "platform/win/gdi/DeviceContextTarget.h"
#include "platform/win/gdi/GdiObjects.h"

namespace win::gdi {

// What SaveDC keeps and RestoreDC brings back.
struct DcState {
    POINT origin{};
    bool hasClip = false;
    Region clip;  // device pixels
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    HGDIOBJ bitmap = nullptr;  // memory DCs only
    // The selected objects stay alive while selected, even when deleted.
    std::shared_ptr<GdiObject> penObject;
    std::shared_ptr<GdiObject> brushObject;
    std::shared_ptr<GdiObject> fontObject;
    std::shared_ptr<GdiObject> bitmapObject;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    POINT position{};
};

class DeviceContext {
public:
    bool memory = false;
    HWND owner = nullptr;
    PixelTarget windowTarget;  // window DCs
    Region visible;            // window DCs; a memory DC sees its whole bitmap
    DcState state;
    std::vector<DcState> saved;

    PixelTarget Target() const;
    // The device pixels drawing may change now: visible area and clip region.
    const Region& Clip();
    void InvalidateClip() { m_clipValid = false; }
    Region VisibleArea() const;

    void MarkDirty(const RECT& device);
    RECT Dirty() const { return m_dirty; }

    POINT ToDevice(int x, int y) const { return POINT{x + state.origin.x, y + state.origin.y}; }
    RECT ToDevice(const RECT& r) const {
        return RECT{r.left + state.origin.x, r.top + state.origin.y, r.right + state.origin.x,
                    r.bottom + state.origin.y};
    }

    GdiObject& Pen() const { return *state.penObject; }
    GdiObject& Brush() const { return *state.brushObject; }
    GdiObject& Font() const { return *state.fontObject; }

private:
    Region m_clip;
    bool m_clipValid = false;
    RECT m_dirty{};
};

DeviceContext* FindDC(HDC dc);

// ---- device-pixel painting, clipped to the DC's clip and marked dirty ----
// Calls span(row, x0, x1, y) for each clipped row piece of `device`.
template <class Span>
void ForEachSpan(DeviceContext& dc, const RECT& device, Span span) {
    PixelTarget t = dc.Target();
    if (!t.pixels) return;
    for (const RECT& c : dc.Clip().Rects()) {
        RECT r = IntersectRects(c, device);
        if (IsEmptyRect(r)) continue;
        dc.MarkDirty(r);
        for (int y = r.top; y < r.bottom; ++y)
            span(t.pixels + static_cast<std::ptrdiff_t>(y) * t.stride, static_cast<int>(r.left),
                 static_cast<int>(r.right), y);
    }
}

void FillDevice(DeviceContext& dc, const RECT& device, DWORD pixel);
void XorDevice(DeviceContext& dc, const RECT& device, DWORD mask);
void FillDeviceWithBrush(DeviceContext& dc, const RECT& device, const GdiObject& brush);
void PlotDevice(DeviceContext& dc, int x, int y, DWORD pixel);
// Blends `color` over the pixel with coverage 0..255.
inline DWORD Blend(DWORD dst, DWORD color, unsigned coverage) {
    if (coverage >= 255) return color;
    unsigned inv = 255 - coverage;
    unsigned r = (((color >> 16) & 0xFF) * coverage + ((dst >> 16) & 0xFF) * inv + 127) / 255;
    unsigned g = (((color >> 8) & 0xFF) * coverage + ((dst >> 8) & 0xFF) * inv + 127) / 255;
    unsigned b = ((color & 0xFF) * coverage + (dst & 0xFF) * inv + 127) / 255;
    return (r << 16) | (g << 8) | b;
}

}  // namespace win::gdi
