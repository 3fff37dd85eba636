/*
 * Keeps one process-wide hook table, built on first use, and stores the message filter there.
 */
#include "platform/win/window/WindowHooks.h"

namespace win::core {

WindowHooks& Hooks() {
    static WindowHooks hooks;
    return hooks;
}

}  // namespace win::core

void SetPreTranslateFilter(PreTranslateFilter filter) { win::core::Hooks().preTranslate = filter; }
