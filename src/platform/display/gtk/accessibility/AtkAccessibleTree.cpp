/*
 * Keeps the ATK nodes of one top-level window and turns the window system's changes into ATK
 * signals. Nodes are created when a reader asks for them, or when a creation or focus has to be
 * told; m_objects holds one reference per window, and m_combos those of lists and entries. Attach
 * supplies the source that the answers come from. Changed sends each change to a Tell method,
 * which reads the present state again and signals the node, and Forget orphans a node before
 * letting it go.
 */
#include "platform/display/gtk/accessibility/AtkAccessibleTree.h"

#include <algorithm>

#include "platform/display/gtk/accessibility/AccessibleNode.h"
#include "platform/display/gtk/accessibility/AccessibleText.h"

namespace display::gtk {

namespace {

void TellState(AtkObject* object, AtkStateType state, bool on) { atk_object_notify_state_change(object, state, on); }

}  // namespace

AtkAccessibleTree::AtkAccessibleTree(GtkWidget* window) : m_window(window) {}

// A screen reader may keep references beyond the tree's life, so each node is orphaned before the
// tree's reference goes; its key would otherwise still lead here.
AtkAccessibleTree::~AtkAccessibleTree() {
    for (auto& [id, objects] : m_combos) DropComboObjects(objects);
    for (auto& [id, object] : m_objects) {
        OrphanAccessibleNode(object);
        g_object_unref(object);
    }
}

void AtkAccessibleTree::Attach(AccessibleSource* source, AccessibleId root) {
    // The source has to be set before ApplyRootRole, which describes the root through it.
    m_source = source;
    m_root = root;
    ApplyRootRole();
}

bool AtkAccessibleTree::Describe(AccessibleId id, AccessibleDescription* out) const {
    return m_source && m_source->Describe(id, out);
}

std::vector<AccessibleId> AtkAccessibleTree::Children(AccessibleId parent) const {
    return m_source ? m_source->Children(parent) : std::vector<AccessibleId>{};
}

AtkObject* AtkAccessibleTree::Existing(AccessibleId id) const {
    auto it = m_objects.find(id);
    return it == m_objects.end() ? nullptr : it->second;
}

// Gives the same node for an id until it is forgotten. The first reference stays in m_objects and
// the one returned is the caller's; `parentId` and `parent` count only when the node is new.
AtkObject* AtkAccessibleTree::RefWindow(AccessibleId id, AccessibleId parentId, AtkObject* parent) {
    if (AtkObject* existing = Existing(id)) return static_cast<AtkObject*>(g_object_ref(existing));
    AccessibleDescription d;
    if (!Describe(id, &d)) return nullptr;
    NodeKey key;
    key.tree = this;
    key.id = id;
    key.parent = parentId;
    AtkObject* object = NewAccessibleNode(key, d.role, parent);
    // Starts from the present text, so the first change is compared with what the reader could
    // already see.
    LastToldText(object) = d.text;
    m_objects.emplace(id, object);
    return static_cast<AtkObject*>(g_object_ref(object));
}

AtkObject* AtkAccessibleTree::RefList(AccessibleId combo, AtkObject* comboObject) {
    ComboObjects& objects = m_combos[combo];
    if (!objects.list) {
        NodeKey key;
        key.tree = this;
        key.id = combo;
        key.parent = combo;
        key.kind = NodeKind::List;
        objects.list = NewAccessibleNode(key, AccessibleRole::Panel, comboObject);
        AccessibleDescription d;
        // Remembered so that TellSelection knows which entry loses the selection.
        if (Describe(combo, &d)) objects.selected = d.selectedItem;
    }
    return static_cast<AtkObject*>(g_object_ref(objects.list));
}

AtkObject* AtkAccessibleTree::RefItem(AccessibleId combo, int index) {
    auto it = m_combos.find(combo);
    AccessibleDescription d;
    if (it == m_combos.end() || !it->second.list || !Describe(combo, &d) || index < 0 ||
        index >= static_cast<int>(d.items.size()))
        return nullptr;
    std::vector<AtkObject*>& items = it->second.items;
    // Fills the gap in order, so that a node's place in the vector equals its index: with only
    // entry 0 made, asking for 3 makes 1, 2 and 3.
    while (static_cast<int>(items.size()) <= index) {
        NodeKey key;
        key.tree = this;
        key.id = combo;
        key.parent = combo;
        key.kind = NodeKind::Item;
        key.index = static_cast<int>(items.size());
        items.push_back(NewAccessibleNode(key, AccessibleRole::Panel, it->second.list));
    }
    return static_cast<AtkObject*>(g_object_ref(items[static_cast<std::size_t>(index)]));
}

void AtkAccessibleTree::Origin(AtkCoordType coordinates, int* x, int* y) const {
    *x = *y = 0;
    if (!m_area) return;
    if (coordinates == ATK_XY_SCREEN) {
        // A widget that is not realized has no GdkWindow, and the origin then stays 0.
        if (GdkWindow* window = gtk_widget_get_window(m_area)) gdk_window_get_origin(window, x, y);
    } else if (coordinates == ATK_XY_WINDOW) {
        gtk_widget_translate_coordinates(m_area, m_window, 0, 0, x, y);
    }
}

AtkObject* AtkAccessibleTree::ParentObjectOf(AccessibleId id, int* index) const {
    const AccessibleId parent = m_source->Parent(id);
    const std::vector<AccessibleId> siblings = Children(parent);
    auto it = std::find(siblings.begin(), siblings.end(), id);
    *index = it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
    // The root has no node here; the drawing area's accessible stands in for it. Null means that
    // no node has been made for the parent, and this method makes none.
    return parent == m_root ? m_areaAccessible : Existing(parent);
}

void AtkAccessibleTree::ApplyRootRole() {
    AccessibleDescription d;
    if (!Describe(m_root, &d)) return;
    // Other roles leave the accessible with the role it has.
    if (d.role == AccessibleRole::Dialog || d.role == AccessibleRole::Alert || d.role == AccessibleRole::ToolTip)
        atk_object_set_role(gtk_widget_get_accessible(m_window), AtkRoleOf(d.role));
}

void AtkAccessibleTree::Changed(AccessibleId id, AccessibleChange change) {
    // Comes before the test below, so that the role is right by the time somebody first looks.
    if (change == AccessibleChange::Role && id == m_root) ApplyRootRole();
    // Nobody has looked: there is nobody to tell.
    if (!Live() || !m_source || id == m_root) return;
    // These changes do not fit the common path below: a new or newly focused window may have no
    // node yet, and a destroyed one may no longer be describable.
    switch (change) {
    case AccessibleChange::Created:
        TellCreated(id);
        return;
    case AccessibleChange::Destroyed:
        TellDestroyed(id);
        return;
    case AccessibleChange::Focused:
        TellFocus(id);
        return;
    case AccessibleChange::Role:
        return;
    default:
        break;
    }
    AtkObject* object = Existing(id);
    AccessibleDescription d;
    if (!object || !Describe(id, &d)) return;
    switch (change) {
    case AccessibleChange::Shown:
    case AccessibleChange::Hidden:
        TellState(object, ATK_STATE_VISIBLE, (d.states & StateVisible) != 0);
        TellState(object, ATK_STATE_SHOWING, (d.states & StateShowing) != 0);
        return;
    case AccessibleChange::Enabled:
        TellState(object, ATK_STATE_ENABLED, (d.states & StateEnabled) != 0);
        TellState(object, ATK_STATE_SENSITIVE, (d.states & StateEnabled) != 0);
        return;
    case AccessibleChange::Checked:
        TellState(object, ATK_STATE_CHECKED, (d.states & StateChecked) != 0);
        return;
    case AccessibleChange::Value: {
        if (!ATK_IS_VALUE(object)) return;
        // The property notification and the signal both go out, as listeners may follow either.
        // The text is freed only after the emission.
        g_object_notify(G_OBJECT(object), "accessible-value");
        gchar* text = g_strdup_printf("%g", d.value);
        g_signal_emit_by_name(object, "value-changed", d.value, text);
        g_free(text);
        return;
    }
    case AccessibleChange::Text:
        TellText(id, object);
        return;
    case AccessibleChange::Selection:
        TellSelection(id, object);
        return;
    default:
        return;
    }
}

void AtkAccessibleTree::TellCreated(AccessibleId id) {
    int index = -1;
    AtkObject* parent = ParentObjectOf(id, &index);
    // Without a node for the parent nobody has reached this place, and the window is found later
    // through NodeRefChild.
    if (!parent || index < 0) return;
    AtkObject* child = RefWindow(id, m_source->Parent(id), parent);
    if (!child) return;
    g_signal_emit_by_name(parent, "children-changed::add", index, child);
    g_object_unref(child);
}

void AtkAccessibleTree::TellDestroyed(AccessibleId id) {
    AtkObject* object = Existing(id);
    if (!object) return;
    int index = -1;
    // Signalled before Forget, while the node still answers. If the window system has already
    // dropped the id from its siblings, the index is -1 and only the defunct state is told.
    if (AtkObject* parent = ParentObjectOf(id, &index); parent && index >= 0)
        g_signal_emit_by_name(parent, "children-changed::remove", index, object);
    Forget(id);
}

void AtkAccessibleTree::Forget(AccessibleId id) {
    if (auto it = m_combos.find(id); it != m_combos.end()) {
        DropComboObjects(it->second);
        m_combos.erase(it);
    }
    if (auto it = m_objects.find(id); it != m_objects.end()) {
        AtkObject* object = it->second;
        // Out of the map before the signal, so a listener that comes back into the tree does not
        // find the dying node.
        m_objects.erase(it);
        OrphanAccessibleNode(object);
        g_object_unref(object);
    }
    if (m_focused == id) m_focused = 0;
}

void AtkAccessibleTree::DropComboObjects(ComboObjects& objects) {
    for (AtkObject* item : objects.items) {
        OrphanAccessibleNode(item);
        g_object_unref(item);
    }
    // Left empty with a null list, so RefList can build a new one from the same record.
    objects.items.clear();
    if (objects.list) {
        OrphanAccessibleNode(objects.list);
        g_object_unref(objects.list);
        objects.list = nullptr;
    }
}

// The window system says so both of the window that lost the focus and of
// the one that gained it; each says which by its state.
void AtkAccessibleTree::TellFocus(AccessibleId id) {
    AccessibleDescription d;
    if (!Describe(id, &d)) return;
    const bool focused = (d.states & StateFocused) != 0;
    AtkObject* object = Existing(id);
    // Only the window gaining focus gets a node made for it; one that loses focus without a node
    // was not known to the reader.
    if (!object && focused) {
        int index = -1;
        AtkObject* parent = ParentObjectOf(id, &index);
        if (!parent) return;
        object = RefWindow(id, m_source->Parent(id), parent);
        if (!object) return;
        g_object_unref(object);  // the tree keeps its own reference
    }
    if (!object) return;
    if (focused) m_focused = id;
    TellState(object, ATK_STATE_FOCUSED, focused);
}

void AtkAccessibleTree::TellText(AccessibleId id, AtkObject* object) {
    AccessibleDescription d;
    if (!Describe(id, &d)) return;
    // These roles announce a new name as well, even where the node has no text interface.
    if (d.role == AccessibleRole::Label || d.role == AccessibleRole::PushButton || d.role == AccessibleRole::CheckBox ||
        d.role == AccessibleRole::RadioButton)
        g_object_notify(G_OBJECT(object), "accessible-name");
    if (!d.hasText || !ATK_IS_TEXT(object)) return;
    std::string& told = LastToldText(object);
    if (told == d.text) return;
    const AccessibleText before(told, 0, 0);
    const AccessibleText after(d.text, 0, 0);
    // Updated before the signals; `before` has its own copy of the old text.
    told = d.text;
    // A label's new text is said whole (a status line is read as it now
    // stands); of an edit box only what changed, as typing is echoed.
    int same = 0;
    // From "cat" to "cart", 2 characters match at the start and 1 at the end, so nothing is
    // removed and "r" is inserted at 2.
    int sameAtEnd = 0;
    if (d.role != AccessibleRole::Label) {
        const int shorter = std::min(before.Length(), after.Length());
        while (same < shorter && before.CharacterAt(same) == after.CharacterAt(same)) ++same;
        // The bound keeps the two matches from overlapping. From "aa" to "aaa" the start takes 2
        // and leaves nothing for the end, so one "a" is inserted at 2.
        while (sameAtEnd < shorter - same &&
               before.CharacterAt(before.Length() - 1 - sameAtEnd) == after.CharacterAt(after.Length() - 1 - sameAtEnd))
            ++sameAtEnd;
    }
    const auto tell = [&](const char* signal, const AccessibleText& text) {
        const int length = text.Length() - same - sameAtEnd;
        if (length <= 0) return;
        gchar* changed = text.Slice(same, same + length);
        g_signal_emit_by_name(object, signal, same, length, changed);
        g_free(changed);
    };
    // Both signals use the same offset, so the removal has to come first: "cat" to "cut" removes
    // "a" at 1, then inserts "u" at 1.
    tell("text-remove", before);
    tell("text-insert", after);
}

void AtkAccessibleTree::TellSelection(AccessibleId id, AtkObject* object) {
    AccessibleDescription d;
    if (!Describe(id, &d)) return;
    if (d.hasText && ATK_IS_TEXT(object)) {
        const AccessibleText text(d.text, d.selectionStart, d.selectionEnd);
        g_signal_emit_by_name(object, "text-caret-moved", text.Caret());
        g_signal_emit_by_name(object, "text-selection-changed");
        return;
    }
    g_object_notify(G_OBJECT(object), "accessible-name");
    auto it = m_combos.find(id);
    if (it == m_combos.end() || !it->second.list) return;
    ComboObjects& objects = it->second;
    const auto item = [&objects](int index) {
        // An entry nobody has asked for has no node, and nothing is told about it.
        return index >= 0 && index < static_cast<int>(objects.items.size())
                   ? objects.items[static_cast<std::size_t>(index)]
                   : nullptr;
    };
    // Uses the old index, so it has to run before `selected` is overwritten.
    if (AtkObject* was = item(objects.selected)) TellState(was, ATK_STATE_SELECTED, false);
    objects.selected = d.selectedItem;
    if (AtkObject* now = item(objects.selected)) TellState(now, ATK_STATE_SELECTED, true);
}

}  // namespace display::gtk
