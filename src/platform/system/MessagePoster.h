// Posting a message to a window from below the window system. The media
// graphs announce their events by posting to the window the program named,
// but the window system sits above them: the program's start-up installs its
// PostMessageA here, and before that there is no window to post to.
#pragma once

#include "platform/base/WinTypes.h"

namespace sys {

using MessagePoster = BOOL (*)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

void SetMessagePoster(MessagePoster post);

// Safe from any thread, as PostMessageA is; FALSE while nothing is installed.
BOOL PostWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace sys
