/*
 * Implements the display interface on GTK, handing windows to GtkSurface and file dialogs to the
 * chooser functions. CreateGtkBackend must come first, because the methods rely on the default
 * display it opens. The backend class keeps no state: clipboard and monitors are asked of GDK at
 * each call.
 */
#include "platform/display/gtk/GtkBackend.h"
#include "platform/display/gtk/GtkFileChooser.h"

#include <gtk/gtk.h>

#include "platform/display/gtk/DesktopScale.h"
#include "platform/display/gtk/GtkSurface.h"

namespace display::gtk {

namespace {

class GtkBackend final : public Backend {
public:
    std::string Name() const override { return "gtk"; }

    std::unique_ptr<Surface> CreateSurface(const SurfaceOptions& options, SurfaceSink* sink) override {
        // transientFor must have been stored as a Surface pointer, since the cast back from void*
        // checks nothing. Null, or a surface of another backend, leaves the new window without a
        // parent.
        auto* parent = dynamic_cast<GtkSurface*>(static_cast<Surface*>(options.transientFor));
        return std::make_unique<GtkSurface>(options, sink, parent);
    }

    void Bell() override { gdk_display_beep(gdk_display_get_default()); }

    FileChooserResult RunFileChooser(const FileChooserRequest& request) override {
        return RunFileChooserDialog(request);
    }

    bool CancelFileChooser() override { return CancelRunningFileChooser(); }

    void SetClipboardText(const std::string& utf8) override {
        gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), utf8.c_str(),
                               static_cast<gint>(utf8.size()));
    }

    // Waits for the owner's answer in a nested run of the main loop.
    std::string ClipboardText() override {
        gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
        // A clipboard without text gives null, which callers see as an empty string.
        std::string result = text ? text : "";
        g_free(text);
        return result;
    }

    void ScreenSize(int* width, int* height) const override {
        // These values stand when GDK reports no monitor. With several, the size is that of one
        // monitor, not of the whole desktop.
        GdkRectangle area{0, 0, 1280, 1024};
        if (GdkMonitor* monitor = MainMonitor()) gdk_monitor_get_geometry(monitor, &area);
        if (width) *width = area.width;
        if (height) *height = area.height;
    }

    // The monitor's workarea is what the window manager's struts (panels,
    // docks) leave; without a window manager it is the whole monitor.
    void WorkArea(int* x, int* y, int* width, int* height) const override {
        GdkRectangle area{0, 0, 1280, 1024};
        if (GdkMonitor* monitor = MainMonitor()) gdk_monitor_get_workarea(monitor, &area);
        if (x) *x = area.x;
        if (y) *y = area.y;
        if (width) *width = area.width;
        if (height) *height = area.height;
    }

private:
    static GdkMonitor* MainMonitor() {
        GdkDisplay* display = gdk_display_get_default();
        // A desktop need not name a primary monitor; the first one then serves.
        GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
        if (!monitor && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
        return monitor;
    }
};

}  // namespace

std::unique_ptr<Backend> CreateGtkBackend() {
    // Has to run before gtk_init_check: GDK reads GDK_SCALE while opening the display and would
    // miss a later change.
    RoundDesktopScale();
    // Unlike gtk_init, this returns false instead of ending the program, so the caller can still
    // report the failure or go headless.
    if (!gtk_init_check(nullptr, nullptr)) return nullptr;
    return std::make_unique<GtkBackend>();
}

GtkWidget* DrawingAreaOf(const Surface* surface) {
    const auto* gtk = dynamic_cast<const GtkSurface*>(surface);
    return gtk ? gtk->DrawingArea() : nullptr;
}

GtkWidget* WindowOf(const Surface* surface) {
    const auto* gtk = dynamic_cast<const GtkSurface*>(surface);
    return gtk ? gtk->Window() : nullptr;
}

}  // namespace display::gtk
