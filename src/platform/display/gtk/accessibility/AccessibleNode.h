// The ATK object of one window of the window system, or of a combo box's
// list and its entries. Every answer is asked of the window system when a
// screen reader asks it, so nothing goes stale between changes.
#pragma once

#include <atk/atk.h>

#include <string>

#include "platform/display/Accessibility.h"

namespace display::gtk {

class AtkAccessibleTree;

enum class NodeKind { Window, List, Item };

struct NodeKey {
    AtkAccessibleTree* tree = nullptr;
    AccessibleId id = 0;      // the window; for a list and its entries, the combo box
    AccessibleId parent = 0;  // the window it lies in
    NodeKind kind = NodeKind::Window;
    int index = 0;  // an entry's place in its list
};

AtkRole AtkRoleOf(AccessibleRole role);

// A new object with one reference, the caller's.
AtkObject* NewAccessibleNode(const NodeKey& key, AccessibleRole role, AtkObject* parent);
// Its window is gone, or its whole tree: it answers as defunct from now on.
void OrphanAccessibleNode(AtkObject* node);
// The text last told to the screen reader, to tell what a change removed.
std::string& LastToldText(AtkObject* node);

}  // namespace display::gtk
