// Small helpers on a dialog's controls: dialog units, check boxes, numbers.
#include <cctype>
#include <cstdio>
#include <string>

#include "platform/win/Controls.h"
#include "platform/win/dialog/DialogState.h"

using namespace win::dialog;

// Converts in place with the units saved at creation, or with those of the window's current font
// when there are none. On failure the rectangle is left untouched.
BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    if (!rect || !IsWindow(dialog)) return FALSE;
    DialogState* state = FindDialogState(dialog);
    SIZE base = state ? state->baseUnits : SIZE{};
    if (base.cx <= 0 || base.cy <= 0) {
        base = GetDialogBaseUnitsForFont(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
    }
    if (base.cx <= 0 || base.cy <= 0) return FALSE;
    rect->left = MulDivRound(rect->left, base.cx, 4);
    rect->right = MulDivRound(rect->right, base.cx, 4);
    rect->top = MulDivRound(rect->top, base.cy, 8);
    rect->bottom = MulDivRound(rect->bottom, base.cy, 8);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    return button ? static_cast<UINT>(SendMessageA(button, BM_GETCHECK, 0, 0)) : BST_UNCHECKED;
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // Room enough for the longest result, "-2147483648", which is 11 characters and a terminator.
    char text[16];
    if (isSigned) {
        // The same 32 bits read as signed: 0xFFFFFFFF prints as "-1" here and as "4294967295"
        // below.
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    } else {
        std::snprintf(text, sizeof text, "%u", value);
    }
    return SetDlgItemTextA(dialog, id, text);
}

// Returns 0 for failure as well as for a real zero; only `translated` tells them apart. It is
// cleared first and set once the whole text has matched: spaces, a minus if signed, digits,
// spaces.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    HWND control = GetDlgItem(dialog, id);
    if (!control) return 0;
    int length = GetWindowTextLengthA(control);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowTextA(control, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));

    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    // For an unsigned read the minus is not consumed, so no digit follows and the call fails.
    if (isSigned && i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    size_t digitsStart = i;
    unsigned long long value = 0;
    // The negative limit is one higher so that -2147483648 is accepted. Checking after each digit
    // also keeps `value` far below the 64-bit range, however long the text is.
    const unsigned long long limit = isSigned ? (negative ? 2147483648ULL : 2147483647ULL) : 4294967295ULL;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        if (value > limit) return 0;
        ++i;
    }
    if (i == digitsStart) return 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i != text.size()) return 0;
    if (translated) *translated = TRUE;
    long long signedValue = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
    // Negative numbers wrap to their 32-bit pattern, -1 to 4294967295, and the caller casts back
    // to int.
    return static_cast<UINT>(signedValue);
}
