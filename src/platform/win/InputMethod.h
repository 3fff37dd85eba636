// The desktop's input method (IBus, Fcitx, GTK's compose tables) at the
// focus window: while a person composes a word, the window with the
// keyboard is sent WM_IME_COMPOSITION each time the text being composed
// changes, and shows that text at its caret; the finished word comes as
// WM_CHAR messages, as typed text does.
#pragma once

#include <string>

#include "platform/base/WinTypes.h"
#include "platform/win/WinMessages.h"

// The text being composed for `hwnd` (UTF-8) and the caret's byte offset in
// it; false, with both emptied, when nothing is being composed for it.
bool GetCompositionText(HWND hwnd, std::string* text, int* caret);
// Where the window's caret is, in its client coordinates, so that the input
// method's list of candidates opens beside it.
BOOL SetCompositionCaret(HWND hwnd, const RECT* caret);
