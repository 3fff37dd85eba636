// The accessibility tree of one gtk surface: ATK objects (which GTK hands to
// AT-SPI) for the windows the window system draws into the surface's drawing
// area. They are made when a screen reader first asks for them; until then a
// change costs one test.
#pragma once

#include <atk/atk.h>
#include <gtk/gtk.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/Accessibility.h"

namespace display::gtk {

class AtkAccessibleTree final : public AccessibleTree {
public:
    explicit AtkAccessibleTree(GtkWidget* window);
    ~AtkAccessibleTree() override;
    AtkAccessibleTree(const AtkAccessibleTree&) = delete;
    AtkAccessibleTree& operator=(const AtkAccessibleTree&) = delete;

    // The drawing area whose accessible holds the tree.
    void SetArea(GtkWidget* area) { m_area = area; }
    void Attach(AccessibleSource* source, AccessibleId root) override;
    void Changed(AccessibleId id, AccessibleChange change) override;

    // ---- for the ATK objects
    AccessibleSource* Source() const { return m_source; }
    AccessibleId Root() const { return m_root; }
    bool Describe(AccessibleId id, AccessibleDescription* out) const;
    std::vector<AccessibleId> Children(AccessibleId parent) const;
    // A new reference to the object of `id`, made on first use as a child of
    // `parent`; null for a window that is gone.
    AtkObject* RefWindow(AccessibleId id, AccessibleId parentId, AtkObject* parent);
    // A combo box's list, and the list's entries.
    AtkObject* RefList(AccessibleId combo, AtkObject* comboObject);
    AtkObject* RefItem(AccessibleId combo, int index);
    // The drawing area's own accessible came to be: from now on changes are
    // told.
    void AreaAccessibleMade(AtkObject* area) { m_areaAccessible = area; }
    // Where the surface's client area lies for `coordinates`.
    void Origin(AtkCoordType coordinates, int* x, int* y) const;

private:
    struct ComboObjects {
        AtkObject* list = nullptr;
        std::vector<AtkObject*> items;
        int selected = -1;  // as last told
    };

    bool Live() const { return m_areaAccessible != nullptr; }
    AtkObject* Existing(AccessibleId id) const;
    AtkObject* ParentObjectOf(AccessibleId id, int* index) const;
    void ApplyRootRole();
    void TellCreated(AccessibleId id);
    void TellDestroyed(AccessibleId id);
    void TellFocus(AccessibleId id);
    void TellText(AccessibleId id, AtkObject* object);
    void TellSelection(AccessibleId id, AtkObject* object);
    void Forget(AccessibleId id);
    void DropComboObjects(ComboObjects& objects);

    GtkWidget* m_window;
    GtkWidget* m_area = nullptr;
    AccessibleSource* m_source = nullptr;
    AccessibleId m_root = 0;
    AtkObject* m_areaAccessible = nullptr;  // GTK's, not ours to release
    std::unordered_map<AccessibleId, AtkObject*> m_objects;
    std::unordered_map<AccessibleId, ComboObjects> m_combos;
    AccessibleId m_focused = 0;
};

}  // namespace display::gtk
