/*
 * Shows the right-click menu of the player's window and carries out the item picked from it.
 * PreviewWndProc calls ShowPreviewMenu on a right click; the menu is loaded, grayed to fit
 * m_state, tracked and destroyed within that one call. The choice reaches OnPreviewCommand
 * separately, through PreviewWndProc's WM_COMMAND row.
 */
#include "playback/PreviewMenu.h"

#include "platform/win/Dialog.h"
#include "platform/win/Resources.h"
#include "res/ResourceIds.h"

void GrayPreviewMenuItems(HMENU popup, ClipState state) {
    constexpr UINT kGray = MF_BYCOMMAND | MF_GRAYED;
    switch (state) {
    case Stopped:
        EnableMenuItem(popup, ID_PREVIEW_PAUSE, kGray);
        EnableMenuItem(popup, ID_PREVIEW_STOP, kGray);
        break;
    case Paused:
        EnableMenuItem(popup, ID_PREVIEW_PAUSE, kGray);
        break;
    case Running:
        EnableMenuItem(popup, ID_PREVIEW_PLAY, kGray);
        break;
    case Closed:
        break;
    }
}

void ClipPlayer::ShowPreviewMenu(POINT point) {
    HMENU menu = LoadMenuA(m_hInstance, MAKEINTRESOURCE(IDR_PREVIEW_MENU));
    if (menu == nullptr) {
        MessageBoxA(nullptr, "error", "error", MB_OK);
        return;
    }
    HMENU popup = GetSubMenu(menu, 0);
    GrayPreviewMenuItems(popup, m_state);
    // WM_RBUTTONUP gives the point relative to the client area, while TrackPopupMenu expects
    // screen coordinates.
    ClientToScreen(m_hWnd, &point);
    // The choice comes back to this window as WM_COMMAND.
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_LEFTBUTTON, point.x, point.y, 0, m_hWnd, nullptr);
    // The menu is attached to no window, so nothing else would free it; popup goes with it as its
    // submenu.
    DestroyMenu(menu);
}

void ClipPlayer::OnPreviewCommand(UINT id) {
    switch (id) {
    case ID_PREVIEW_PLAY:
        StartPlayback();
        break;
    case ID_PREVIEW_PAUSE:
        PausePlayback();
        break;
    case ID_PREVIEW_STOP:
        StopPlayback();
        break;
    case ID_PREVIEW_CLOSE:
        // As the close box does: the dialog's Close command unloads the clip.
        SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}
