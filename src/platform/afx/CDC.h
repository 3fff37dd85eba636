// Device contexts: CDC over an HDC (deleted with the object, as the framework
// does, unless detached), and the two that borrow a window's DC for a scope.
#pragma once

#include "platform/afx/CString.h"
#include "platform/afx/GdiObjects.h"
#include "platform/afx/Geometry.h"
#include "platform/win/Window.h"

class CWnd;

class CDC {
public:
    CDC() = default;
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    static CDC* FromHandle(HDC h);
    BOOL Attach(HDC h);
    HDC Detach();
    HDC GetSafeHdc() const { return m_hDC; }

    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();

    // Each returns the object selected before, as a wrapper of the same kind
    // (the owning object when there is one, else a temporary).
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    CPen* GetCurrentPen() const;

    int SetBkMode(int mode);
    COLORREF SetBkColor(COLORREF color);
    COLORREF SetTextColor(COLORREF color);

    // ---- text
    CSize GetTextExtent(const CString& text) const;
    CSize GetTextExtent(const char* text, int length) const;
    BOOL TextOut(int x, int y, const char* text, int length);
    int DrawText(const CString& text, LPRECT rect, UINT format);
    int DrawText(const char* text, int length, LPRECT rect, UINT format);

    // ---- shapes
    void FillRect(LPCRECT rect, CBrush* brush);
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FrameRect(LPCRECT rect, CBrush* brush);
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    void DrawFocusRect(LPCRECT rect);
    BOOL Polyline(const POINT* points, int count);
    COLORREF GetPixel(int x, int y) const;

    // ---- blocks and icons
    BOOL BitBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, DWORD rop);
    BOOL DrawIcon(int x, int y, HICON icon);
    // DST_ICON is implied; flags add DSS_xxx.
    BOOL DrawState(CPoint pt, CSize size, HICON icon, UINT flags, HBRUSH brush = nullptr);

    // ---- clipping (logical coordinates)
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int SelectClipRgn(CRgn* region);  // nullptr: back to the whole visible area

    HDC m_hDC = nullptr;
};

// BeginPaint and EndPaint for the scope of the object, as WM_PAINT needs.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd = nullptr;
};

// The client area's DC (GetDC / ReleaseDC).
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd = nullptr;
};
