/*
 * Wraps device contexts and forwards drawing calls to the functions of the same purpose on m_hDC.
 * Attach records the object as the permanent owner of its handle and Detach removes that record;
 * FromHandle returns the owner if there is one, else a temporary wrapper. A CDC still holding a
 * handle at destruction deletes it, so CPaintDC and CClientDC give theirs back in their own way
 * and detach before the base destructor runs.
 */
#include "platform/afx/CDC.h"

#include "platform/afx/CWnd.h"
#include "platform/afx/HandleMaps.h"
#include "platform/system/DebugLog.h"

namespace {

// Only clears the handle, so that destroying the wrapper afterwards does not delete a DC it merely
// borrowed.
void detachDC(CDC* dc) { dc->m_hDC = nullptr; }
using DCMap = afx::detail::HandleMap<HDC, CDC, &detachDC>;

// Lets a null wrapper stand for a null handle; SelectClipRgn relies on this to remove the clip
// region.
HGDIOBJ handleOf(const CGdiObject* object) { return object ? object->m_hObject : nullptr; }

}  // namespace

CDC::~CDC() {
    if (m_hDC != nullptr) ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC h) {
    if (h == nullptr) return nullptr;
    // The owner is looked up first, so that a handle with an owning object is not given a second
    // wrapper.
    if (CDC* owner = DCMap::Instance().LookupPermanent(h)) return owner;
    return DCMap::Instance().TemporaryFor(h, [](HDC handle) {
        CDC* dc = new CDC;
        dc->m_hDC = handle;
        return dc;
    });
}

BOOL CDC::Attach(HDC h) {
    if (h == nullptr) return FALSE;
    // Taking a second handle would lose the first one without deleting it, so the object refuses
    // and keeps what it has.
    if (m_hDC != nullptr) {
        sys::DebugLog("afx", "CDC::Attach: the object already holds a DC");
        return FALSE;
    }
    m_hDC = h;
    DCMap::Instance().SetPermanent(h, this);
    return TRUE;
}

HDC CDC::Detach() {
    HDC h = m_hDC;
    // The map entry has to go before the handle leaves the object, or FromHandle would still
    // return this object for it.
    if (h != nullptr) DCMap::Instance().RemovePermanent(h, this);
    m_hDC = nullptr;
    return h;
}

// A null dc asks for a memory DC that matches the screen. If creation fails, Attach gets null and
// returns FALSE.
BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }

BOOL CDC::DeleteDC() {
    if (m_hDC == nullptr) return FALSE;
    // Detach empties m_hDC first, so the destructor will not delete the same DC again.
    return ::DeleteDC(Detach());
}

CPen* CDC::SelectObject(CPen* pen) { return CPen::FromHandle(::SelectObject(m_hDC, handleOf(pen))); }
CBrush* CDC::SelectObject(CBrush* brush) { return CBrush::FromHandle(::SelectObject(m_hDC, handleOf(brush))); }
CFont* CDC::SelectObject(CFont* font) { return CFont::FromHandle(::SelectObject(m_hDC, handleOf(font))); }
CBitmap* CDC::SelectObject(CBitmap* bitmap) { return CBitmap::FromHandle(::SelectObject(m_hDC, handleOf(bitmap))); }
CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(GetCurrentObject(m_hDC, OBJ_PEN)); }

int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
COLORREF CDC::SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
COLORREF CDC::SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }

CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }

CSize CDC::GetTextExtent(const char* text, int length) const {
    CSize size;
    if (text != nullptr) ::GetTextExtentPoint32A(m_hDC, text, length, &size);
    return size;
}

BOOL CDC::TextOut(int x, int y, const char* text, int length) { return ::TextOutA(m_hDC, x, y, text, length); }
int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
    return DrawText(text, text.GetLength(), rect, format);
}
int CDC::DrawText(const char* text, int length, LPRECT rect, UINT format) {
    return ::DrawTextA(m_hDC, text, length, rect, format);
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, handleOf(brush)); }
void CDC::FillSolidRect(LPCRECT rect, COLORREF color) { ::FillSolidRect(m_hDC, rect, color); }
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    // The rectangle takes edges, not sizes: x = 10 with cx = 30 gives left 10 and right 40, and
    // the right edge itself is not filled.
    CRect rect(x, y, x + cx, y + cy);
    ::FillSolidRect(m_hDC, &rect, color);
}
void CDC::FrameRect(LPCRECT rect, CBrush* brush) { ::FrameRect(m_hDC, rect, handleOf(brush)); }
void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
    ::Draw3dRect(m_hDC, rect, topLeft, bottomRight);
}
void CDC::DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }

BOOL CDC::Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, srcX, srcY, rop);
}
BOOL CDC::DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }

BOOL CDC::DrawState(CPoint pt, CSize size, HICON icon, UINT flags, HBRUSH brush) {
    // The icon travels in the data argument, and no drawing callback is needed for DST_ICON.
    return ::DrawStateA(m_hDC, brush, nullptr, reinterpret_cast<LPARAM>(icon), 0, pt.x, pt.y, size.cx, size.cy,
                        flags | DST_ICON);
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom) {
    return ::ExcludeClipRect(m_hDC, left, top, right, bottom);
}
int CDC::SelectClipRgn(CRgn* region) { return ::SelectClipRgn(m_hDC, handleOf(region)); }

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    // If BeginPaint gives no DC, m_hDC stays null and the destructor skips EndPaint.
    if (HDC dc = ::BeginPaint(m_hWnd, &m_ps)) Attach(dc);
}

CPaintDC::~CPaintDC() {
    if (m_hDC == nullptr) return;
    ::EndPaint(m_hWnd, &m_ps);
    // EndPaint has already given the DC back; without this, ~CDC would call DeleteDC on it.
    Detach();
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    if (HDC dc = ::GetDC(m_hWnd)) Attach(dc);
}

CClientDC::~CClientDC() {
    // Only a DC that was obtained is released. Detach in the call below hands over the handle and
    // leaves ~CDC nothing to delete.
    if (m_hDC == nullptr) return;
    ::ReleaseDC(m_hWnd, Detach());
}
