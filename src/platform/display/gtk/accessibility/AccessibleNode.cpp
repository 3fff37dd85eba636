/*
 * Answers ATK's questions about a window, a combo box's list or one of its entries by asking the
 * window system through the tree at the time of the call. A plain node offers component and action
 * interfaces, and two derived types add text or value. ATK enters through the class and interface
 * tables at the end of each section; the methods reach the tree through TreeOf, which gives null
 * once a node is defunct, so they fall back to an empty answer. NewAccessibleNode has to fill in
 * the key before a node can answer, and OrphanAccessibleNode cuts it off from the tree while
 * others may still hold references.
 */
#include "platform/display/gtk/accessibility/AccessibleNode.h"

#include <algorithm>

#include "platform/display/gtk/accessibility/AtkAccessibleTree.h"
#include "platform/display/gtk/accessibility/AccessibleText.h"

namespace display::gtk {

namespace {

// Storage for strings lent to ATK, whose callers do not free a name or description. A pointer
// handed out holds until the same question is asked again or the node is finalized.
struct NodeStrings {
    std::string name;
    std::string description;
    std::string told;
};

}  // namespace

}  // namespace display::gtk

using display::AccessibleDescription;
using display::AccessibleRole;
using display::gtk::AtkAccessibleTree;
using display::gtk::NodeKey;
using display::gtk::NodeKind;

extern "C" {

// The AtkObject has to come first, as the casts between the two types rely on a shared address.
// GObject allocates zeroed memory and runs no C++ constructors, so the strings sit behind a
// pointer that NodeInit fills.
struct TonecastNode {
    AtkObject parent;
    NodeKey key;
    display::gtk::NodeStrings* strings;
    // Set once and not cleared again. From then on key.tree may point to a tree that no longer
    // exists.
    gboolean defunct;
};

struct TonecastNodeClass {
    AtkObjectClass parentClass;
};

// The kinds differ only in the interfaces they offer, so that a screen
// reader finds text on what has text and a value on what has one.
struct TonecastTextNode {
    // The whole base node comes first, so NodeOf works on the derived types too.
    TonecastNode parent;
};
struct TonecastTextNodeClass {
    TonecastNodeClass parentClass;
};
struct TonecastValueNode {
    TonecastNode parent;
};
struct TonecastValueNodeClass {
    TonecastNodeClass parentClass;
};

}  // extern "C"

namespace {

void ComponentInit(AtkComponentIface* iface);
void ActionInit(AtkActionIface* iface);
void TextInit(AtkTextIface* iface);
void ValueInit(AtkValueIface* iface);

}  // namespace

// These macros declare the init functions defined further down and the tonecast_node_parent_class
// used for chaining up. The two derived types inherit the component and action interfaces and add
// one of their own.
G_DEFINE_TYPE_WITH_CODE(TonecastNode, tonecast_node, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, ComponentInit)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, ActionInit))
G_DEFINE_TYPE_WITH_CODE(TonecastTextNode, tonecast_text_node, tonecast_node_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, TextInit))
G_DEFINE_TYPE_WITH_CODE(TonecastValueNode, tonecast_value_node, tonecast_node_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_VALUE, ValueInit))

