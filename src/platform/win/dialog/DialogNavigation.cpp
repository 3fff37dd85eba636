// Which control comes next for Tab and the arrow keys, and how the focus and
// the default push button move together.
#include <vector>

#include "platform/win/Controls.h"
#include "platform/win/dialog/DialogState.h"

namespace win::dialog {

namespace {

std::vector<HWND> ChildrenInOrder(HWND dialog) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

int IndexOf(const std::vector<HWND>& children, HWND hwnd) {
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i] == hwnd) return static_cast<int>(i);
    }
    return -1;
}

// Walks from `start` (exclusive) in one direction with wrap-around over
// children[first, last], returning the first one `eligible` accepts.
template <typename Eligible>
HWND WalkCircular(const std::vector<HWND>& children, int first, int last, int start, bool previous, Eligible eligible) {
    int count = last - first + 1;
    if (count <= 0) return nullptr;
    for (int step = 1; step <= count; ++step) {
        int offset = previous ? (start - first - step) : (start - first + step);
        int index = first + ((offset % count) + count) % count;
        if (eligible(children[index])) return children[index];
    }
    return nullptr;
}

}  // namespace

int DefaultIdOf(HWND dialog) {
    LRESULT answer = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    return HIWORD(static_cast<DWORD_PTR>(answer)) == DC_HASDEFID ? LOWORD(static_cast<DWORD_PTR>(answer)) : IDOK;
}

void UpdateDefaultButtonLook(HWND dialog, HWND focus) {
    HWND focusChild = DirectChildOf(dialog, focus);
    bool focusIsPushButton = focusChild && IsPushButtonCode(DialogCodeOf(focusChild));
    HWND wantsLook = focusIsPushButton ? focusChild : GetDlgItem(dialog, DefaultIdOf(dialog));
    if (wantsLook && !IsPushButtonCode(DialogCodeOf(wantsLook))) wantsLook = nullptr;
    for (HWND child : ChildrenInOrder(dialog)) {
        if (child != wantsLook && (DialogCodeOf(child) & DLGC_DEFPUSHBUTTON)) {
            SendMessageA(child, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        }
    }
    if (wantsLook && (DialogCodeOf(wantsLook) & DLGC_UNDEFPUSHBUTTON)) {
        SendMessageA(wantsLook, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
}

void SetDialogFocus(HWND dialog, HWND control) {
    if (!control || !IsWindow(control)) return;
    UpdateDefaultButtonLook(dialog, control);
    if (DialogState* state = FindDialogState(dialog)) {
        state->lastFocus = control;
        state->lastSeenFocus = control;
    }
    SetFocus(control);
    if (DialogCodeOf(control) & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
}

}  // namespace win::dialog

using namespace win::dialog;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    if (!IsWindow(dialog)) return nullptr;
    std::vector<HWND> children = ChildrenInOrder(dialog);
    if (children.empty()) return nullptr;
    auto eligible = [](HWND child) { return (StyleOf(child) & WS_TABSTOP) && IsShownAndEnabled(child); };
    HWND start = DirectChildOf(dialog, control);
    int last = static_cast<int>(children.size()) - 1;
    // With no control, the walk starts just outside the list so that the
    // first (or, backwards, the last) eligible child is found.
    int index = start ? IndexOf(children, start) : (previous ? 0 : last);
    HWND found = WalkCircular(children, 0, last, index, previous != FALSE, eligible);
    // As Windows does, a control with no other stop to go to keeps the focus.
    return found ? found : start;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    if (!IsWindow(dialog)) return nullptr;
    std::vector<HWND> children = ChildrenInOrder(dialog);
    if (children.empty()) return nullptr;
    HWND start = DirectChildOf(dialog, control);
    int index = start ? IndexOf(children, start) : 0;
    // A group runs from a WS_GROUP control up to the next one.
    int first = index;
    while (first > 0 && !(StyleOf(children[first]) & WS_GROUP)) --first;
    int last = index;
    while (last + 1 < static_cast<int>(children.size()) && !(StyleOf(children[last + 1]) & WS_GROUP)) ++last;
    HWND found = WalkCircular(children, first, last, index, previous != FALSE, IsShownAndEnabled);
    return found ? found : children[index];
}
