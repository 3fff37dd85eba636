/*
 * Builds a screen reader's picture of one window from its styles and text and from what its
 * control answers to messages. DescribeWindow resets the result and sets the states common to all
 * windows, then passes it to one describer chosen by window class, or to DescribeTopLevel when the
 * window is not a child. The describers add to those states, so that order matters. Nothing is
 * cached between calls. The actions, items and value range filled in here are also what the
 * accessible source checks before it acts on a window.
 */
#include "platform/win/dialog/accessibility/WindowDescription.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/base/AsciiCase.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/controls/ToolTipControl.h"

namespace win::dialog {

namespace {

using display::AccessibleDescription;
using display::AccessibleRole;

enum class WindowClass { Dialog, Button, Static, Edit, ComboBox, Trackbar, ToolTip, Other };

// Window class names compare without regard to case, so the lookup does too. A class not in the
// table becomes Other, which DescribeWindow shows as a plain panel when the window is a child.
WindowClass ClassOf(HWND hwnd) {
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    static const struct {
        const char* name;
        WindowClass kind;
    } kClasses[] = {
        {WC_DIALOG, WindowClass::Dialog},       {WC_BUTTON, WindowClass::Button},
        {WC_STATIC, WindowClass::Static},       {WC_EDIT, WindowClass::Edit},
        {WC_COMBOBOX, WindowClass::ComboBox},   {TRACKBAR_CLASS, WindowClass::Trackbar},
        {TOOLTIPS_CLASS, WindowClass::ToolTip},
    };
    for (const auto& entry : kClasses)
        if (AsciiEqualNoCase(name, entry.name)) return entry.kind;
    return WindowClass::Other;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)); }

std::string TextOf(HWND hwnd) {
    const int length = GetWindowTextLengthA(hwnd);
    // One byte more than the length leaves room for the terminator that GetWindowTextA writes. The
    // resize then cuts the string to the count really copied, so a window without text gives an
    // empty string.
    std::string text(static_cast<std::size_t>(std::max(0, length)) + 1, '\0');
    text.resize(static_cast<std::size_t>(std::max(0, GetWindowTextA(hwnd, text.data(), length + 1))));
    return text;
}

bool IsTextLabel(HWND hwnd) {
    if (ClassOf(hwnd) != WindowClass::Static) return false;
    // The static type is a number held in the low style bits, not a set of flags, so it has to be
    // masked and compared whole.
    switch (StyleOf(hwnd) & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
        return true;
    default:
        return false;
    }
}

std::string LabelText(HWND label) {
    const std::string text = TextOf(label);
    return (StyleOf(label) & SS_NOPREFIX) ? text : WithoutMnemonics(text);
}

// A control with no caption of its own is named by the label that a person
// reads as its name: the one just left of it on its row, or else the one just
// above it, aligned with it. (The tab order does not tell: a dialog's labels
// need not come right before their controls.)
std::string NameFromLabel(HWND control) {
    // In pixels. For a control with left 100, top 50 and bottom 70, the middle is 60: a label to
    // the left must span y 60 and end between x 88 and 102. A label above must end between y 42
    // and 52 and start between x 96 and 104. The 2 in the tests below allows a slight overlap.
    constexpr int kLeftGap = 12;
    constexpr int kAboveGap = 8;
    constexpr int kAlignment = 4;
    RECT own;
    GetWindowRect(control, &own);
    const int middle = (own.top + own.bottom) / 2;
    std::string above;
    for (HWND sibling = GetWindow(control, GW_HWNDFIRST); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        if (sibling == control || !IsTextLabel(sibling) || !IsWindowVisible(sibling)) continue;
        RECT label;
        GetWindowRect(sibling, &label);
        const bool left = label.right <= own.left + 2 && own.left - label.right <= kLeftGap && label.top <= middle &&
                          middle <= label.bottom;
        const bool onTop = label.bottom <= own.top + 2 && own.top - label.bottom <= kAboveGap &&
                           std::abs(label.left - own.left) <= kAlignment;
        // A label above is only remembered, and only the first one with text, because a label to
        // the left may still come later among the siblings and takes precedence.
        if (!left && !(onTop && above.empty())) continue;
        std::string text = LabelText(sibling);
        if (text.empty()) continue;
        if (left) return text;
        above = std::move(text);
    }
    return above;
}

