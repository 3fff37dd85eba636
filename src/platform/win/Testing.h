// What tests and the driver use to act as a person on the headless display
// and to look at the result: input injected through the same path as the
// desktop's, pixels read from the framebuffers, the bell counted. Message
// boxes are seen through platform/win/MessageBoxTesting.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/display/Display.h"  // the modifier bits of injected keys
#include "platform/win/Window.h"

namespace win::testing {

// Input as the display delivers it, to the top-level window `top`, in its
// client coordinates. Keys are VK codes; modifiers are display::Modifier bits.
// Input is queued as the desktop's is: it becomes messages when the loop
// runs (PumpIdle, PumpUntil, or a modal loop).
void MouseMove(HWND top, int x, int y);
void MouseDown(HWND top, int x, int y, int button = 1);
void MouseUp(HWND top, int x, int y, int button = 1);
void MouseWheel(HWND top, int x, int y, int delta);
// Two clicks in a row, the second one reported as a double click.
void DoubleClick(HWND top, int x, int y);
// Press and release the left button at the centre of any window (a control
// or a top-level), through its top-level.
void ClickCenter(HWND hwnd);
void KeyDown(HWND top, unsigned vk, unsigned modifiers = 0);
void KeyUp(HWND top, unsigned vk, unsigned modifiers = 0);
// Down, the text a desktop delivers for it (letters, digits and space when
// neither Control nor Alt is held), up.
void PressKey(HWND top, unsigned vk, unsigned modifiers = 0);
// Typed text (UTF-8), one character at a time, as WM_CHAR messages.
void TypeText(HWND top, const std::string& text);
// The input method's text being composed (UTF-8, the caret at a byte offset
// in it), as the display delivers it; empty text ends the composition.
void Compose(HWND top, const std::string& text, int caret);
void RequestClose(HWND top);  // the desktop's close box
// Files dropped from the file manager at (x, y), as the display delivers them.
void DropFiles(HWND top, int x, int y, const std::vector<std::string>& paths);

// The top-level window that has the keyboard now (the active window).
HWND ActiveTopLevel();

// Runs the loop until `done` returns true or `timeoutMs` passes; returns
// whether `done` held. Painting and timers happen as in a real run.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs);
// Runs everything that is ready now, painting included, without waiting.
void PumpIdle();

// Pixels of a top-level window's framebuffer (0x00RRGGBB), after painting
// what is pending. Client coordinates.
DWORD PixelAt(HWND top, int x, int y);
const DWORD* Framebuffer(HWND top, int* width, int* height, int* stride);
bool SaveScreenshotPng(HWND top, const std::string& path);

// Number of times the bell sounded (MessageBeep and the dialog manager's).
int BellCount();

}  // namespace win::testing
