// The queue behind PostMessage, the input that the display delivered, and
// the order in which a loop takes them: posted messages, the quit request,
// input, WM_PAINT, then WM_TIMER.
#pragma once

#include "platform/display/Display.h"
#include "platform/win/Window.h"

namespace win::core {

// Attaches the window system's source to GLib's default main context once.
void EnsureMessageSource();
void WakeLoop();

void PushInput(HWND top, const display::InputEvent& event);
// Drops what is queued for a window that is going away.
void PurgeMessagesFor(HWND hwnd);

// Takes (or, without `remove`, looks at) the next message for `filter` (null:
// any window) within [min, max] (both 0: any message).
bool RetrieveMessage(MSG* msg, HWND filter, UINT min, UINT max, bool remove);
// True when a message loop would find something to do now.
bool AnythingReady();

// Dispatches one message taken by a loop: keyboard messages of a dialog go
// through the dialog manager first.
void DispatchFromLoop(const MSG& msg);

// While set, the source does not dispatch (GetMessageA takes messages itself).
void SuspendLoopDispatch(bool suspended);

// The position given to the messages that input produced.
void NoteMessageInfo(POINT screenPt);

}  // namespace win::core
