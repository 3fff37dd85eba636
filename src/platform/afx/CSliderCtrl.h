// A trackbar. A program's SetPos moves the thumb without a notification.
#pragma once

#include "platform/afx/CWnd.h"

class CSliderCtrl : public CWnd {
public:
    void SetRange(int minPos, int maxPos, BOOL redraw = FALSE);
    void SetPos(int pos);
    int GetPos() const;
};
