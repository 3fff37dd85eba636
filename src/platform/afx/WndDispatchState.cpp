#include "platform/afx/WndDispatchState.h"

#include "platform/afx/HandleMaps.h"

namespace afx::detail {

namespace {
// One GUI thread runs all window code, so plain statics would do; per
// thread keeps a stray call from another thread from corrupting them.
thread_local CurrentMessage t_current;
thread_local int t_depth = 0;
}  // namespace

const CurrentMessage& CurrentDispatchedMessage() { return t_current; }

bool InsideDispatch() { return t_depth > 0; }

DispatchScope::DispatchScope(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) : m_saved(t_current) {
    t_current = CurrentMessage{hwnd, message, wParam, lParam};
    ++t_depth;
}

DispatchScope::~DispatchScope() {
    t_current = m_saved;
    if (--t_depth == 0) ReleaseTemporaryObjects(true);
}

}  // namespace afx::detail
