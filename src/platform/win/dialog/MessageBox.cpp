// MessageBoxA: a real modal dialog built in code, laid out in pixels around
// its wrapped text once its font is known.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/dialog/ModalDialog.h"
#include "platform/win/dialog/Seams.h"
#include "platform/win/dialog/accessibility/AccessibleWindows.h"

namespace win::dialog {

namespace {

std::function<void(const MessageBoxReport&)>& MessageBoxSink() {
    static std::function<void(const MessageBoxReport&)> sink;
    return sink;
}

// Copies, so that a sink or observer may replace itself while it runs.
void ReportShown(const MessageBoxReport& report) {
    if (auto sink = MessageBoxSink()) sink(report);
    if (auto observer = MessageBoxObserver()) observer(report);
}

constexpr int kIconId = 20;
// Must differ from the button ids, since GetDlgItem finds the text by it. It also fits the 16 bits
// that CreateControls keeps of an id.
constexpr int kTextId = 0xFFFF;
constexpr int kIconSize = 32;

struct BoxButton {
    int id;
    const char* label;
};

// Lives on MessageBoxA's stack for the whole modal run. The dialog procedure reaches it through a
// pointer in DWLP_USER.
struct MessageBoxSetup {
    UINT type = 0;
    std::string text;
    std::vector<BoxButton> buttons;
    bool hasIcon = false;
};

// The order is both left to right and tab order, and the first entry becomes the default button.
// The ids are the values MessageBoxA returns. An unknown type gets a lone OK.
std::vector<BoxButton> ButtonsFor(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case 2:  // abort, retry, ignore
        return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case 3:  // yes, no, cancel
        return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case 5:  // retry, cancel
        return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default:
        return {{IDOK, "OK"}};
    }
}

// The "#number" form is what IconIdFromText reads when the static control is created. Null means
// no icon, and the layout then reserves no room for one.
const char* IconTextFor(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return "#32513";
    case MB_ICONQUESTION:
        return "#32514";
    case MB_ICONEXCLAMATION:
        return "#32515";
    case MB_ICONASTERISK:
        return "#32516";
    default:
        return nullptr;
    }
}

// DT_CALCRECT only computes the rectangle and draws nothing. The font must be selected first, and
// the old one put back before the DC is released. Without a DC the size is zero.
SIZE MeasureText(HWND control, HFONT font, const char* text, int maxWidth, UINT format) {
    HDC dc = GetDC(control);
    if (!dc) return SIZE{};
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{0, 0, maxWidth, 0};
    DrawTextA(dc, text, -1, &r, format | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// Replaces the template's nominal size and positions. It runs from WM_INITDIALOG, when the
// controls exist and the font they draw with can be measured.
void LayOut(HWND box, const MessageBoxSetup& setup) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(box, WM_GETFONT, 0, 0));
    SIZE base = GetDialogBaseUnitsForFont(font);
    // The same fallback as at creation, so that margins and buttons never shrink to nothing.
    if (base.cx <= 0 || base.cy <= 0) base = SIZE{6, 13};
    const int marginX = MulDivRound(8, base.cx, 4);
    const int marginY = MulDivRound(8, base.cy, 8);
    const int iconGap = MulDivRound(6, base.cx, 4);
    const int buttonGap = MulDivRound(4, base.cx, 4);
    const int buttonHeight = MulDivRound(14, base.cy, 8);
    const int minButtonWidth = MulDivRound(50, base.cx, 4);
    const int screenWidth = std::max(GetSystemMetrics(SM_CXSCREEN), 320);

    HWND textControl = GetDlgItem(box, kTextId);
    int textLeft = marginX + (setup.hasIcon ? kIconSize + iconGap : 0);
    // Text may fill two thirds of the screen less its margins, but gets at least eight base
    // widths. At 1920 pixels with base width 6 and an icon, textLeft is 12 + 32 + 9 = 53 and the
    // limit is 1280 - 53 - 12 = 1215.
    int maxTextWidth = std::max(screenWidth * 2 / 3 - textLeft - marginX, 8 * base.cx);
    SIZE text =
        MeasureText(textControl, font, setup.text.c_str(), maxTextWidth, DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    // A little slack so that the static wraps exactly where we measured.
    text.cx += 2;

    int buttonWidth = minButtonWidth;
    // All buttons share the width of the widest label plus a gap on each side, and never go below
    // 50 dialog units.
    for (const BoxButton& b : setup.buttons) {
        SIZE label = MeasureText(GetDlgItem(box, b.id), font, b.label, 1000, DT_SINGLELINE);
        buttonWidth = std::max(buttonWidth, static_cast<int>(label.cx) + 2 * buttonGap);
    }
    int count = static_cast<int>(setup.buttons.size());
    // Gaps lie only between buttons: with base width 6, three minimum-width buttons take 3 * 75 +
    // 2 * 6 = 237 pixels.
    int buttonsWidth = count * buttonWidth + (count - 1) * buttonGap;

    char caption[256] = {};
    GetWindowTextA(box, caption, sizeof caption);
    SIZE captionSize = MeasureText(box, font, caption, 1000, DT_SINGLELINE | DT_NOPREFIX);

    int contentHeight = std::max(static_cast<int>(text.cy), setup.hasIcon ? kIconSize : 0);
    // The widest of text, button row and caption decides, so a long title widens a box with a
    // short message.
    int clientWidth = std::max({textLeft + static_cast<int>(text.cx) + marginX, buttonsWidth + 2 * marginX,
                                static_cast<int>(captionSize.cx) + 6 * marginX});
    int buttonsTop = marginY + contentHeight + MulDivRound(7, base.cy, 8);
    int clientHeight = buttonsTop + buttonHeight + marginY;

    if (setup.hasIcon) MoveWindow(GetDlgItem(box, kIconId), marginX, marginY, kIconSize, kIconSize, FALSE);
    // Text lower than the icon is centred beside it: with a base height of 13, a 13-pixel line
    // next to a 32-pixel icon starts at 13 + 9 = 22.
    int textTop = marginY + (contentHeight - text.cy) / 2;
    MoveWindow(textControl, textLeft, textTop, text.cx, text.cy, FALSE);
    int x = (clientWidth - buttonsWidth) / 2;
    for (const BoxButton& b : setup.buttons) {
        MoveWindow(GetDlgItem(box, b.id), x, buttonsTop, buttonWidth, buttonHeight, FALSE);
        x += buttonWidth + buttonGap;
    }

    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    HWND owner = GetWindow(box, GW_OWNER);
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &area);
    // Centring over a small owner or one near the edge can give a negative corner; 0 keeps the top
    // left on the screen.
    int left = std::max(0, static_cast<int>(area.left + (area.right - area.left - clientWidth) / 2));
    int top = std::max(0, static_cast<int>(area.top + (area.bottom - area.top - clientHeight) / 2));
    SetWindowPos(box, nullptr, left, top, clientWidth, clientHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(box, nullptr, TRUE);
}

bool HasButton(const MessageBoxSetup& setup, int id) {
    return std::any_of(setup.buttons.begin(), setup.buttons.end(), [id](const BoxButton& b) { return b.id == id; });
}

INT_PTR MessageBoxProc(HWND box, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        // Stored before anything else, because WM_COMMAND ignores commands while this pointer is
        // null.
        SetWindowLongPtrA(box, DWLP_USER, lParam);
        LayOut(box, *reinterpret_cast<const MessageBoxSetup*>(lParam));
        // TRUE lets the creation code give the focus to the first tab stop, which is the first
        // button.
        return TRUE;
    }
    case WM_COMMAND: {
        const auto* setup = reinterpret_cast<const MessageBoxSetup*>(GetWindowLongPtrA(box, DWLP_USER));
        if (!setup || HIWORD(wParam) != BN_CLICKED) return FALSE;
        int id = LOWORD(wParam);
        if (id == IDCANCEL && !HasButton(*setup, IDCANCEL)) {
            // As Windows does, a lone OK button doubles as Cancel; boxes
            // that ask a question without Cancel cannot be escaped.
            if ((setup->type & MB_TYPEMASK) != MB_OK) return TRUE;
            id = IDOK;
        }
        // Only a button the box really has can end it, and its id becomes the result.
        if (HasButton(*setup, id)) EndDialog(box, id);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

}  // namespace

}  // namespace win::dialog

