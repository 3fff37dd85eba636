// System metrics, the bell, the clipboard, key state and the module handle.
#include <atomic>
#include <cstring>

#include "platform/display/Display.h"
#include "platform/win/window/InputRouting.h"
#include "platform/win/window/Seams.h"

namespace {

// The program's one module; any fixed non-null value serves.
const HINSTANCE kProgramModule = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x400000));

std::atomic<int> g_bellsRung{0};

}  // namespace

short GetKeyState(int vk) { return win::core::KeyStateOf(vk); }

int GetSystemMetrics(int index) {
    int width = 0;
    int height = 0;
    switch (index) {
    case SM_CXSCREEN:
        display::CurrentBackend().ScreenSize(&width, &height);
        return width;
    case SM_CYSCREEN:
        display::CurrentBackend().ScreenSize(&width, &height);
        return height;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return 16;
    case SM_CYCAPTION:
    case SM_CXFRAME:
    case SM_CYFRAME:
        // The desktop draws captions and frames outside our rectangles: a
        // top-level's window rectangle is its client rectangle, so sizing a
        // window for a client area adds nothing.
        return 0;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    // An index not listed gives 0, which a caller cannot tell from a real zero such as the caption
    // height.
    default:
        return 0;
    }
}

// Answers only the work area query; any other action, or a null `param`, fails and writes nothing.
// The backend gives a position and a size, so y = 30 with height 1050 becomes bottom = 1080.
BOOL SystemParametersInfoA(UINT action, UINT, LPVOID param, UINT) {
    if (action != SPI_GETWORKAREA || param == nullptr) {
        return FALSE;
    }
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    display::CurrentBackend().WorkArea(&x, &y, &width, &height);
    *static_cast<RECT*>(param) = RECT{x, y, x + width, y + height};
    return TRUE;
}

int win::core::BellsRung() { return g_bellsRung.load(); }

BOOL MessageBeep(UINT) {
    display::CurrentBackend().Bell();
    ++g_bellsRung;
    return TRUE;
}

// Null is stored as empty text.
bool SetClipboardText(const char* utf8) {
    display::CurrentBackend().SetClipboardText(utf8 ? utf8 : "");
    return true;
}

// `needed` counts the terminator, so "abc" reports 4; a call with a null buffer learns the size
// first. The result tells whether the clipboard held text, not whether it fitted.
bool GetClipboardText(char* buffer, int size, int* needed) {
    std::string text = display::CurrentBackend().ClipboardText();
    if (needed) {
        *needed = static_cast<int>(text.size()) + 1;
    }
    if (buffer && size > 0) {
        // Leaves room for the terminator: with size 3, "abcd" is cut to "ab" and a zero byte.
        std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size) - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    return !text.empty();
}

// Only a null name yields the program's handle; any named module is reported as not loaded.
HINSTANCE GetModuleHandleA(LPCSTR name) { return name ? nullptr : kProgramModule; }
