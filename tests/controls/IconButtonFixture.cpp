/*
 * Gives the test dialog its known geometry and picture: start-up moves button A to kButtonRect,
 * and each erase paints the client area from Background, so a test can compute the colour expected
 * at a position.
 */
#include "controls/IconButtonFixture.h"

namespace icon_button_test {

BEGIN_MESSAGE_MAP(ButtonDialog, CDialog)
ON_WM_ERASEBKGND()
ON_BN_CLICKED(kButtonA, &ButtonDialog::OnClickA)
END_MESSAGE_MAP()

BOOL ButtonDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // Must follow the base call, whose data exchange attaches `a` to its window. The template is
    // in dialog units, while the tests need exact pixels.
    a.MoveWindow(kButtonRect.left, kButtonRect.top, kButtonRect.right - kButtonRect.left,
                 kButtonRect.bottom - kButtonRect.top, FALSE);
    return TRUE;
}

BOOL ButtonDialog::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    std::vector<DWORD> pixels;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) pixels.push_back(Background(x, y, secondPicture));
    CBitmap picture;
    picture.CreateBitmap32(client.right, client.bottom, pixels.data());
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(&picture);
    dc->BitBlt(0, 0, client.right, client.bottom, &memory, 0, 0, SRCCOPY);
    // The old bitmap goes back first, because a bitmap cannot be deleted while it is selected into
    // a device context.
    memory.SelectObject(old);
    return TRUE;
}

}  // namespace icon_button_test