using namespace win::dialog;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    MessageBoxSetup setup;
    setup.type = type;
    setup.text = text ? text : "";
    setup.buttons = ButtonsFor(type);
    const char* iconText = IconTextFor(type);
    setup.hasIcon = iconText != nullptr;
    std::string captionText = caption ? caption : "Error";

    DialogTemplate tmpl;
    tmpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    tmpl.exStyle = WS_EX_DLGMODALFRAME;
    tmpl.cx = 100;
    tmpl.cy = 50;
    tmpl.caption = captionText.c_str();
    if (iconText) {
        DialogItemTemplate icon;
        icon.id = kIconId;
        icon.className = WC_STATIC;
        icon.text = iconText;
        icon.style = SS_ICON;
        tmpl.items.push_back(icon);
    }
    DialogItemTemplate label;
    label.id = kTextId;
    label.className = WC_STATIC;
    label.text = setup.text.c_str();
    label.style = SS_LEFT | SS_NOPREFIX;
    tmpl.items.push_back(label);
    for (size_t i = 0; i < setup.buttons.size(); ++i) {
        DialogItemTemplate button;
        button.id = setup.buttons[i].id;
        button.className = WC_BUTTON;
        button.text = setup.buttons[i].label;
        button.style = WS_TABSTOP | (i == 0 ? (BS_DEFPUSHBUTTON | WS_GROUP) : BS_PUSHBUTTON);
        tmpl.items.push_back(button);
    }

    HWND realOwner = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    INT_PTR result =
        RunModalDialog(nullptr, tmpl, realOwner, MessageBoxProc, reinterpret_cast<LPARAM>(&setup), [&](HWND box) {
            MarkAsAlert(box);
            if (setup.hasIcon) MessageBeep(type & MB_ICONMASK);
            ReportShown({box, realOwner, captionText, setup.text, type});
        });
    // As Windows does, a box that could not run to its end answers 0.
    return result < 0 ? 0 : static_cast<int>(result);
}

std::function<void(const win::MessageBoxReport&)>& win::dialog::MessageBoxObserver() {
    static std::function<void(const win::MessageBoxReport&)> observer;
    return observer;
}

void win::SetMessageBoxSink(std::function<void(const win::MessageBoxReport&)> sink) {
    dialog::MessageBoxSink() = std::move(sink);
}