namespace {

TonecastNode* NodeOf(gpointer object) { return reinterpret_cast<TonecastNode*>(object); }

// The gate to the tree: the raw pointer in the key is followed only while the node is not defunct.
AtkAccessibleTree* TreeOf(gpointer object) {
    TonecastNode* node = NodeOf(object);
    return node->defunct ? nullptr : node->key.tree;
}

// What the window system says of the node's window now; false once it is gone.
bool DescribeNode(gpointer object, AccessibleDescription* out) {
    AtkAccessibleTree* tree = TreeOf(object);
    return tree && tree->Describe(NodeOf(object)->key.id, out);
}

// Returns a reference, so an index out of range needs a static empty string to refer to. With 3
// items, both -1 and 3 give that one. Otherwise the result lives only as long as `combo`, and the
// caller copies it at once.
const std::string& ItemName(const AccessibleDescription& combo, int index) {
    static const std::string none;
    return index >= 0 && index < static_cast<int>(combo.items.size()) ? combo.items[static_cast<std::size_t>(index)]
                                                                      : none;
}

// ---- AtkObject

void NodeInit(TonecastNode* node) { node->strings = new display::gtk::NodeStrings; }

// The strings came from new, and GObject would free only the instance's own memory. Chaining up
// lets AtkObject release what it holds, such as its parent.
void NodeFinalize(GObject* object) {
    delete NodeOf(object)->strings;
    G_OBJECT_CLASS(tonecast_node_parent_class)->finalize(object);
}

// The description is a local, so the name is copied into the node before its characters are
// returned. A list takes the name of its combo box, and an entry takes its own item's text. A
// window that is gone gives null.
const gchar* NodeName(AtkObject* object) {
    AccessibleDescription d;
    if (!DescribeNode(object, &d)) return nullptr;
    TonecastNode* node = NodeOf(object);
    switch (node->key.kind) {
    case NodeKind::Window:
        node->strings->name = d.name;
        break;
    case NodeKind::List:
        node->strings->name = d.name;
        break;
    case NodeKind::Item:
        node->strings->name = ItemName(d, node->key.index);
        break;
    }
    return node->strings->name.c_str();
}

const gchar* NodeDescription(AtkObject* object) {
    AccessibleDescription d;
    // The kind is tested first because a list or an entry carries the combo box's id and would
    // otherwise repeat its description.
    if (NodeOf(object)->key.kind != NodeKind::Window || !DescribeNode(object, &d) || d.description.empty())
        return nullptr;
    NodeOf(object)->strings->description = d.description;
    return NodeOf(object)->strings->description.c_str();
}

// Has to agree with NodeRefChild, branch by branch. A combo box with 5 items counts 1 child, its
// list; the list counts 5, and each entry 0.
gint NodeChildCount(AtkObject* object) {
    AtkAccessibleTree* tree = TreeOf(object);
    if (!tree) return 0;
    const NodeKey& key = NodeOf(object)->key;
    if (key.kind == NodeKind::Item) return 0;
    if (object->role == ATK_ROLE_COMBO_BOX) return 1;
    if (key.kind == NodeKind::List) {
        AccessibleDescription d;
        return tree->Describe(key.id, &d) ? static_cast<gint>(d.items.size()) : 0;
    }
    return static_cast<gint>(tree->Children(key.id).size());
}

// The caller gets a reference of its own to release. Child nodes come into being here as they are
// asked for, and a null result means that the index is out of range or the child could not be
// described.
AtkObject* NodeRefChild(AtkObject* object, gint index) {
    AtkAccessibleTree* tree = TreeOf(object);
    if (!tree || index < 0) return nullptr;
    const NodeKey& key = NodeOf(object)->key;
    if (key.kind == NodeKind::Item) return nullptr;
    if (object->role == ATK_ROLE_COMBO_BOX) return index == 0 ? tree->RefList(key.id, object) : nullptr;
    if (key.kind == NodeKind::List) return tree->RefItem(key.id, index);
    const std::vector<display::AccessibleId> children = tree->Children(key.id);
    if (index >= static_cast<gint>(children.size())) return nullptr;
    return tree->RefWindow(children[static_cast<std::size_t>(index)], key.id, object);
}

gint NodeIndexInParent(AtkObject* object) {
    AtkAccessibleTree* tree = TreeOf(object);
    if (!tree) return -1;
    const NodeKey& key = NodeOf(object)->key;
    if (key.kind == NodeKind::List) return 0;
    if (key.kind == NodeKind::Item) return key.index;
    // The siblings are asked for afresh, so the index follows their present order: among 7, 9, 12
    // the id 12 gives 2. A window no longer among them gives -1.
    const std::vector<display::AccessibleId> siblings = tree->Children(key.parent);
    auto it = std::find(siblings.begin(), siblings.end(), key.id);
    return it == siblings.end() ? -1 : static_cast<gint>(it - siblings.begin());
}

void AddWindowStates(AtkStateSet* set, const AccessibleDescription& d) {
    using namespace display;
    // One bit of the window system stands for two ATK states, which are also announced together
    // when it changes.
    if (d.states & StateEnabled) {
        atk_state_set_add_state(set, ATK_STATE_ENABLED);
        atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
    }
    if (d.states & StateFocusable) atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
    if (d.states & StateFocused) atk_state_set_add_state(set, ATK_STATE_FOCUSED);
    if (d.states & StateVisible) atk_state_set_add_state(set, ATK_STATE_VISIBLE);
    if (d.states & StateShowing) atk_state_set_add_state(set, ATK_STATE_SHOWING);
    if (d.states & StateChecked) atk_state_set_add_state(set, ATK_STATE_CHECKED);
    if (d.states & StateEditable) atk_state_set_add_state(set, ATK_STATE_EDITABLE);
    if (d.states & StateDefault) atk_state_set_add_state(set, ATK_STATE_DEFAULT);
    if (d.states & StatePressed) atk_state_set_add_state(set, ATK_STATE_PRESSED);
    if (d.states & StateExpanded) atk_state_set_add_state(set, ATK_STATE_EXPANDED);
    // Derived from the role and not from a state bit, so that an unchecked box still shows that it
    // can be checked.
    if (d.role == AccessibleRole::CheckBox || d.role == AccessibleRole::RadioButton)
        atk_state_set_add_state(set, ATK_STATE_CHECKABLE);
    if (d.role == AccessibleRole::ComboBox) atk_state_set_add_state(set, ATK_STATE_EXPANDABLE);
    if (d.role == AccessibleRole::Edit || d.role == AccessibleRole::Label)
        atk_state_set_add_state(set, ATK_STATE_SINGLE_LINE);
    if (d.role == AccessibleRole::Slider) atk_state_set_add_state(set, ATK_STATE_HORIZONTAL);
}

AtkStateSet* NodeStates(AtkObject* object) {
    // The parent class supplies the set, and its reference passes on to the caller.
    AtkStateSet* set = ATK_OBJECT_CLASS(tonecast_node_parent_class)->ref_state_set(object);
    AccessibleDescription d;
    if (!DescribeNode(object, &d)) {
        // Reached both when the node was orphaned and when the window system no longer knows the
        // window.
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    const NodeKey& key = NodeOf(object)->key;
    if (key.kind == NodeKind::Window) {
        AddWindowStates(set, d);
        return set;
    }
    // The list and its entries show while the list is dropped down.
    const bool shown = (d.states & display::StateExpanded) != 0;
    // `d` describes the combo box here, so its bits are not copied to the list or entry. A closed
    // list is visible but not showing; dropping it down adds only the showing state.
    atk_state_set_add_state(set, ATK_STATE_ENABLED);
    atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
    atk_state_set_add_state(set, ATK_STATE_VISIBLE);
    if (shown) atk_state_set_add_state(set, ATK_STATE_SHOWING);
    if (key.kind == NodeKind::Item) {
        atk_state_set_add_state(set, ATK_STATE_SELECTABLE);
        // Compared at each call, so no node stores whether it is selected. A selectedItem that
        // matches no entry leaves them all unselected.
        if (key.index == d.selectedItem) atk_state_set_add_state(set, ATK_STATE_SELECTED);
    }
    return set;
}

// ---- AtkComponent

void NodeExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coordinates) {
    *x = *y = *width = *height = 0;
    // The results were zeroed first, so a node without a window gives an empty rectangle and not
    // leftover values.
    AccessibleDescription d;
    AtkAccessibleTree* tree = TreeOf(component);
    if (!tree || !DescribeNode(component, &d)) return;
    int originX = 0, originY = 0;
    // The description's position counts from the drawing area, and the tree says where that area
    // lies in the coordinates asked for. An origin of (100, 50) and a window at (10, 20) give
    // (110, 70). A list or entry gives the rectangle of its combo box, whose id it carries.
    tree->Origin(coordinates, &originX, &originY);
    *x = originX + d.x;
    *y = originY + d.y;
    *width = d.width;
    *height = d.height;
}

gboolean NodeGrabFocus(AtkComponent* component) {
    AtkAccessibleTree* tree = TreeOf(component);
    // A list or entry refuses, since its id would move the focus to the combo box.
    return tree && NodeOf(component)->key.kind == NodeKind::Window && tree->Source()->Focus(NodeOf(component)->key.id);
}

AtkLayer NodeLayer(AtkComponent*) { return ATK_LAYER_WIDGET; }

void ComponentInit(AtkComponentIface* iface) {
    iface->get_extents = NodeExtents;
    iface->grab_focus = NodeGrabFocus;
    iface->get_layer = NodeLayer;
}

// ---- AtkAction: a window's own; an entry of a list is chosen by its click.

gint ActionCount(AtkAction* action) {
    const NodeKind kind = NodeOf(action)->key.kind;
    if (kind == NodeKind::List) return 0;
    // An entry's single action is fixed, so the window system is asked only about windows.
    if (kind == NodeKind::Item) return 1;
    AccessibleDescription d;
    return DescribeNode(action, &d) ? static_cast<gint>(d.actions.size()) : 0;
}

const gchar* ActionName(AtkAction* action, gint index) {
    // Static strings: ATK hands them out without a copy.
    static const char* const kNames[] = {"click", "press", "activate"};
    const NodeKind kind = NodeOf(action)->key.kind;
    if (kind == NodeKind::Item) return index == 0 ? kNames[0] : nullptr;
    AccessibleDescription d;
    if (kind != NodeKind::Window || !DescribeNode(action, &d) || index < 0 ||
        index >= static_cast<gint>(d.actions.size()))
        return nullptr;
    // The description's strings die with this call, so the matching literal is returned in their
    // place. A name that is not in the table gives null.
    for (const char* name : kNames)
        if (d.actions[static_cast<std::size_t>(index)] == name) return name;
    return nullptr;
}

gboolean ActionDo(AtkAction* action, gint index) {
    AtkAccessibleTree* tree = TreeOf(action);
    if (!tree || index < 0) return FALSE;
    const NodeKey& key = NodeOf(action)->key;
    // An entry has no window of its own, so its click turns into a selection in the combo box. For
    // a window, the index is the position in the description's actions, the same one ActionName
    // uses.
    if (key.kind == NodeKind::Item) return index == 0 && tree->Source()->SelectItem(key.id, key.index);
    return key.kind == NodeKind::Window && tree->Source()->DoAction(key.id, index);
}

void ActionInit(AtkActionIface* iface) {
    iface->get_n_actions = ActionCount;
    iface->get_name = ActionName;
    iface->get_localized_name = ActionName;
    iface->do_action = ActionDo;
}

// ---- AtkText: offsets in characters, the window system's in bytes.

display::gtk::AccessibleText TextOf(gpointer object) {
    // Built anew for each question, so offsets refer to the text as it is now. Without a window or
    // text the result is an empty AccessibleText, with length and caret 0.
    AccessibleDescription d;
    if (!DescribeNode(object, &d) || !d.hasText) return {};
    return display::gtk::AccessibleText(d.text, d.selectionStart, d.selectionEnd);
}

// Slice allocates the string, and whoever asked ATK for it frees it.
gchar* TextGet(AtkText* text, gint start, gint end) { return TextOf(text).Slice(start, end); }

gint TextCount(AtkText* text) { return TextOf(text).Length(); }

gint TextCaret(AtkText* text) { return TextOf(text).Caret(); }

gunichar TextCharacter(AtkText* text, gint offset) { return TextOf(text).CharacterAt(offset); }

gchar* TextString(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start, gint* end) {
    return TextOf(text).StringAt(offset, granularity, start, end);
}

gint TextSelectionCount(AtkText* text) { return TextOf(text).HasSelection() ? 1 : 0; }

gchar* TextSelection(AtkText* text, gint index, gint* start, gint* end) {
    const display::gtk::AccessibleText t = TextOf(text);
    *start = *end = 0;
    // There is at most one selection, so only index 0 can name it.
    if (index != 0 || !t.HasSelection()) return nullptr;
    t.Selection(start, end);
    return t.Slice(*start, *end);
}

// Turns character offsets into the window system's bytes. In "héllo" the é takes two bytes, so
// characters 1 to 2 go out as bytes 1 to 3. ByteOffset takes a negative offset as 0 and one past
// the end as the full length.
gboolean TextSelect(AtkText* text, gint start, gint end) {
    AtkAccessibleTree* tree = TreeOf(text);
    if (!tree) return FALSE;
    const display::gtk::AccessibleText t = TextOf(text);
    return tree->Source()->SetSelection(NodeOf(text)->key.id, t.ByteOffset(start), t.ByteOffset(end));
}

gboolean TextSetSelection(AtkText* text, gint index, gint start, gint end) {
    return index == 0 && TextSelect(text, start, end);
}

gboolean TextRemoveSelection(AtkText* text, gint index) {
    if (index != 0) return FALSE;
    // Removing the selection means collapsing it onto the caret: with the caret at 4 it becomes 4
    // to 4, which HasSelection reports as none.
    const gint caret = TextCaret(text);
    return TextSelect(text, caret, caret);
}

gboolean TextSetCaret(AtkText* text, gint offset) { return TextSelect(text, offset, offset); }

void TextInit(AtkTextIface* iface) {
    iface->get_text = TextGet;
    iface->get_character_count = TextCount;
    iface->get_caret_offset = TextCaret;
    iface->set_caret_offset = TextSetCaret;
    iface->get_character_at_offset = TextCharacter;
    iface->get_string_at_offset = TextString;
    iface->get_n_selections = TextSelectionCount;
    iface->get_selection = TextSelection;
    iface->add_selection = TextSelect;
    iface->set_selection = TextSetSelection;
    iface->remove_selection = TextRemoveSelection;
}

// ---- AtkValue

void ValueFill(AtkValue* value, GValue* out, double AccessibleDescription::*which) {
    AccessibleDescription d;
    // Leaves `out` uninitialized when there is no value to give. g_value_init needs a zeroed
    // GValue, so `out` must not hold a value on entry.
    if (!DescribeNode(value, &d) || !d.hasValue) return;
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, d.*which);
}

