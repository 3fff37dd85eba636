// Files dropped on a window from the desktop's file manager. A window that
// accepts them (DragAcceptFiles) is sent WM_DROPFILES, posted, with the drop
// in wParam; its handler reads the files and where they fell, and ends with
// DragFinish, which frees the drop.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/win/WinMessages.h"

TONECAST_DECLARE_HANDLE(HDROP);

// Sets or clears WS_EX_ACCEPTFILES. A drop goes to the window under the
// pointer when it accepts files, else to its nearest ancestor that does; when
// none does, or when the top-level window is disabled (a modal dialog runs
// over it), the drop is ignored.
void DragAcceptFiles(HWND hwnd, BOOL accept);

// With index 0xFFFFFFFF, the number of files. Otherwise the length in bytes
// of file `index` (UTF-8, without the terminating zero) when `buffer` is
// null, else the bytes copied into `buffer`, at most size - 1, zero-ended.
// 0 for a stale drop or an index past the last file.
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size);
// Where the files fell, in the client coordinates of the window that got the
// drop; TRUE when that is inside its client area.
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);
