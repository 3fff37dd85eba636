// The real display: each surface is a GtkWindow whose drawing area shows the
// framebuffer. GTK's events are dispatched by whoever iterates GLib's default
// main context (the window system's loop); gtk_main is never run.
#pragma once

#include <memory>

#include "platform/display/Display.h"

typedef struct _GtkWidget GtkWidget;

namespace display::gtk {

// Null when GTK cannot open a display.
std::unique_ptr<Backend> CreateGtkBackend();

// The drawing area that shows a gtk surface's framebuffer, for tests that read
// the screen back; null for a surface of another backend.
GtkWidget* DrawingAreaOf(const Surface* surface);
// The GtkWindow of a gtk surface; null for a surface of another backend.
GtkWidget* WindowOf(const Surface* surface);

}  // namespace display::gtk
