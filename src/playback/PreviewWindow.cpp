// The player's own top-level window: the target of the playback graph's
// events and the carrier of the one-second tick. For a clip without video it
// stays hidden for its whole life.
#include <cstdint>

#include "platform/win/Gdi.h"
#include "platform/win/Resources.h"
#include "playback/ClipPlayer.h"
#include "res/ResourceIds.h"

namespace {

constexpr const char* kPreviewClass = "PreviewWindow";

ClipPlayer* PlayerOf(HWND hwnd) { return reinterpret_cast<ClipPlayer*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)); }

// The video hears what its owner hears (palette and display changes among
// them), as the default row of the procedure passes it on.
void NotifyVideo(const ClipPlayer& player, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (player.pVW != nullptr)
        player.pVW->NotifyOwnerMessage(reinterpret_cast<OAHWND>(hwnd), static_cast<LONG>(message),
                                       static_cast<LONG_PTR>(wParam), lParam);
}

}  // namespace

bool ClipPlayer::CreatePreviewWindow() {
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = PreviewWndProc;
    wc.hInstance = m_hInstance;
    wc.hIcon = LoadIconA(m_hInstance, MAKEINTRESOURCE(IDR_MAINFRAME));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kPreviewClass;
    // Registered before every creation; the class may exist from an earlier clip.
    RegisterClassA(&wc);

    // Placed by the work area, not the whole screen, so that the picture is
    // never put under the desktop's panel.
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    RECT owner{};
    if (m_hwndOwner != nullptr) GetWindowRect(m_hwndOwner, &owner);
    const int left = work.left + 100;
    const int top = work.top + 5;
    const int right = work.left + (4 * (owner.top - (work.top + 5))) / 3;
    const int bottom = owner.top;

    m_hWnd =
        CreateWindowExA(0, kPreviewClass, "Video Window", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
                        left, top, right - left, bottom - top, nullptr, nullptr, m_hInstance, this);
    if (m_hWnd == nullptr) return false;
    SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_bWindowCreated = true;
    return true;
}

void ClipPlayer::DestroyPreviewWindow() {
    if (pVW != nullptr) {
        ShowWindow(m_hWnd, SW_HIDE);
        pVW->put_Visible(OAFALSE);
    }
    if (m_hwndOwner != nullptr) UpdateWindow(m_hwndOwner);
    DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
    m_bWindowCreated = false;
}

LRESULT PreviewWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ClipPlayer* player = PlayerOf(hwnd);
    if (player == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);

    switch (message) {
    case WM_MOVE:
    case WM_SIZE:
        if (player->m_bVideoShown) {
            player->RefitVideo();
            return 0;
        }
        NotifyVideo(*player, hwnd, message, wParam, lParam);
        break;
    case WM_COMMAND:
        player->OnPreviewCommand(LOWORD(wParam));
        NotifyVideo(*player, hwnd, message, wParam, lParam);
        break;
    case WM_LBUTTONUP:
        player->ToggleStacking();
        return 0;
    case WM_RBUTTONUP:
        player->ShowPreviewMenu(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_CLOSE:
        // The owner's Close command unloads the clip, which destroys this window.
        return PostMessageA(player->m_hwndOwner, WM_COMMAND, IDC_CLOSE_CLIP, 0);
    case WM_KEYUP:
        if (wParam == VK_ESCAPE) return 0;
        break;
    case WM_TIMER:
        if (wParam == kPlayerTickTimer) return player->OnPlayerTick();
        break;
    case WM_GRAPHNOTIFY_PLAYER:
        player->DrainGraphEvents();
        break;
    default:
        NotifyVideo(*player, hwnd, message, wParam, lParam);
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}
