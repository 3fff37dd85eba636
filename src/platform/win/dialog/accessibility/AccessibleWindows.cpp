#include "platform/win/dialog/accessibility/AccessibleWindows.h"

#include <algorithm>
#include <set>

#include "platform/win/Controls.h"
#include "platform/win/dialog/accessibility/WindowDescription.h"
#include "platform/win/window/AccessibleEvents.h"
#include "platform/win/window/WindowHooks.h"

namespace win::dialog {

namespace {

using display::AccessibleId;

HWND HandleOf(AccessibleId id) { return reinterpret_cast<HWND>(id); }
AccessibleId IdOf(HWND hwnd) { return reinterpret_cast<AccessibleId>(hwnd); }

// Message boxes that are up; a handle is forgotten with its window.
std::set<HWND>& Alerts() {
    static std::set<HWND> alerts;
    return alerts;
}

bool IsAlert(HWND hwnd) {
    if (!Alerts().contains(hwnd)) return false;
    if (IsWindow(hwnd)) return true;
    Alerts().erase(hwnd);
    return false;
}

// What a screen reader does to a window goes through the message queue, as
// the person's own clicks do: the reader's call returns at once, and what the
// click starts (a conversion, a modal box) runs in the loop.
class WindowAccessibleSource final : public display::AccessibleSource {
public:
    std::vector<AccessibleId> Children(AccessibleId id) override {
        std::vector<AccessibleId> children;
        for (HWND child = GetWindow(HandleOf(id), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            children.push_back(IdOf(child));
        return children;
    }

    AccessibleId Parent(AccessibleId id) override {
        const HWND hwnd = HandleOf(id);
        return (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD) ? IdOf(GetParent(hwnd)) : 0;
    }

    bool Describe(AccessibleId id, display::AccessibleDescription* out) override {
        return DescribeWindow(HandleOf(id), IsAlert(HandleOf(id)), out);
    }

    bool DoAction(AccessibleId id, int action) override {
        display::AccessibleDescription d;
        const HWND hwnd = HandleOf(id);
        if (!Describe(id, &d) || action < 0 || action >= static_cast<int>(d.actions.size()) ||
            !(d.states & display::StateEnabled))
            return false;
        switch (d.role) {
        case display::AccessibleRole::PushButton:
        case display::AccessibleRole::CheckBox:
        case display::AccessibleRole::RadioButton:
            return PostMessageA(hwnd, BM_CLICK, 0, 0) != FALSE;
        case display::AccessibleRole::ComboBox:
            return PostMessageA(hwnd, CB_SHOWDROPDOWN, (d.states & display::StateExpanded) ? FALSE : TRUE, 0) != FALSE;
        case display::AccessibleRole::Label: {
            // A label that tells its parent of clicks (a link) takes one in
            // its middle.
            const LPARAM middle = MAKELPARAM(static_cast<WORD>(d.width / 2), static_cast<WORD>(d.height / 2));
            return PostMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, middle) != FALSE &&
                   PostMessageA(hwnd, WM_LBUTTONUP, 0, middle) != FALSE;
        }
        default:
            return false;
        }
    }

    bool SetValue(AccessibleId id, double value) override {
        display::AccessibleDescription d;
        const HWND hwnd = HandleOf(id);
        if (!Describe(id, &d) || !d.hasValue || !(d.states & display::StateEnabled)) return false;
        const auto position = static_cast<LPARAM>(std::clamp(value, d.minimum, d.maximum) + 0.5);
        // As a drag of the thumb ends: the parent hears the position, then
        // the end of the drag.
        const auto scroll = reinterpret_cast<LPARAM>(hwnd);
        const HWND parent = GetParent(hwnd);
        return PostMessageA(hwnd, TBM_SETPOS, TRUE, position) != FALSE &&
               PostMessageA(parent, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, static_cast<WORD>(position)), scroll) !=
                   FALSE &&
               PostMessageA(parent, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), scroll) != FALSE;
    }

    bool Focus(AccessibleId id) override {
        display::AccessibleDescription d;
        if (!Describe(id, &d) || !(d.states & display::StateFocusable)) return false;
        SetFocus(HandleOf(id));
        return GetFocus() == HandleOf(id);
    }

    bool SetSelection(AccessibleId id, int start, int end) override {
        display::AccessibleDescription d;
        if (!Describe(id, &d) || d.role != display::AccessibleRole::Edit) return false;
        SendMessageA(HandleOf(id), EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
        return true;
    }

    bool SelectItem(AccessibleId id, int index) override {
        display::AccessibleDescription d;
        const HWND hwnd = HandleOf(id);
        if (!Describe(id, &d) || index < 0 || index >= static_cast<int>(d.items.size()) ||
            !(d.states & display::StateEnabled))
            return false;
        // As a person's pick: the box changes, then its parent hears of it.
        const WPARAM command = MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), CBN_SELCHANGE);
        return PostMessageA(hwnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0) != FALSE &&
               PostMessageA(GetParent(hwnd), WM_COMMAND, command, reinterpret_cast<LPARAM>(hwnd)) != FALSE;
    }
};

}  // namespace

void InstallAccessibleWindows() {
    static WindowAccessibleSource source;
    win::core::Hooks().accessibleSource = &source;
}

void MarkAsAlert(HWND box) {
    Alerts().insert(box);
    win::core::TellAccessible(box, display::AccessibleChange::Role);
}

}  // namespace win::dialog
