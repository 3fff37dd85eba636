// Where an icon button puts its icon, and what room that leaves its caption.
#include "controls/IconButton.h"

CRect IconButton::PlaceIcon(BOOL bHasCaption, const CRect& rcItem, CRect& rcCaption, BOOL bPressed, int w,
                            int h) const {
    CRect icon = rcItem;
    auto centreX = [&] { icon.left += (icon.Width() - w) / 2; };
    auto centreY = [&] { icon.top += (icon.Height() - h) / 2; };
    const int mx = m_ptIconMargin.x;
    const int my = m_ptIconMargin.y;

    switch (m_nIconPlacement) {
    case IconLeftOfCaption:
        if (bHasCaption) {
            icon.left += mx;
            rcCaption.left += mx + w;
        } else {
            centreX();
        }
        centreY();
        break;
    case IconAboveCaption:
        centreX();
        if (bHasCaption) {
            // The margin itself, not added to the item's top: owner-draw
            // items start at 0.
            icon.top = my;
            rcCaption.top += h;
        } else {
            centreY();
        }
        break;
    case IconRightOfCaption:
        if (bHasCaption) {
            CRect client;
            GetClientRect(&client);
            rcCaption.right = rcCaption.Width() - mx - w;
            rcCaption.left = mx;
            icon.left = client.right - mx - w;
            centreY();
        } else {
            // Centred across only: the icon stays at the top.
            centreX();
        }
        break;
    case IconOverCaption:
        break;
    }
    if (bPressed) icon.OffsetRect(m_ptPressShift);
    return icon;
}
