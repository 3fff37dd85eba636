/*
 * Shows decoded video in a child window whose state hangs from GWLP_USERDATA. The arrival of a
 * frame only posts a private message; the GUI thread then invalidates the window, and WM_PAINT
 * fetches the latest frame, copies it into a bitmap and stretches that over the client area. Mouse
 * and keyboard messages are posted on to the drain window while one is set and alive. The state is
 * attached after the window is created and freed at WM_NCDESTROY, so the window procedure has to
 * work without it at both ends.
 */
#include "platform/win/window/VideoWindow.h"

#include <algorithm>

#include "platform/media/VideoWindowHost.h"
#include "platform/win/Gdi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/Window.h"

namespace win::core {
namespace {

constexpr char kClassName[] = "VideoRenderer";
// Posted by the streaming thread; the class is ours, so any private id will do.
constexpr UINT kFrameArrived = WM_USER + 0x0100;

// The window owns the bitmap and deletes it at WM_NCDESTROY. The source is only borrowed and must
// stay valid for as long as the window can paint.
struct VideoWindowData {
    media::VideoFrameSource* source = nullptr;
    HWND drain = nullptr;
    HBITMAP frame = nullptr;  // the latest frame, copied on the GUI thread
};

VideoWindowData* DataOf(HWND hwnd) {
    return reinterpret_cast<VideoWindowData*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

// The first range takes in the mouse buttons as well as movement and the wheel, the second also
// the character messages that lie between WM_KEYDOWN and WM_SYSKEYUP.
bool IsForwarded(UINT msg) {
    return (msg >= WM_MOUSEMOVE && msg <= WM_MOUSEWHEEL) || (msg >= WM_KEYDOWN && msg <= WM_SYSKEYUP);
}

// Copies the source's frame into the window's bitmap, made anew when the size changes.
bool TakeFrame(VideoWindowData& data) {
    // The result is PaintLatest's own and does not tell whether the bitmap could be made, which is
    // why Paint asks for the pixels again before drawing.
    return data.source->PaintLatest([&data](const media::VideoFrameView& view) {
        int width = 0, height = 0;
        DWORD* pixels = data.frame ? GetBitmapPixels(data.frame, &width, &height) : nullptr;
        if (!pixels || width != view.width || height != view.height) {
            if (data.frame) DeleteObject(data.frame);
            data.frame = CreateBitmap32(view.width, view.height, nullptr);
            pixels = data.frame ? GetBitmapPixels(data.frame, &width, &height) : nullptr;
            if (!pixels) return;
        }
        // Copied row by row because the source's stride, counted in pixels, may exceed its width.
        // With width 320 and stride 352, row 2 is read from pixel 704 and written to pixel 640.
        for (int row = 0; row < view.height; ++row)
            std::copy_n(view.pixels + static_cast<long>(row) * view.stride, view.width,
                        pixels + static_cast<long>(row) * view.width);
    });
}

void Paint(HWND hwnd, VideoWindowData& data) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    int width = 0, height = 0;
    if (TakeFrame(data) && GetBitmapPixels(data.frame, &width, &height)) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, data.frame);
        StretchBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, width, height, SRCCOPY);
        // The bitmap is kept for later paints, so it is taken out of the memory DC before that DC
        // is deleted.
        SelectObject(memory, old);
        DeleteDC(memory);
    } else {
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    EndPaint(hwnd, &ps);
}

// As Windows' video renderer does, input on the picture is posted on to the
// drain, its points in the drain's client coordinates.
void Forward(HWND hwnd, HWND drain, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The wheel message is left out because its point is already in screen coordinates.
    if (msg >= WM_MOUSEMOVE && msg < WM_MOUSEWHEEL) {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &pt);
        ScreenToClient(drain, &pt);
        // The cast to WORD keeps the low 16 bits, so a point left of or above the drain survives:
        // -5 travels as 0xFFFB and GET_X_LPARAM reads it as -5 again.
        lParam = MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
    }
    PostMessageA(drain, msg, wParam, lParam);
}

LRESULT VideoWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    VideoWindowData* data = DataOf(hwnd);
    // Messages sent during CreateWindowExA arrive before the state is attached, and it is detached
    // again at WM_NCDESTROY.
    if (!data) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (IsForwarded(msg) && data->drain && IsWindow(data->drain)) {
        Forward(hwnd, data->drain, msg, wParam, lParam);
        return 0;
    }
    switch (msg) {
    case kFrameArrived:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    // Claims the erase as done, since Paint covers the whole client area with either the picture
    // or black. This avoids a flash of background between frames.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint(hwnd, *data);
        return 0;
    case WM_NCDESTROY:
        // Detached before it is deleted, so that DataOf cannot return a dangling pointer.
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        if (data->frame) DeleteObject(data->frame);
        delete data;
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

class VideoWindowHost final : public media::VideoWindowHost {
public:
    HWND CreateVideoWindow(HWND owner, media::VideoFrameSource* source) override {
        if (!source || !IsWindow(owner)) return nullptr;
        RegisterOnce();
        // Starts hidden and with no size; PlaceVideoWindow and ShowVideoWindow give it both.
        HWND hwnd = CreateWindowExA(0, kClassName, "", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, owner, nullptr, nullptr,
                                    nullptr);
        if (hwnd) SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new VideoWindowData{source}));
        return hwnd;
    }

    // The owner may have taken its child with it already.
    void DestroyVideoWindow(HWND video) override {
        if (IsWindow(video)) DestroyWindow(video);
    }

    void PlaceVideoWindow(HWND video, int left, int top, int width, int height) override {
        if (IsWindow(video)) MoveWindow(video, left, top, width, height, TRUE);
    }

    void ShowVideoWindow(HWND video, bool shown) override {
        if (IsWindow(video)) ShowWindow(video, shown ? SW_SHOWNA : SW_HIDE);
    }

    void SetMessageDrain(HWND video, HWND drain) override {
        if (VideoWindowData* data = IsWindow(video) ? DataOf(video) : nullptr) data->drain = drain;
    }

    // A stale handle is refused by PostMessageA, so a frame racing the
    // window's end is harmless.
    void FrameArrived(HWND video) override { PostMessageA(video, kFrameArrived, 0, 0); }

private:
    static void RegisterOnce() {
        // The initialiser runs once per process, as RegisterClassA answers 0 for a name that is
        // already registered.
        static const bool registered = [] {
            WNDCLASSA wc{};
            wc.lpfnWndProc = VideoWndProc;
            wc.lpszClassName = kClassName;
            return RegisterClassA(&wc) != 0;
        }();
        (void)registered;
    }
};

}  // namespace

void InstallVideoWindowHost() {
    // The static object keeps the installed pointer valid, and repeated calls, one for each window
    // creation that gets that far, install the same host.
    static VideoWindowHost host;
    media::SetVideoWindowHost(&host);
}

}  // namespace win::core
