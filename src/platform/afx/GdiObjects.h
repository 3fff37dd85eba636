// Wrappers of GDI objects: each owns its handle (DeleteObject on
// destruction) unless it is a temporary wrapper made by FromHandle.
#pragma once

#include "platform/afx/Geometry.h"
#include "platform/win/Gdi.h"

class CDC;

using LOGFONT = LOGFONTA;

// Owns at most one handle; null means it holds none. Owned handles should come in through Attach
// and leave through Detach, so that the permanent map behind FromHandle stays in step with
// m_hObject.
class CGdiObject {
public:
    CGdiObject() = default;
    // Being virtual, it also makes the class polymorphic, which the dynamic_cast behind FromHandle
    // requires.
    virtual ~CGdiObject();
    // A copy would leave two objects deleting the same handle.
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    BOOL Attach(HGDIOBJ h);
    // Passes ownership to the caller, who must then delete the handle.
    HGDIOBJ Detach();
    BOOL DeleteObject();
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }
    int GetObject(int size, LPVOID out) const;

    HGDIOBJ m_hObject = nullptr;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    // A constructor cannot return the result, so test m_hObject for null to learn whether the pen
    // was created.
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    static CPen* FromHandle(HPEN h);
    BOOL CreatePen(int style, int width, COLORREF color);
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // Explicit, so that a plain colour number is not silently turned into a brush.
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    static CBrush* FromHandle(HBRUSH h);
    BOOL CreateSolidBrush(COLORREF color);
};

class CFont : public CGdiObject {
public:
    static CFont* FromHandle(HFONT h);
    BOOL CreateFontIndirect(const LOGFONTA* lf);
    int GetLogFont(LOGFONTA* lf) const;
};

class CBitmap : public CGdiObject {
public:
    static CBitmap* FromHandle(HBITMAP h);
    // From the program's resources (AfxGetResourceHandle()).
    BOOL LoadBitmap(UINT id);
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    BOOL CreateBitmap32(int width, int height, const DWORD* pixels = nullptr);
    int GetBitmap(BITMAP* out) const;
};

class CRgn : public CGdiObject {
public:
    BOOL CreateRectRgn(int left, int top, int right, int bottom);
};