void ValueCurrent(AtkValue* value, GValue* out) { ValueFill(value, out, &AccessibleDescription::value); }
void ValueMinimum(AtkValue* value, GValue* out) { ValueFill(value, out, &AccessibleDescription::minimum); }
void ValueMaximum(AtkValue* value, GValue* out) { ValueFill(value, out, &AccessibleDescription::maximum); }

void ValueAndText(AtkValue* value, gdouble* current, gchar** text) {
    AccessibleDescription d;
    *current = DescribeNode(value, &d) && d.hasValue ? d.value : 0;
    // The text is optional and belongs to the caller. "%g" drops trailing zeros, so 50.0 reads as
    // "50".
    if (text) *text = g_strdup_printf("%g", *current);
}

AtkRange* ValueRange(AtkValue* value) {
    AccessibleDescription d;
    // Null says that there is no range; otherwise the caller owns the new one.
    if (!DescribeNode(value, &d) || !d.hasValue) return nullptr;
    return atk_range_new(d.minimum, d.maximum, nullptr);
}

gdouble ValueIncrement(AtkValue*) { return 1; }

void ValueSet(AtkValue* value, gdouble newValue) {
    // This ATK call has no result, so whether the window system took the value is not reported;
    // ValueSetCurrent does report it.
    if (AtkAccessibleTree* tree = TreeOf(value)) tree->Source()->SetValue(NodeOf(value)->key.id, newValue);
}

