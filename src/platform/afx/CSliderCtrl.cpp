/*
 * Wraps the trackbar's TBM_ messages; range, position and step sizes live in the control, so each
 * getter asks the window afresh.
 */
#include "platform/afx/CSliderCtrl.h"

#include "platform/win/Controls.h"

BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateEx(0, TRACKBAR_CLASS, "", style | WS_CHILD, rect, parent, id);
}

// Both ends travel in one LPARAM as 16-bit words, so a larger value loses its high bits: 70000
// would go out as 4464. SetRangeMin and SetRangeMax send the whole int and suit wider ranges.
void CSliderCtrl::SetRange(int minPos, int maxPos, BOOL redraw) {
    SendMessage(TBM_SETRANGE, static_cast<WPARAM>(redraw),
                MAKELPARAM(static_cast<WORD>(minPos), static_cast<WORD>(maxPos)));
}
void CSliderCtrl::SetRangeMin(int minPos, BOOL redraw) {
    SendMessage(TBM_SETRANGEMIN, static_cast<WPARAM>(redraw), minPos);
}
void CSliderCtrl::SetRangeMax(int maxPos, BOOL redraw) {
    SendMessage(TBM_SETRANGEMAX, static_cast<WPARAM>(redraw), maxPos);
}
void CSliderCtrl::GetRange(int& minPos, int& maxPos) const {
    minPos = GetRangeMin();
    maxPos = GetRangeMax();
}
int CSliderCtrl::GetRangeMin() const { return static_cast<int>(SendMessage(TBM_GETRANGEMIN)); }
int CSliderCtrl::GetRangeMax() const { return static_cast<int>(SendMessage(TBM_GETRANGEMAX)); }
// TRUE has the control redraw the thumb at the new position.
void CSliderCtrl::SetPos(int pos) { SendMessage(TBM_SETPOS, TRUE, pos); }
int CSliderCtrl::GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
int CSliderCtrl::SetPageSize(int size) { return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, size)); }
int CSliderCtrl::GetPageSize() const { return static_cast<int>(SendMessage(TBM_GETPAGESIZE)); }
int CSliderCtrl::SetLineSize(int size) { return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, size)); }
int CSliderCtrl::GetLineSize() const { return static_cast<int>(SendMessage(TBM_GETLINESIZE)); }
// The control writes into rect during the send, so a local RECT of the caller is enough.
void CSliderCtrl::GetThumbRect(LPRECT rect) const { SendMessage(TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(rect)); }
void CSliderCtrl::GetChannelRect(LPRECT rect) const {
    SendMessage(TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(rect));
}
