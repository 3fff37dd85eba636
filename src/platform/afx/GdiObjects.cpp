#include "platform/afx/GdiObjects.h"

#include <cstdlib>

#include "platform/afx/CDC.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/HandleMaps.h"
#include "platform/system/DebugLog.h"
#include "platform/win/Resources.h"

namespace {

template <class T>
void detachGdi(T* object) {
    object->m_hObject = nullptr;
}

using PermanentGdiMap = afx::detail::HandleMap<HGDIOBJ, CGdiObject, &detachGdi<CGdiObject>>;

template <class T>
T* gdiFromHandle(HGDIOBJ h) {
    if (h == nullptr) return nullptr;
    if (CGdiObject* owner = PermanentGdiMap::Instance().LookupPermanent(h)) {
        if (T* typed = dynamic_cast<T*>(owner)) return typed;
    }
    using Map = afx::detail::HandleMap<HGDIOBJ, T, &detachGdi<T>>;
    return Map::Instance().TemporaryFor(h, [](HGDIOBJ handle) {
        T* wrapper = new T;
        wrapper->m_hObject = handle;
        return wrapper;
    });
}

}  // namespace

CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h) { return gdiFromHandle<CGdiObject>(h); }

BOOL CGdiObject::Attach(HGDIOBJ h) {
    if (h == nullptr) return FALSE;
    if (m_hObject != nullptr) {
        sys::DebugLog("afx", "CGdiObject::Attach: the object already holds a handle");
        return FALSE;
    }
    m_hObject = h;
    PermanentGdiMap::Instance().SetPermanent(h, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    if (h != nullptr) PermanentGdiMap::Instance().RemovePermanent(h, this);
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (m_hObject == nullptr) return FALSE;
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int size, LPVOID out) const { return m_hObject ? GetObjectA(m_hObject, size, out) : 0; }

BOOL CGdiObject::CreateStockObject(int index) { return Attach(GetStockObject(index)); }

CPen* CPen::FromHandle(HPEN h) { return gdiFromHandle<CPen>(h); }
BOOL CPen::CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }

CBrush* CBrush::FromHandle(HBRUSH h) { return gdiFromHandle<CBrush>(h); }
BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
    return bitmap ? Attach(::CreatePatternBrush(bitmap->m_hObject)) : FALSE;
}
BOOL CBrush::CreateSysColorBrush(int index) { return Attach(GetSysColorBrush(index)); }

CFont* CFont::FromHandle(HFONT h) { return gdiFromHandle<CFont>(h); }

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, LPCSTR face) {
    return Attach(CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                              outPrecision, clipPrecision, quality, pitchAndFamily, face));
}

BOOL CFont::CreateFontIndirect(const LOGFONTA* lf) { return lf ? Attach(CreateFontIndirectA(lf)) : FALSE; }

BOOL CFont::CreatePointFont(int pointSizeTenths, LPCSTR face, CDC* /*dc*/) {
    LOGFONTA lf;
    // A negative height asks for the character height, as a point size means.
    int pixels = pointSizeTenths % 10 == 0 ? std::abs(PointsToPixelHeight(pointSizeTenths / 10))
                                           : (pointSizeTenths * 96 + 360) / 720;
    lf.lfHeight = -pixels;
    lf.lfWeight = FW_NORMAL;
    if (face != nullptr) {
        int i = 0;
        for (; face[i] != '\0' && i < static_cast<int>(sizeof lf.lfFaceName) - 1; ++i) lf.lfFaceName[i] = face[i];
        lf.lfFaceName[i] = '\0';
    }
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONTA* lf) const { return GetObject(sizeof(LOGFONTA), lf); }

CBitmap* CBitmap::FromHandle(HBITMAP h) { return gdiFromHandle<CBitmap>(h); }

BOOL CBitmap::LoadBitmap(UINT id) {
    HBITMAP h = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(static_cast<int>(id)));
    if (h == nullptr) {
        sys::DebugLogF("afx", "CBitmap::LoadBitmap: no bitmap %u", id);
        return FALSE;
    }
    return Attach(h);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

BOOL CBitmap::CreateBitmap32(int width, int height, const DWORD* pixels) {
    return Attach(::CreateBitmap32(width, height, pixels));
}

int CBitmap::GetBitmap(BITMAP* out) const { return GetObject(sizeof(BITMAP), out); }

CSize CBitmap::GetBitmapDimension() const {
    BITMAP bm;
    if (!GetBitmap(&bm)) return CSize();
    return CSize(bm.bmWidth, bm.bmHeight);
}

CRgn* CRgn::FromHandle(HRGN h) { return gdiFromHandle<CRgn>(h); }
BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
    return Attach(::CreateRectRgn(left, top, right, bottom));
}
BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect) { return rect ? Attach(::CreateRectRgnIndirect(rect)) : FALSE; }
int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
    return ::CombineRgn(m_hObject, a ? a->m_hObject : nullptr, b ? b->m_hObject : nullptr, mode);
}
BOOL CRgn::SetRectRgn(int left, int top, int right, int bottom) {
    return ::SetRectRgn(m_hObject, left, top, right, bottom);
}
int CRgn::OffsetRgn(int dx, int dy) { return ::OffsetRgn(m_hObject, dx, dy); }
int CRgn::GetRgnBox(LPRECT rect) const { return ::GetRgnBox(m_hObject, rect); }
BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion(m_hObject, x, y); }
