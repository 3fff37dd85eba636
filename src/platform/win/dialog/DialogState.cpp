/*
 * Keeps one DialogState per window in a table keyed by handle, along with the rounding and style
 * helpers the other dialog code uses. A creator parks its procedure and starting state in a single
 * slot; the first DialogStateOf call for an unknown window empties the slot, installs the
 * procedure and stores a copy of the state. Later calls find that entry until ForgetDialogState
 * erases it. Neither the table nor the slot is locked, so dialogs have to stay on one thread.
 */
#include "platform/win/dialog/DialogState.h"

#include <cstdlib>
#include <unordered_map>

namespace win::dialog {

namespace {

std::unordered_map<HWND, DialogState>& States() {
    static std::unordered_map<HWND, DialogState> states;
    return states;
}

PendingCreation* g_pending = nullptr;

}  // namespace

DialogState* FindDialogState(HWND dialog) {
    auto it = States().find(dialog);
    return it == States().end() ? nullptr : &it->second;
}

DialogState& DialogStateOf(HWND dialog) {
    auto it = States().find(dialog);
    if (it != States().end()) return it->second;
    DialogState state;
    if (PendingCreation* pending = TakePendingCreation()) {
        // Copied, because the pending record belongs to the creator and ends with its call.
        state = pending->state;
        SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(pending->proc));
    }
    return States().emplace(dialog, state).first->second;
}

void ForgetDialogState(HWND dialog) { States().erase(dialog); }

void SetPendingCreation(PendingCreation* pending) { g_pending = pending; }

PendingCreation* TakePendingCreation() {
    PendingCreation* pending = g_pending;
    g_pending = nullptr;
    return pending;
}

// Adds half the divisor to the magnitude and restores the sign last: 7 * 6 / 4 gives 11 and -7 * 6
// / 4 gives -11. The 64-bit product cannot overflow.
int MulDivRound(int value, int numerator, int denominator) {
    if (denominator == 0) return -1;
    long long product = static_cast<long long>(value) * numerator;
    long long half = std::llabs(static_cast<long long>(denominator)) / 2;
    bool negative = (product < 0) != (denominator < 0);
    long long magnitude = (std::llabs(product) + half) / std::llabs(static_cast<long long>(denominator));
    return static_cast<int>(negative ? -magnitude : magnitude);
}

LRESULT DialogCodeOf(HWND control, UINT vk, MSG* msg) {
    if (!control || !IsWindow(control)) return 0;
    return SendMessageA(control, WM_GETDLGCODE, vk, reinterpret_cast<LPARAM>(msg));
}

bool IsPushButtonCode(LRESULT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)); }

bool IsShownAndEnabled(HWND control) {
    DWORD style = StyleOf(control);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

HWND DirectChildOf(HWND dialog, HWND hwnd) {
    while (hwnd && IsWindow(hwnd)) {
        HWND parent = GetParent(hwnd);
        if (parent == dialog) return (StyleOf(hwnd) & WS_CHILD) ? hwnd : nullptr;
        // GetParent returns the owner of a popup, so the climb stops here; otherwise a window
        // merely owned from inside the dialog would count as its child.
        if (!(StyleOf(hwnd) & WS_CHILD)) return nullptr;
        hwnd = parent;
    }
    return nullptr;
}

}  // namespace win::dialog
