// What the window core asks of the parts of the window system above it. The
// core neither links nor includes them: each part fills its entry as it comes
// into use (the dialog class, the standard controls, the first system
// cursor), and an empty entry means that part is not in use.
#pragma once

#include "platform/display/Accessibility.h"
#include "platform/win/Window.h"

namespace win::core {

struct WindowHooks {
    // The dialog manager's keyboard handling for a key message on its way
    // to a window under `root`; true when the message was used up.
    bool (*dialogKeyboard)(HWND root, MSG* msg) = nullptr;
    // Opens the window's own menu under the top-left corner of `topLevel`.
    void (*openSystemMenu)(HWND topLevel) = nullptr;
    // The desktop theme's name for a system cursor, or null.
    const char* (*cursorThemeName)(HCURSOR cursor) = nullptr;
    // The framework's pre-translation of a message the loop took; true when
    // the message was used up (SetPreTranslateFilter).
    PreTranslateFilter preTranslate = nullptr;
    // The program's own icon (its module's first), which every top-level
    // shows on the desktop unless its class or WM_SETICON gives another.
    HICON (*programIcon)() = nullptr;
    // Describes windows to the desktop's screen readers.
    display::AccessibleSource* accessibleSource = nullptr;
};

// Filled and read on the GUI thread only.
WindowHooks& Hooks();

}  // namespace win::core
