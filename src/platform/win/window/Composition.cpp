#include "platform/win/window/Composition.h"

#include <algorithm>

#include "platform/win/InputMethod.h"
#include "platform/win/window/Painting.h"
#include "platform/win/window/WindowTable.h"

namespace win::core {
namespace {

// One person types at one window at a time: one composition.
struct Composition {
    HWND target = nullptr;
    std::string text;
    int caret = 0;
};

Composition& Current() {
    static Composition composition;
    return composition;
}

}  // namespace

void NoteComposition(HWND target, const std::string& text, int caret) {
    Composition& c = Current();
    c.target = text.empty() ? nullptr : target;
    c.text = text;
    c.caret = std::clamp(caret, 0, static_cast<int>(text.size()));
}

void ForgetComposition(HWND hwnd) {
    if (Current().target == hwnd) NoteComposition(nullptr, std::string(), 0);
}

}  // namespace win::core

bool GetCompositionText(HWND hwnd, std::string* text, int* caret) {
    const win::core::Composition& c = win::core::Current();
    const bool composing = hwnd != nullptr && c.target == hwnd;
    if (text) *text = composing ? c.text : std::string();
    if (caret) *caret = composing ? c.caret : 0;
    return composing;
}

BOOL SetCompositionCaret(HWND hwnd, const RECT* caret) {
    using namespace win::core;
    if (!caret || !Find(hwnd)) return FALSE;
    WindowRecord* top = Find(RootOf(hwnd));
    if (!top || !top->frame || !top->frame->surface) return FALSE;
    const POINT origin = OriginInTopLevel(hwnd);
    top->frame->surface->SetTextCaret(origin.x + caret->left, origin.y + caret->top, caret->right - caret->left,
                                      caret->bottom - caret->top);
    return TRUE;
}
