#include "platform/system/MessagePoster.h"

#include <atomic>

namespace sys {
namespace {

// Read by GStreamer's threads while the GUI thread may install it again.
std::atomic<MessagePoster> g_poster{nullptr};

}  // namespace

void SetMessagePoster(MessagePoster post) { g_poster.store(post); }

BOOL PostWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    MessagePoster post = g_poster.load();
    return post ? post(hwnd, msg, wParam, lParam) : FALSE;
}

}  // namespace sys