AccessibleRole ButtonRole(DWORD style) {
    // Default push buttons and the types not listed here fall through to PushButton;
    // DescribeButton marks the default one with a state instead.
    switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
        return AccessibleRole::CheckBox;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return AccessibleRole::RadioButton;
    case BS_GROUPBOX:
        return AccessibleRole::GroupBox;
    default:
        return AccessibleRole::PushButton;
    }
}

void DescribeButton(HWND hwnd, DWORD style, AccessibleDescription* out) {
    out->role = ButtonRole(style);
    out->name = WithoutMnemonics(TextOf(hwnd));
    // A group box is only a frame with a caption: it gets no focus, no action and no pressed or
    // checked state.
    if (out->role == AccessibleRole::GroupBox) return;
    out->states |= display::StateFocusable;
    out->actions = {"click"};
    const LRESULT state = SendMessageA(hwnd, BM_GETSTATE, 0, 0);
    if (state & BST_PUSHED) out->states |= display::StatePressed;
    if (state & BST_CHECKED) out->states |= display::StateChecked;
    if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) out->states |= display::StateDefault;
}

void DescribeStatic(HWND hwnd, DWORD style, AccessibleDescription* out) {
    const DWORD type = style & SS_TYPEMASK;
    if (type == SS_ICON || type == SS_BITMAP) {
        out->role = AccessibleRole::Icon;
        out->name = TextOf(hwnd);
        return;
    }
    // Owner-drawn statics count as labels here although IsTextLabel rejects them, so their window
    // text is still read out. NameFromLabel does not use them to name other controls.
    if (!IsTextLabel(hwnd) && type != SS_OWNERDRAW) {
        out->role = AccessibleRole::Panel;  // a frame or a filled rectangle
        return;
    }
    out->role = AccessibleRole::Label;
    out->name = LabelText(hwnd);
    out->hasText = true;
    out->text = out->name;
    // Without SS_NOTIFY the list stays empty, and DoAction then refuses every action index for
    // this label.
    if (style & SS_NOTIFY) out->actions = {"click"};
}

void DescribeEdit(HWND hwnd, DWORD style, AccessibleDescription* out) {
    out->role = AccessibleRole::Edit;
    out->name = NameFromLabel(hwnd);
    out->states |= display::StateFocusable;
    if (!(style & ES_READONLY)) out->states |= display::StateEditable;
    out->hasText = true;
    out->text = TextOf(hwnd);
    // The ends are fetched through pointers because the message's return value packs them into 16
    // bits each, too few for long text.
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    out->selectionStart = static_cast<int>(start);
    out->selectionEnd = static_cast<int>(end);
}