gboolean ValueSetCurrent(AtkValue* value, const GValue* newValue) {
    AtkAccessibleTree* tree = TreeOf(value);
    // g_value_get_double works only on a double, so a GValue holding another type, an integer for
    // instance, is refused and not converted.
    if (!tree || !G_VALUE_HOLDS(newValue, G_TYPE_DOUBLE)) return FALSE;
    return tree->Source()->SetValue(NodeOf(value)->key.id, g_value_get_double(newValue));
}

// Fills in both the GValue entries and the newer ones that use plain doubles, so a caller of
// either finds an answer.
void ValueInit(AtkValueIface* iface) {
    iface->get_current_value = ValueCurrent;
    iface->get_minimum_value = ValueMinimum;
    iface->get_maximum_value = ValueMaximum;
    iface->set_current_value = ValueSetCurrent;
    iface->get_value_and_text = ValueAndText;
    iface->get_range = ValueRange;
    iface->get_increment = ValueIncrement;
    iface->set_value = ValueSet;
}

}  // namespace

// G_DEFINE_TYPE fixes this name and expects a static function outside the unnamed namespace, hence
// the forwarding.
static void tonecast_node_init(TonecastNode* node) { NodeInit(node); }

// A derived class starts as a copy of this filled table, so text and value nodes answer these
// questions in the same way.
static void tonecast_node_class_init(TonecastNodeClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = NodeFinalize;
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = NodeName;
    atk->get_description = NodeDescription;
    atk->get_n_children = NodeChildCount;
    atk->ref_child = NodeRefChild;
    atk->get_index_in_parent = NodeIndexInParent;
    atk->ref_state_set = NodeStates;
}

