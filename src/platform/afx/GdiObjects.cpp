/*
 * Ties each GDI handle to at most one owning object. Attach records the owner in a permanent map
 * shared by all object types, Detach removes it, and DeleteObject and the destructor go through
 * Detach. The FromHandle functions return that owner when its type fits, and otherwise a temporary
 * wrapper from a map kept per type. Such a wrapper never enters the permanent map and has its
 * handle cleared before it is freed.
 */
#include "platform/afx/GdiObjects.h"

#include "platform/afx/CDC.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/HandleMaps.h"
#include "platform/system/DebugLog.h"
#include "platform/win/Resources.h"

namespace {

// With the handle cleared, the destructor's DeleteObject finds null and leaves the GDI object
// alone.
template <class T>
void detachGdi(T* object) {
    object->m_hObject = nullptr;
}

using PermanentGdiMap = afx::detail::HandleMap<HGDIOBJ, CGdiObject, &detachGdi<CGdiObject>>;

template <class T>
T* gdiFromHandle(HGDIOBJ h) {
    if (h == nullptr) return nullptr;
    if (CGdiObject* owner = PermanentGdiMap::Instance().LookupPermanent(h)) {
        // An owner of another type, such as a plain CGdiObject asked for as a CFont, fails the
        // cast and a temporary wrapper is used instead.
        if (T* typed = dynamic_cast<T*>(owner)) return typed;
    }
    using Map = afx::detail::HandleMap<HGDIOBJ, T, &detachGdi<T>>;
    return Map::Instance().TemporaryFor(h, [](HGDIOBJ handle) {
        T* wrapper = new T;
        // Set directly, because Attach would register the wrapper as the handle's owner.
        wrapper->m_hObject = handle;
        return wrapper;
    });
}

}  // namespace

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ h) {
    // A failed GDI creation call returns null, so the Create functions report that failure through
    // this test.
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
    // The map entry is found by handle, so it has to go before m_hObject is cleared.
    if (h != nullptr) PermanentGdiMap::Instance().RemovePermanent(h, this);
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (m_hObject == nullptr) return FALSE;
    // Detaching first takes the handle out of the map before Windows can give the same value to a
    // new object.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int size, LPVOID out) const { return m_hObject ? GetObjectA(m_hObject, size, out) : 0; }

CPen* CPen::FromHandle(HPEN h) { return gdiFromHandle<CPen>(h); }
BOOL CPen::CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }

CBrush* CBrush::FromHandle(HBRUSH h) { return gdiFromHandle<CBrush>(h); }
BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }

CFont* CFont::FromHandle(HFONT h) { return gdiFromHandle<CFont>(h); }

BOOL CFont::CreateFontIndirect(const LOGFONTA* lf) { return lf ? Attach(CreateFontIndirectA(lf)) : FALSE; }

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

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
    return Attach(::CreateRectRgn(left, top, right, bottom));
}