void DescribeComboBox(HWND hwnd, AccessibleDescription* out) {
    out->role = AccessibleRole::ComboBox;
    out->states |= display::StateFocusable;
    out->actions = {"press"};
    if (SendMessageA(hwnd, CB_GETDROPPEDSTATE, 0, 0)) out->states |= display::StateExpanded;
    const LRESULT count = SendMessageA(hwnd, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = SendMessageA(hwnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        // A failed length query gives a negative number, which is clamped to 0. The entry is still
        // added, if empty, so that positions in `items` stay equal to the box's own indexes, which
        // SelectItem sends back with CB_SETCURSEL.
        std::string item(static_cast<std::size_t>(std::max<LRESULT>(0, length)) + 1, '\0');
        const LRESULT copied =
            SendMessageA(hwnd, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
        item.resize(static_cast<std::size_t>(std::max<LRESULT>(0, copied)));
        out->items.push_back(std::move(item));
    }
    const LRESULT selected = SendMessageA(hwnd, CB_GETCURSEL, 0, 0);
    // With nothing selected the box answers CB_ERR, which is negative and becomes -1. The check
    // against `count` also keeps the lookup into `items` below within range.
    out->selectedItem = selected >= 0 && selected < count ? static_cast<int>(selected) : -1;
    out->name = NameFromLabel(hwnd);
    // Without a label, the entry shown in the box is what a person reads.
    if (out->name.empty() && out->selectedItem >= 0) out->name = out->items[static_cast<std::size_t>(selected)];
}

void DescribeTrackbar(HWND hwnd, AccessibleDescription* out) {
    out->role = AccessibleRole::Slider;
    out->name = NameFromLabel(hwnd);
    out->states |= display::StateFocusable;
    // Lets SetValue accept this window; it clamps the wanted position to the minimum and maximum
    // read here.
    out->hasValue = true;
    out->value = static_cast<double>(SendMessageA(hwnd, TBM_GETPOS, 0, 0));
    out->minimum = static_cast<double>(SendMessageA(hwnd, TBM_GETRANGEMIN, 0, 0));
    out->maximum = static_cast<double>(SendMessageA(hwnd, TBM_GETRANGEMAX, 0, 0));
}

// The alert mark outranks the class, so a message box is an Alert even though its window may be a
// dialog.
void DescribeTopLevel(HWND hwnd, WindowClass kind, bool alert, AccessibleDescription* out) {
    out->name = TextOf(hwnd);
    if (alert)
        out->role = AccessibleRole::Alert;
    else if (kind == WindowClass::Dialog)
        out->role = AccessibleRole::Dialog;
    else if (kind == WindowClass::ToolTip)
        out->role = AccessibleRole::ToolTip;
    else
        out->role = AccessibleRole::Frame;
}

void DescribePlace(HWND hwnd, AccessibleDescription* out) {
    RECT rect;
    GetWindowRect(hwnd, &rect);
    POINT origin{rect.left, rect.top};
    // Positions are relative to the client area of the top-level window. If that area starts at
    // (200, 100) on the screen, a child at (230, 140) is reported at (30, 40).
    ScreenToClient(GetAncestor(hwnd, GA_ROOT), &origin);
    out->x = origin.x;
    out->y = origin.y;
    out->width = rect.right - rect.left;
    out->height = rect.bottom - rect.top;
}

}  // namespace

std::string WithoutMnemonics(const std::string& caption) {
    std::string plain;
    plain.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // Skips the mark and copies the character after it unseen, so "Save && E&xit" gives "Save
        // & Exit". A lone '&' at the very end has nothing to mark and is kept.
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;  // "&&" is one '&'
        plain += caption[i];
    }
    return plain;
}

bool DescribeWindow(HWND hwnd, bool alert, display::AccessibleDescription* out) {
    // On this path `out` is left untouched.
    if (!IsWindow(hwnd)) return false;
    *out = AccessibleDescription{};
    const DWORD style = StyleOf(hwnd);
    const WindowClass kind = ClassOf(hwnd);
    if (IsWindowEnabled(hwnd)) out->states |= display::StateEnabled;
    if (style & WS_VISIBLE) out->states |= display::StateVisible;
    if (IsWindowVisible(hwnd)) out->states |= display::StateShowing;
    if (GetFocus() == hwnd) out->states |= display::StateFocused;
    // Top-level windows stop here: they get no tooltip description and no place.
    if (!(style & WS_CHILD)) {
        DescribeTopLevel(hwnd, kind, alert, out);
        return true;
    }
    switch (kind) {
    case WindowClass::Button:
        DescribeButton(hwnd, style, out);
        break;
    case WindowClass::Static:
        DescribeStatic(hwnd, style, out);
        break;
    case WindowClass::Edit:
        DescribeEdit(hwnd, style, out);
        break;
    case WindowClass::ComboBox:
        DescribeComboBox(hwnd, out);
        break;
    case WindowClass::Trackbar:
        DescribeTrackbar(hwnd, out);
        break;
    case WindowClass::Dialog:
    case WindowClass::ToolTip:
    case WindowClass::Other:
        out->role = AccessibleRole::Panel;
        out->name = TextOf(hwnd);
        break;
    }
    // Must follow the describers, which set StateFocusable without looking at whether the window
    // is enabled. Focus() refuses a window that lacks this state.
    if (!(out->states & display::StateEnabled)) out->states &= ~display::StateFocusable;
    out->description = controls::ToolTipTextFor(hwnd);
    // A tooltip that repeats the name would be read out twice.
    if (out->description == out->name) out->description.clear();
    DescribePlace(hwnd, out);
    return true;
}

}  // namespace win::dialog
