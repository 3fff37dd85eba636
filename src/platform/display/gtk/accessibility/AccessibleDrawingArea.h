// The drawing area of a gtk surface, whose accessible stands for the top-level
// window's client area: its children are the windows drawn into it.
#pragma once

#include <gtk/gtk.h>

namespace display::gtk {

class AtkAccessibleTree;

// A drawing area whose accessible asks `tree` for its children; the tree
// outlives the widget's use of it (ForgetAccessibleTree at its end).
GtkWidget* NewAccessibleDrawingArea(AtkAccessibleTree* tree);
void ForgetAccessibleTree(GtkWidget* area);

}  // namespace display::gtk
