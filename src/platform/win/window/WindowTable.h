// The window table: handles are an index and a generation, so a handle whose
// window is gone (or that was never ours) finds nothing and is refused.
#pragma once

#include <vector>

#include "platform/win/window/WindowRecord.h"

namespace win::core {

// The live window behind a handle, or null for a null, stale or foreign one.
WindowRecord* Find(HWND hwnd);
WindowRecord& Allocate();
void Release(HWND hwnd);

// Top-level windows in creation order.
const std::vector<HWND>& TopLevels();
void AddTopLevel(HWND hwnd);
void RemoveTopLevel(HWND hwnd);

// The top-level window a window belongs to (itself for a top-level).
HWND RootOf(HWND hwnd);
WindowRecord* RootRecordOf(HWND hwnd);

// True on the thread that runs the window system. The first thread to call
// into it becomes that thread.
bool OnGuiThread();
void NoteGuiThread();

}  // namespace win::core
