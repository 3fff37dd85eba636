// What a display tells the desktop's assistive technologies (screen readers,
// magnifiers) about the windows it shows. The window system draws every
// control as pixels, so it describes them here as plain data: the display
// asks an AccessibleSource when a screen reader asks it, and hears of every
// change through its surface's AccessibleTree. Nothing of it costs anything
// while nobody asks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace display {

// One window of the window system; 0 is none.
using AccessibleId = std::uintptr_t;

enum class AccessibleRole {
    Frame,  // a top-level window with no more to say
    Dialog,
    Alert,  // a message box: read out as soon as it appears
    ToolTip,
    Panel,
    GroupBox,
    PushButton,
    CheckBox,
    RadioButton,
    ComboBox,
    Slider,
    Edit,
    Label,
    Icon,
};

enum AccessibleState : unsigned {
    StateEnabled = 1u << 0,
    StateFocusable = 1u << 1,
    StateFocused = 1u << 2,
    StateVisible = 1u << 3,
    StateShowing = 1u << 4,
    StateChecked = 1u << 5,
    StateEditable = 1u << 6,
    StateDefault = 1u << 7,  // the button Enter presses
    StatePressed = 1u << 8,
    StateExpanded = 1u << 9,  // a combo box's list is dropped down
};

struct AccessibleDescription {
    AccessibleRole role = AccessibleRole::Panel;
    std::string name;
    std::string description;  // the tooltip, when there is one
    unsigned states = 0;
    // In the client area of the top-level window, window pixels.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // What the accessible's actions are called ("click", "press"), in order.
    std::vector<std::string> actions;
    // Slider.
    bool hasValue = false;
    double value = 0;
    double minimum = 0;
    double maximum = 0;
    // Edit and label: the text, UTF-8, with the selection as byte offsets
    // into it; the caret is at selectionEnd.
    bool hasText = false;
    std::string text;
    int selectionStart = 0;
    int selectionEnd = 0;
    // Combo box: its list's entries and the one chosen, -1 for none.
    std::vector<std::string> items;
    int selectedItem = -1;
};

// The window system's side. Calls come on the GUI thread, from the loop;
// nothing here may run a nested loop, so what acts as the person would
// (a click) is posted.
class AccessibleSource {
public:
    virtual ~AccessibleSource() = default;
    // The windows inside `id`, in tab order.
    virtual std::vector<AccessibleId> Children(AccessibleId id) = 0;
    // The window `id` lies in; 0 for a top-level.
    virtual AccessibleId Parent(AccessibleId id) = 0;
    // False for a window that is gone.
    virtual bool Describe(AccessibleId id, AccessibleDescription* out) = 0;
    virtual bool DoAction(AccessibleId id, int action) = 0;
    virtual bool SetValue(AccessibleId id, double value) = 0;
    virtual bool Focus(AccessibleId id) = 0;
    // Byte offsets into the text, as Describe gives it.
    virtual bool SetSelection(AccessibleId id, int start, int end) = 0;
    virtual bool SelectItem(AccessibleId id, int index) = 0;
};

enum class AccessibleChange {
    Created,
    Destroyed,
    Shown,
    Hidden,
    Enabled,  // enabled or disabled: the state says which
    Focused,
    Text,       // text or caption
    Selection,  // the chosen entry of a list, or the selected text
    Value,
    Checked,
    Role,  // the top-level became another kind (a message box is an alert)
};

// The display's side, one for each surface that has one.
class AccessibleTree {
public:
    virtual ~AccessibleTree() = default;
    // The window the surface shows and who describes it.
    virtual void Attach(AccessibleSource* source, AccessibleId root) = 0;
    virtual void Changed(AccessibleId id, AccessibleChange change) = 0;
};

}  // namespace display
