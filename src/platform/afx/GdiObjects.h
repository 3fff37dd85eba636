// Wrappers of GDI objects: each owns its handle (DeleteObject on
// destruction) unless it is a temporary wrapper made by FromHandle.
#pragma once

#include "platform/afx/Geometry.h"
#include "platform/win/Gdi.h"

// Declares an owning base class for GDI handles and a typed subclass for each kind of object.
// Construction leaves a wrapper empty or creates the handle at once; the base class alone stores,
// releases and deletes it. The subclasses add no data, only creation calls, typed queries and a
// FromHandle that returns their own type.
class CDC;

using LOGFONT = LOGFONTA;
using LPLOGFONT = LOGFONTA*;
using TEXTMETRIC = TEXTMETRICA;
using LPTEXTMETRIC = TEXTMETRICA*;

class CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject();
    // Copying is barred because two wrappers of one handle would both delete it.
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    // The object that owns h, or a temporary wrapper (see HandleMaps.h).
    static CGdiObject* FromHandle(HGDIOBJ h);

    BOOL Attach(HGDIOBJ h);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    // Lends the handle without giving up ownership, as the conversion below does; it is null when
    // the object is empty.
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }
    int GetObject(int size, LPVOID out) const;
    BOOL CreateStockObject(int index);

    // Null means empty. Assigning it directly bypasses the permanent map, so owners should change
    // it through Attach and Detach.
    HGDIOBJ m_hObject = nullptr;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    // A constructor cannot return the result of CreatePen; test GetSafeHandle for null to detect
    // failure.
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    // Hides the base version so that callers get a CPen without a cast.
    static CPen* FromHandle(HPEN h);
    BOOL CreatePen(int style, int width, COLORREF color);
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // As with CPen, failure shows only as a null handle.
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    static CBrush* FromHandle(HBRUSH h);
    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreatePatternBrush(class CBitmap* bitmap);
    BOOL CreateSysColorBrush(int index);
};

class CFont : public CGdiObject {
public:
    static CFont* FromHandle(HFONT h);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, LPCSTR face);
    BOOL CreateFontIndirect(const LOGFONTA* lf);
    // Size in tenths of a point, at 96 dots per inch; the DC is not used.
    BOOL CreatePointFont(int pointSizeTenths, LPCSTR face, CDC* dc = nullptr);
    // Returns 0 when no font is held, in which case lf is not written.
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
    CSize GetBitmapDimension() const;
};

class CRgn : public CGdiObject {
public:
    static CRgn* FromHandle(HRGN h);
    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(LPCRECT rect);
    int CombineRgn(const CRgn* a, const CRgn* b, int mode);
    BOOL SetRectRgn(int left, int top, int right, int bottom);
    int OffsetRgn(int dx, int dy);
    int GetRgnBox(LPRECT rect) const;
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT pt) const { return PtInRegion(pt.x, pt.y); }
};
