// The dialog's tiled background and the icon of the minimised dialog.
#include "dialog/ConverterDialog.h"

// Covers the client area with copies of a bitmap and draws the icon while the dialog is minimised.
// The tiles are painted on the erase message before the default handling sees it. The bitmap is
// the global g_pBackgroundBitmap, which OnDestroy deletes; without it the default erase gives a
// plain background.
LRESULT ConverterDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) PaintBackground(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    return CDialog::DefWindowProc(message, wParam, lParam);
}

void ConverterDialog::PaintBackground(CDC* pDC) {
    CRect rcClient;
    GetClientRect(&rcClient);
    const int width = rcClient.Width();
    const int height = rcClient.Height();

    if (g_pBackgroundBitmap == nullptr || g_pBackgroundBitmap->GetSafeHandle() == nullptr) return;

    CDC memDC;
    memDC.CreateCompatibleDC(nullptr);
    CBitmap* pOldBitmap = memDC.SelectObject(g_pBackgroundBitmap);
    BITMAP bm{};
    g_pBackgroundBitmap->GetBitmap(&bm);

    // A size of zero would keep the loops from ever advancing. With tiles 100 wide and a client
    // width of 250, x takes 0, 100 and 200, and the last tile is cut at the edge.
    if (bm.bmWidth > 0 && bm.bmHeight > 0) {
        for (int y = 0; y < height; y += bm.bmHeight)
            for (int x = 0; x < width; x += bm.bmWidth)
                pDC->BitBlt(x, y, bm.bmWidth, bm.bmHeight, &memDC, 0, 0, SRCCOPY);
    }

    // The erase that follows in the default handling must not paint over
    // the tiles.
    pDC->ExcludeClipRect(0, 0, width, height);

    // The bitmap must leave the memory DC before that is deleted, because it is used again at the
    // next erase.
    memDC.SelectObject(pOldBitmap);
    memDC.DeleteDC();
}

void ConverterDialog::OnPaint() {
    if (!IsIconic()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);

    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    // The added 1 rounds an odd remainder up: a width of 37 and an icon of 32 give x = 3.
    const int x = (rect.Width() - cxIcon + 1) / 2;
    const int y = (rect.Height() - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR ConverterDialog::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }
