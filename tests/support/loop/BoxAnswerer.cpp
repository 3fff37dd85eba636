/*
 * Records message boxes and answers them from a 10 ms timer on a hidden window. The observer
 * stores the handle of the box being shown in m_showing; the window procedure finds the object
 * through g_answerer, takes that handle and presses Enter. The key therefore comes from a timer
 * message, not from inside the observer call.
 */
#include "support/loop/BoxAnswerer.h"

#include "platform/win/Testing.h"
#include "platform/win/MessageBoxTesting.h"

namespace {

constexpr const char* kClass = "TonecastTestBoxAnswerer";
BoxAnswerer* g_answerer = nullptr;

}  // namespace

BoxAnswerer::BoxAnswerer(std::vector<RecordedBox>& into) : m_into(into) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &BoxAnswerer::Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kClass;
        RegisterClassA(&wc);
        registered = true;
    }
    g_answerer = this;
    win::testing::SetMessageBoxObserver([this](const win::testing::MessageBoxInfo& info) {
        m_into.push_back({info.caption, info.text, info.type});
        m_showing = info.box;
    });
    m_timerWindow =
        CreateWindowExA(0, kClass, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetTimer(m_timerWindow, 1, 10, nullptr);
}

BoxAnswerer::~BoxAnswerer() {
    // Destroying the window also ends its timer, so no tick arrives once g_answerer is null.
    DestroyWindow(m_timerWindow);
    win::testing::SetMessageBoxObserver(nullptr);
    g_answerer = nullptr;
}

LRESULT BoxAnswerer::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && g_answerer != nullptr && g_answerer->m_showing != nullptr &&
        IsWindow(g_answerer->m_showing)) {
        HWND box = g_answerer->m_showing;
        // Cleared before the key press, so that a later tick does not answer the same box twice.
        g_answerer->m_showing = nullptr;
        win::testing::PressKey(box, VK_RETURN);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}