// Empty, but the type macros refer to them, so they have to exist. The extra interfaces are filled
// in by TextInit and ValueInit.
static void tonecast_text_node_init(TonecastTextNode*) {}
static void tonecast_text_node_class_init(TonecastTextNodeClass*) {}
static void tonecast_value_node_init(TonecastValueNode*) {}
static void tonecast_value_node_class_init(TonecastValueNodeClass*) {}

namespace display::gtk {

// The tree also uses this for the top-level window's role. Panel and GroupBox share one ATK role,
// and a value outside the enum ends up as unknown.
AtkRole AtkRoleOf(AccessibleRole role) {
    switch (role) {
    case AccessibleRole::Frame:
        return ATK_ROLE_FRAME;
    case AccessibleRole::Dialog:
        return ATK_ROLE_DIALOG;
    case AccessibleRole::Alert:
        return ATK_ROLE_ALERT;
    case AccessibleRole::ToolTip:
        return ATK_ROLE_TOOL_TIP;
    case AccessibleRole::Panel:
        return ATK_ROLE_PANEL;
    case AccessibleRole::GroupBox:
        return ATK_ROLE_PANEL;
    case AccessibleRole::PushButton:
        return ATK_ROLE_PUSH_BUTTON;
    case AccessibleRole::CheckBox:
        return ATK_ROLE_CHECK_BOX;
    case AccessibleRole::RadioButton:
        return ATK_ROLE_RADIO_BUTTON;
    case AccessibleRole::ComboBox:
        return ATK_ROLE_COMBO_BOX;
    case AccessibleRole::Slider:
        return ATK_ROLE_SLIDER;
    case AccessibleRole::Edit:
        return ATK_ROLE_ENTRY;
    case AccessibleRole::Label:
        return ATK_ROLE_LABEL;
    case AccessibleRole::Icon:
        return ATK_ROLE_ICON;
    }
    return ATK_ROLE_UNKNOWN;
}

// Picks the GObject type before creating the object, since the type decides the interfaces and is
// fixed for its lifetime. `role` counts only for a window: a list and its entries get fixed roles
// whatever is passed.
AtkObject* NewAccessibleNode(const NodeKey& key, AccessibleRole role, AtkObject* parent) {
    GType type = tonecast_node_get_type();
    AtkRole atkRole = ATK_ROLE_LIST;
    if (key.kind == NodeKind::Item) atkRole = ATK_ROLE_LIST_ITEM;
    if (key.kind == NodeKind::Window) {
        atkRole = AtkRoleOf(role);
        if (role == AccessibleRole::Edit || role == AccessibleRole::Label) type = tonecast_text_node_get_type();
        if (role == AccessibleRole::Slider) type = tonecast_value_node_get_type();
    }
    auto* object = static_cast<AtkObject*>(g_object_new(type, nullptr));
    // The key goes in before the role and parent, because setting those sends notifications and a
    // listener may question the node. The node takes a reference of its own on `parent`.
    NodeOf(object)->key = key;
    atk_object_set_role(object, atkRole);
    atk_object_set_parent(object, parent);
    return object;
}

void OrphanAccessibleNode(AtkObject* node) {
    if (NodeOf(node)->defunct) return;
    // Set before the signal, so a listener that asks back already gets defunct answers and does
    // not reach a tree that is being taken down. A second call does nothing. The caller's
    // reference is still the caller's to drop.
    NodeOf(node)->defunct = TRUE;
    atk_object_notify_state_change(node, ATK_STATE_DEFUNCT, TRUE);
}

// The reference points into the node and is good only while the node lives.
std::string& LastToldText(AtkObject* node) { return NodeOf(node)->strings->told; }

}  // namespace display::gtk
