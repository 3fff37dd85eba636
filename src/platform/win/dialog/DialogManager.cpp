// The dialog manager's keyboard: Tab and the arrows between controls, Enter
// and Escape as the default and Cancel buttons, and mnemonics.
#include <string>
#include <vector>

#include "platform/win/Controls.h"
#include "platform/base/AsciiCase.h"
#include "platform/win/dialog/DialogState.h"

namespace win::dialog {

namespace {

// The high bit means the key is down; the low bit is only its toggle state.
bool ShiftHeld() { return (GetKeyState(static_cast<int>(VK_SHIFT)) & 0x8000) != 0; }

std::string TextOf(HWND hwnd) {
    int length = GetWindowTextLengthA(hwnd);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int got = GetWindowTextA(hwnd, text.data(), length + 1);
    // Cut to what was really copied, which may be less than the length announced.
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return text;
}

// The letter after a single '&' ("&&" is a literal ampersand), lower-cased.
int MnemonicOf(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<unsigned char>(AsciiLower(text[i + 1]));
    }
    return 0;
}

// A disabled button beeps and sends nothing. A missing one still sends the command, with a null
// handle, so a dialog without an OK button can still answer Enter.
void ClickCommand(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// A focused push button takes Enter ahead of the dialog's default id.
void PressEnter(HWND dialog, HWND focusChild) {
    if (focusChild && IsPushButtonCode(DialogCodeOf(focusChild))) {
        ClickCommand(dialog, GetDlgCtrlID(focusChild));
        return;
    }
    ClickCommand(dialog, DefaultIdOf(dialog));
}

// Unlike Enter, this does not look at the button's state: IDCANCEL is sent even if the Cancel
// button is disabled or absent.
void PressEscape(HWND dialog) {
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
}

// By its dialog code, or by its style for buttons that do not report one.
bool IsAutoRadioButton(HWND control) {
    if (DialogCodeOf(control) & DLGC_RADIOBUTTON) return true;
    char cls[16] = {};
    GetClassNameA(control, cls, sizeof cls);
    return AsciiEqualNoCase(cls, WC_BUTTON) && (StyleOf(control) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
}

void MoveInGroup(HWND dialog, HWND focusChild, bool previous) {
    HWND next = GetNextDlgGroupItem(dialog, focusChild, previous ? TRUE : FALSE);
    // In a group with no other usable control the walk comes back to the same one, and nothing is
    // clicked.
    if (!next || next == focusChild) return;
    SetDialogFocus(dialog, next);
    // As Windows does, arrowing onto a radio button selects it.
    if (IsWindow(next) && IsAutoRadioButton(next)) SendMessageA(next, BM_CLICK, 0, 0);
}

// The control whose text carries `letter` as its mnemonic, searched from the
// one after the focus, as Windows does, so that repeated presses cycle.
bool ActivateMnemonic(HWND dialog, HWND focusChild, int letter) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    size_t count = children.size();
    // With no focused child the search starts at the first control. If the last one has the focus,
    // start equals count and the modulo below wraps it to 0.
    size_t start = 0;
    for (size_t i = 0; i < count; ++i) {
        if (children[i] == focusChild) start = i + 1;
    }
    // The focused control is tried last, so its own mnemonic still works when no other control
    // shares the letter.
    for (size_t step = 0; step < count; ++step) {
        HWND child = children[(start + step) % count];
        if (!IsShownAndEnabled(child)) continue;
        LRESULT code = DialogCodeOf(child);
        // Such a label draws '&' as plain text, so it carries no mnemonic.
        if ((code & DLGC_STATIC) && (StyleOf(child) & SS_NOPREFIX)) continue;
        if (MnemonicOf(TextOf(child)) != letter) continue;
        if (code & DLGC_STATIC) {
            // A label's mnemonic goes to the control after it.
            size_t index = (start + step) % count;
            // Looks forward with wrap-around, passing over other labels and hidden or disabled
            // controls. If nothing can take the focus, the key still counts as used.
            for (size_t k = 1; k < count; ++k) {
                HWND next = children[(index + k) % count];
                if (IsShownAndEnabled(next) && !(DialogCodeOf(next) & DLGC_STATIC)) {
                    SetDialogFocus(dialog, next);
                    return true;
                }
            }
            return true;
        }
        // A push button is clicked without first being given the focus here. Check boxes and radio
        // buttons get the focus first, and are clicked only if they survive the focus change;
        // other controls just take the focus.
        if (IsPushButtonCode(code)) {
            SendMessageA(child, BM_CLICK, 0, 0);
        } else if (code & (DLGC_BUTTON | DLGC_RADIOBUTTON)) {
            SetDialogFocus(dialog, child);
            if (IsWindow(child)) SendMessageA(child, BM_CLICK, 0, 0);
        } else {
            SetDialogFocus(dialog, child);
        }
        return true;
    }
    return false;
}

// Virtual-key codes for letters and digits equal their upper-case ASCII codes. Leaving out the
// rest lets keys such as Alt+F4 go on to the system.
bool IsMnemonicKey(WPARAM vk) { return (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'); }

}  // namespace

}  // namespace win::dialog

using namespace win::dialog;

BOOL IsDialogMessageA(HWND dialog, MSG* msg) {
    if (!msg || !IsWindow(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    DialogState* state = FindDialogState(dialog);
    if (!state) return FALSE;

    HWND focus = GetFocus();
    HWND focusChild = DirectChildOf(dialog, focus);
    if (focusChild && focus != state->lastSeenFocus) {
        // The focus moved without us (a click): the default look follows it.
        state->lastSeenFocus = focus;
        state->lastFocus = focus;
        UpdateDefaultButtonLook(dialog, focus);
    }
    UINT vk = static_cast<UINT>(msg->wParam);
    LRESULT code = (focus && focus != dialog) ? DialogCodeOf(focus, vk, msg) : 0;

    switch (msg->message) {
    case WM_KEYDOWN:
        switch (vk) {
        case VK_TAB:
            if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) return FALSE;
            if (HWND next = GetNextDlgTabItem(dialog, focusChild, ShiftHeld() ? TRUE : FALSE)) {
                SetDialogFocus(dialog, next);
            }
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)) return FALSE;
            if (focusChild) MoveInGroup(dialog, focusChild, vk == VK_LEFT || vk == VK_UP);
            return TRUE;
        case VK_RETURN:
            if (code & DLGC_WANTALLKEYS) return FALSE;
            PressEnter(dialog, focusChild);
            return TRUE;
        case VK_ESCAPE:
            if (code & DLGC_WANTALLKEYS) return FALSE;
            PressEscape(dialog);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_CHAR:
        if (vk == '\r' || vk == '\n' || vk == 0x1B) return (code & DLGC_WANTALLKEYS) ? FALSE : TRUE;
        if (vk == '\t') return (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) ? FALSE : TRUE;
        if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) return FALSE;
        if (vk > ' ' && vk < 0x80) return ActivateMnemonic(dialog, focusChild, AsciiLower(static_cast<int>(vk)));
        return FALSE;
    case WM_SYSKEYDOWN:
        if (!IsMnemonicKey(vk)) return FALSE;
        state->swallowNextSysChar = true;
        if (ActivateMnemonic(dialog, focusChild, AsciiLower(static_cast<int>(vk)))) return TRUE;
        MessageBeep(0);
        return TRUE;
    case WM_SYSCHAR:
        if (state->swallowNextSysChar) {
            state->swallowNextSysChar = false;
            return TRUE;
        }
        if (vk > ' ' && vk < 0x80 && ActivateMnemonic(dialog, focusChild, AsciiLower(static_cast<int>(vk)))) {
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}
