// The message the framework is dispatching now (for CWnd::Default) and the
// nesting depth that decides when temporary wrappers are released.
#pragma once

#include "platform/base/WinTypes.h"

struct MSG;

namespace afx::detail {

// The framework's filter on the message loop (CWnd.cpp): offers a message to
// the PreTranslateMessage of its window and of the window's parents, nearest
// first; true when one of them used it up.
bool PreTranslateThroughParents(MSG* msg);

struct CurrentMessage {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

const CurrentMessage& CurrentDispatchedMessage();

// Makes a message current for its lifetime; the outermost scope releases
// the temporary wrappers when it ends.
class DispatchScope {
public:
    DispatchScope(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    CurrentMessage m_saved;
};

}  // namespace afx::detail
