/*
 * Drives a trackbar by messages; SetRange packs both ends into one LPARAM, so each has to fit in
 * 16 bits.
 */
#include "platform/afx/CSliderCtrl.h"

#include "platform/win/Controls.h"

void CSliderCtrl::SetRange(int minPos, int maxPos, BOOL redraw) {
    SendMessage(TBM_SETRANGE, static_cast<WPARAM>(redraw),
                MAKELPARAM(static_cast<WORD>(minPos), static_cast<WORD>(maxPos)));
}
void CSliderCtrl::SetPos(int pos) { SendMessage(TBM_SETPOS, TRUE, pos); }
int CSliderCtrl::GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
