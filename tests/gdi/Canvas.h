// A small memory DC over a bitmap, filled with one colour, for pixel tests.
#pragma once

#include <algorithm>

#include "platform/win/Gdi.h"
#include "platform/win/gdi/DeviceContextTarget.h"

namespace gdi_test {

// Owns its DC and bitmap, hence no copying: two owners would delete the same handles twice.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255)) : m_width(width), m_height(height) {
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateCompatibleBitmap(m_dc, width, height);
        // The previous bitmap is kept so the destructor can put it back; GDI does not delete a
        // bitmap that is still selected into a DC.
        m_old = SelectObject(m_dc, m_bitmap);
        HBRUSH brush = CreateSolidBrush(fill);
        RECT all{0, 0, width, height};
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }
    ~Canvas() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Dc() const { return m_dc; }
    HBITMAP Bitmap() const { return m_bitmap; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // The pixel as a COLORREF, read from the bitmap itself (not through the clip).
    COLORREF At(int x, int y) const {
        // Rows follow each other without padding, so the stride is the width. Pixels are
        // 0x00RRGGBB while a COLORREF has red in its low byte: 0xFF0000 comes back as RGB(255, 0,
        // 0).
        DWORD p = GetBitmapPixels(m_bitmap, nullptr, nullptr)[y * m_width + x];
        return RGB(BYTE(p >> 16), BYTE(p >> 8), BYTE(p));
    }

    // The bounding box of every pixel that differs from `background`.
    RECT InkBounds(COLORREF background) const {
        // Starts inside out, so the first differing pixel sets all four sides. Right and bottom
        // are exclusive: a lone pixel at (3,4) gives {3, 4, 4, 5}.
        RECT box{m_width, m_height, 0, 0};
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (At(x, y) != background) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        // With no differing pixel right is still 0, and the inverted box becomes an empty one.
        return box.right > box.left ? box : RECT{};
    }

    int CountOf(COLORREF color) const {
        int n = 0;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) n += At(x, y) == color;
        return n;
    }

private:
    int m_width;
    int m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

}  // namespace gdi_test
