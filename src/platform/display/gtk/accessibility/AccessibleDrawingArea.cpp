/*
 * Defines a GTK drawing area whose accessible object offers the children of an AtkAccessibleTree's
 * root as its own. The area holds a bare pointer to the tree, and child queries look it up again
 * through the widget, so clearing that one pointer cuts them off. GtkSurface clears it before
 * destroying the window, while the area can still be written to.
 */
#include "platform/display/gtk/accessibility/AccessibleDrawingArea.h"

#include <gtk/gtk-a11y.h>

#include "platform/display/gtk/accessibility/AtkAccessibleTree.h"

extern "C" {

struct TonecastArea {
    // GObject casts between this struct and its parent's, so parent has to stay the first member.
    GtkDrawingArea parent;
    display::gtk::AtkAccessibleTree* tree;
};
struct TonecastAreaClass {
    GtkDrawingAreaClass parentClass;
};

struct TonecastAreaAccessible {
    GtkWidgetAccessible parent;
};
struct TonecastAreaAccessibleClass {
    GtkWidgetAccessibleClass parentClass;
};

}  // extern "C"

G_DEFINE_TYPE(TonecastAreaAccessible, tonecast_area_accessible, GTK_TYPE_WIDGET_ACCESSIBLE)
G_DEFINE_TYPE(TonecastArea, tonecast_area, GTK_TYPE_DRAWING_AREA)

namespace {

// Null once the widget is gone, after ForgetAccessibleTree, or while the tree has no Source(); an
// accessible that a client still holds then reports no children.
display::gtk::AtkAccessibleTree* TreeOf(AtkObject* accessible) {
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
    if (!widget) return nullptr;
    auto* tree = reinterpret_cast<TonecastArea*>(widget)->tree;
    return tree && tree->Source() ? tree : nullptr;
}

void AreaInitialize(AtkObject* accessible, gpointer widget) {
    ATK_OBJECT_CLASS(tonecast_area_accessible_parent_class)->initialize(accessible, widget);
    // The client area holds the controls; the frame around it is GTK's
    // window, named after the caption.
    atk_object_set_role(accessible, ATK_ROLE_PANEL);
    if (auto* tree = reinterpret_cast<TonecastArea*>(widget)->tree) tree->AreaAccessibleMade(accessible);
}

gint AreaChildCount(AtkObject* accessible) {
    auto* tree = TreeOf(accessible);
    return tree ? static_cast<gint>(tree->Children(tree->Root()).size()) : 0;
}

AtkObject* AreaRefChild(AtkObject* accessible, gint index) {
    auto* tree = TreeOf(accessible);
    if (!tree || index < 0) return nullptr;
    const auto children = tree->Children(tree->Root());
    // The list may have changed since the client counted it, so the index is checked against a
    // fresh one: with 3 children, index 3 gives null.
    if (index >= static_cast<gint>(children.size())) return nullptr;
    return tree->RefWindow(children[static_cast<std::size_t>(index)], tree->Root(), accessible);
}

}  // namespace

static void tonecast_area_accessible_init(TonecastAreaAccessible*) {}

static void tonecast_area_accessible_class_init(TonecastAreaAccessibleClass* klass) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->initialize = AreaInitialize;
    atk->get_n_children = AreaChildCount;
    atk->ref_child = AreaRefChild;
}

// GObject zero-fills a new instance, so tree is null until NewAccessibleDrawingArea sets it.
static void tonecast_area_init(TonecastArea*) {}

static void tonecast_area_class_init(TonecastAreaClass* klass) {
    gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), tonecast_area_accessible_get_type());
}

namespace display::gtk {

GtkWidget* NewAccessibleDrawingArea(AtkAccessibleTree* tree) {
    auto* area = static_cast<TonecastArea*>(g_object_new(tonecast_area_get_type(), nullptr));
    area->tree = tree;
    return GTK_WIDGET(area);
}

void ForgetAccessibleTree(GtkWidget* area) { reinterpret_cast<TonecastArea*>(area)->tree = nullptr; }

}  // namespace display::gtk
