#include "platform/display/gtk/GtkSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/display/gtk/FrameExtentsRequest.h"
#include "platform/display/gtk/KeyMap.h"
#include "platform/display/gtk/PixbufFromArgb.h"
#include "platform/display/gtk/accessibility/AccessibleDrawingArea.h"
#include "platform/display/gtk/accessibility/AtkAccessibleTree.h"
#include "platform/system/DisplayedText.h"

namespace display::gtk {

namespace {

unsigned ModifiersOf(guint state) {
    unsigned modifiers = 0;
    if (state & GDK_SHIFT_MASK) modifiers |= ModShift;
    if (state & GDK_CONTROL_MASK) modifiers |= ModControl;
    if (state & GDK_MOD1_MASK) modifiers |= ModAlt;
    return modifiers;
}

int Floor(double v) { return static_cast<int>(std::floor(v)); }

// The key's code from its key value, or else from the same key pressed with
// no modifier: Shift+1 gives "exclam", whose key is still '1'.
unsigned VirtualKeyOf(const GdkEventKey* event) {
    if (unsigned vk = VirtualKeyFromKeyval(event->keyval)) return vk;
    guint base = 0;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
    if (gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode, static_cast<GdkModifierType>(0),
                                            event->group, &base, nullptr, nullptr, nullptr))
        return VirtualKeyFromKeyval(base);
    return 0;
}

// GDK follows the second press of a double click with a 2BUTTON_PRESS of its
// own, already queued; the window system wants one press with a click count
// of 2 in place of both, as Windows sends WM_LBUTTONDBLCLK in place of the
// second WM_LBUTTONDOWN.
bool DoubleClickFollows(const GdkEventButton* press) {
    GdkEvent* next = gdk_event_peek();
    if (!next) return false;
    const bool follows =
        next->type == GDK_2BUTTON_PRESS && next->button.window == press->window && next->button.button == press->button;
    gdk_event_free(next);
    return follows;
}

}  // namespace

GtkSurface::GtkSurface(const SurfaceOptions& options, SurfaceSink* sink, GtkSurface* transientFor)
    : m_sink(sink),
      m_popup(options.popup),
      m_decorated(options.decorated && !options.popup),
      m_x(options.x),
      m_y(options.y),
      m_width(std::max(1, options.width)),
      m_height(std::max(1, options.height)) {
    m_window = gtk_window_new(options.popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
    // Positions are those of the client area, not of the desktop's frame.
    gtk_window_set_gravity(GTK_WINDOW(m_window), GDK_GRAVITY_STATIC);
    gtk_window_set_title(GTK_WINDOW(m_window), sys::DisplayedText(options.title).c_str());
    gtk_window_set_decorated(GTK_WINDOW(m_window), options.decorated && !options.popup);
    gtk_window_set_resizable(GTK_WINDOW(m_window), options.resizable);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(m_window), !options.taskbarEntry || options.popup);
    if (options.popup)
        gtk_window_set_type_hint(GTK_WINDOW(m_window), GDK_WINDOW_TYPE_HINT_POPUP_MENU);
    else if (!options.minimizable)
        gtk_window_set_type_hint(GTK_WINDOW(m_window), GDK_WINDOW_TYPE_HINT_DIALOG);
    if (transientFor) gtk_window_set_transient_for(GTK_WINDOW(m_window), GTK_WINDOW(transientFor->m_window));
    gtk_window_move(GTK_WINDOW(m_window), m_x, m_y);
    gtk_window_set_default_size(GTK_WINDOW(m_window), m_width, m_height);

    m_accessible = std::make_unique<AtkAccessibleTree>(m_window);
    m_area = NewAccessibleDrawingArea(m_accessible.get());
    m_accessible->SetArea(m_area);
    gtk_widget_set_size_request(m_area, m_width, m_height);
    gtk_widget_add_events(m_area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                      GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_LEAVE_NOTIFY_MASK);
    gtk_container_add(GTK_CONTAINER(m_window), m_area);

    g_signal_connect(m_area, "draw", G_CALLBACK(OnDraw), this);
    g_signal_connect(m_area, "button-press-event", G_CALLBACK(OnButton), this);
    g_signal_connect(m_area, "button-release-event", G_CALLBACK(OnButton), this);
    g_signal_connect(m_area, "motion-notify-event", G_CALLBACK(OnMotion), this);
    g_signal_connect(m_area, "scroll-event", G_CALLBACK(OnScroll), this);
    g_signal_connect(m_area, "leave-notify-event", G_CALLBACK(OnLeave), this);
    g_signal_connect(m_area, "realize", G_CALLBACK(OnAreaRealize), this);
    if (!options.popup) {
        // Files from the file manager come as a list of URIs. Whether the
        // window takes them is the window system's to say, so every window
        // is a drop site; while a drag moves, the pointer shows whether it
        // would be taken there (as on Windows, no frame is drawn over the
        // window), and GTK fetches and finishes each drop.
        static const GtkTargetEntry kUriList{const_cast<gchar*>("text/uri-list"), 0, 0};
        gtk_drag_dest_set(m_area, GTK_DEST_DEFAULT_DROP, &kUriList, 1, GDK_ACTION_COPY);
        g_signal_connect(m_area, "drag-motion", G_CALLBACK(OnDragMotion), this);
        g_signal_connect(m_area, "drag-data-received", G_CALLBACK(OnDragData), this);
    }
    g_signal_connect(m_window, "key-press-event", G_CALLBACK(OnKey), this);
    g_signal_connect(m_window, "key-release-event", G_CALLBACK(OnKey), this);
    g_signal_connect(m_window, "focus-in-event", G_CALLBACK(OnFocus), this);
    g_signal_connect(m_window, "focus-out-event", G_CALLBACK(OnFocus), this);
    g_signal_connect(m_window, "delete-event", G_CALLBACK(OnDelete), this);
    g_signal_connect(m_window, "configure-event", G_CALLBACK(OnConfigure), this);
    g_signal_connect(m_window, "window-state-event", G_CALLBACK(OnWindowState), this);

    m_im = gtk_im_multicontext_new();
    g_signal_connect(m_im, "commit", G_CALLBACK(OnCommit), this);
    g_signal_connect(m_im, "preedit-changed", G_CALLBACK(OnPreeditChanged), this);
}

GtkSurface::~GtkSurface() {
    g_signal_handlers_disconnect_by_data(m_im, this);
    gtk_im_context_set_client_window(m_im, nullptr);
    g_object_unref(m_im);
    g_signal_handlers_disconnect_by_data(m_area, this);
    ForgetAccessibleTree(m_area);
    g_signal_handlers_disconnect_by_data(m_window, this);
    gtk_widget_destroy(m_window);
    if (m_cursor) g_object_unref(m_cursor);
    if (m_image) cairo_surface_destroy(m_image);
}

AccessibleTree* GtkSurface::Accessibility() { return m_accessible.get(); }

bool GtkSurface::Deliver(const InputEvent& event) {
    std::weak_ptr<int> alive = m_lifetime;
    if (m_sink) m_sink->OnInput(event);
    return !alive.expired();
}

void GtkSurface::SetTitle(const std::string& title) {
    gtk_window_set_title(GTK_WINDOW(m_window), sys::DisplayedText(title).c_str());
}

void GtkSurface::SetVisible(bool visible) {
    m_shown = visible;
    if (visible) {
        gtk_window_move(GTK_WINDOW(m_window), m_x, m_y);
        gtk_widget_show_all(m_window);
    } else {
        gtk_widget_hide(m_window);
    }
}

void GtkSurface::SetGeometry(int x, int y, int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (x != m_x || y != m_y) {
        m_x = x;
        m_y = y;
        gtk_window_move(GTK_WINDOW(m_window), x, y);
    }
    if (width != m_width || height != m_height) {
        m_width = width;
        m_height = height;
        gtk_widget_set_size_request(m_area, width, height);
        // GTK holds a window that cannot be resized at no less than its
        // default size, so a window laid out smaller than it was made (a
        // message box) would keep unpainted rows below its pixels.
        gtk_window_set_default_size(GTK_WINDOW(m_window), width, height);
        gtk_window_resize(GTK_WINDOW(m_window), width, height);
    }
}

void GtkSurface::CopyPixels(const std::uint32_t* pixels, int stride, int x, int y, int width, int height) {
    cairo_surface_flush(m_image);
    unsigned char* data = cairo_image_surface_get_data(m_image);
    const int imageStride = cairo_image_surface_get_stride(m_image);
    // CAIRO_FORMAT_RGB24 keeps each pixel as a native 32-bit 0x00RRGGBB, the
    // framebuffer's own layout, so rows copy as they are.
    for (int row = y; row < y + height; ++row)
        std::memcpy(data + row * imageStride + x * 4, pixels + static_cast<std::ptrdiff_t>(row) * stride + x,
                    static_cast<std::size_t>(width) * 4);
    cairo_surface_mark_dirty_rectangle(m_image, x, y, width, height);
}

void GtkSurface::Present(const std::uint32_t* pixels, int width, int height, int stride, int dirtyX, int dirtyY,
                         int dirtyWidth, int dirtyHeight) {
    if (!pixels || width <= 0 || height <= 0) return;
    const bool sizeChanged = !m_image || cairo_image_surface_get_width(m_image) != width ||
                             cairo_image_surface_get_height(m_image) != height;
    if (sizeChanged) {
        if (m_image) cairo_surface_destroy(m_image);
        m_image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        CopyPixels(pixels, stride, 0, 0, width, height);
        gtk_widget_queue_draw(m_area);
        return;
    }
    const int left = std::clamp(dirtyX, 0, width);
    const int top = std::clamp(dirtyY, 0, height);
    const int right = std::clamp(dirtyX + dirtyWidth, left, width);
    const int bottom = std::clamp(dirtyY + dirtyHeight, top, height);
    if (right == left || bottom == top) return;
    CopyPixels(pixels, stride, left, top, right - left, bottom - top);
    gtk_widget_queue_draw_area(m_area, left, top, right - left, bottom - top);
}

void GtkSurface::SetCursor(const CursorImage& cursor) {
    const std::size_t count = cursor.argb ? static_cast<std::size_t>(std::max(0, cursor.width * cursor.height)) : 0;
    std::vector<std::uint32_t> pixels(cursor.argb, cursor.argb + count);
    // The window system sets the cursor on every mouse move; only a change
    // goes to the display.
    if (m_cursor && cursor.themeName == m_cursorName && pixels == m_cursorPixels && cursor.hotX == m_cursorHotX &&
        cursor.hotY == m_cursorHotY && cursor.width == m_cursorWidth)
        return;
    m_cursorName = cursor.themeName;
    m_cursorPixels = std::move(pixels);
    m_cursorWidth = cursor.width;
    m_cursorHeight = cursor.height;
    m_cursorHotX = cursor.hotX;
    m_cursorHotY = cursor.hotY;
    if (m_cursor) g_object_unref(m_cursor);
    m_cursor = nullptr;
    GdkDisplay* display = gtk_widget_get_display(m_window);
    if (!m_cursorName.empty()) {
        m_cursor = gdk_cursor_new_from_name(display, m_cursorName.c_str());
    } else if (GdkPixbuf* pixbuf = PixbufFromArgb(m_cursorPixels.data(), m_cursorWidth, m_cursorHeight)) {
        m_cursor = gdk_cursor_new_from_pixbuf(display, pixbuf, m_cursorHotX, m_cursorHotY);
        g_object_unref(pixbuf);
    }
    if (!m_cursor) m_cursor = gdk_cursor_new_from_name(display, "default");
    ApplyCursor();
}

void GtkSurface::ApplyCursor() {
    if (GdkWindow* window = gtk_widget_get_window(m_area)) gdk_window_set_cursor(window, m_cursor);
}

void GtkSurface::SetIcon(const std::uint32_t* argb, int width, int height) {
    GdkPixbuf* pixbuf = PixbufFromArgb(argb, width, height);
    gtk_window_set_icon(GTK_WINDOW(m_window), pixbuf);
    if (pixbuf) g_object_unref(pixbuf);
}

void GtkSurface::SetModal(bool modal) { gtk_window_set_modal(GTK_WINDOW(m_window), modal); }

void GtkSurface::Minimize() { gtk_window_iconify(GTK_WINDOW(m_window)); }

void GtkSurface::Restore() { gtk_window_deiconify(GTK_WINDOW(m_window)); }

void GtkSurface::SetKeepAbove(bool above) { gtk_window_set_keep_above(GTK_WINDOW(m_window), above); }

void GtkSurface::Raise() {
    // Presenting maps the window: one that the window system keeps hidden
    // (a player's window for a clip without video) must never appear.
    if (!m_shown) return;
    // Presenting would also hand a popup the keyboard (with no window manager,
    // X gives it the input focus), and a tip or a list must leave it where it
    // is. A popup that is not shown yet comes on top when it is mapped.
    if (m_popup) {
        if (gtk_widget_get_mapped(m_window)) gdk_window_raise(gtk_widget_get_window(m_window));
        return;
    }
    gtk_window_present(GTK_WINDOW(m_window));
}

void GtkSurface::ScreenPosition(int* x, int* y) const {
    if (x) *x = m_x;
    if (y) *y = m_y;
}

// Asked once: a window manager keeps the frame of a window for its life.
bool GtkSurface::GetFrameExtents(FrameExtents* extents) {
    if (m_frameState == FrameState::Unknown) {
        const bool framed = m_decorated && RequestFrameExtents(m_window, &m_frame);
        m_frameState = framed ? FrameState::Framed : FrameState::Unframed;
    }
    if (m_frameState != FrameState::Framed) return false;
    if (extents) {
        // The window manager counts screen pixels; windows are placed in
        // window pixels, of which a scaled desktop shows N x N per pixel.
        const int scale = std::max(1, gtk_widget_get_scale_factor(m_window));
        auto inWindowPixels = [scale](int pixels) { return (pixels + scale - 1) / scale; };
        *extents = FrameExtents{inWindowPixels(m_frame.left), inWindowPixels(m_frame.top),
                                inWindowPixels(m_frame.right), inWindowPixels(m_frame.bottom)};
    }
    return true;
}

// At a desktop scale of N, GTK's cairo context maps one window pixel to N x N
// screen pixels; each framebuffer pixel is drawn as that square, unblurred,
// so every pixel rule holds in window pixels. Pointer positions come back in
// window pixels too (fractions of one, which Floor takes to the pixel under
// the pointer).
gboolean GtkSurface::OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
    auto* self = static_cast<GtkSurface*>(data);
    if (self->m_image) {
        cairo_set_source_surface(cr, self->m_image, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    } else {
        cairo_set_source_rgb(cr, 0xC0 / 255.0, 0xC0 / 255.0, 0xC0 / 255.0);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    return TRUE;
}

gboolean GtkSurface::OnButton(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto* self = static_cast<GtkSurface*>(data);
    if (event->button < 1 || event->button > 3) return TRUE;
    InputEvent input;
    input.x = Floor(event->x);
    input.y = Floor(event->y);
    input.button = static_cast<int>(event->button);
    input.modifiers = ModifiersOf(event->state);
    switch (event->type) {
    case GDK_BUTTON_PRESS:
        if (DoubleClickFollows(event)) return TRUE;
        input.kind = InputEvent::Kind::MouseDown;
        break;
    case GDK_2BUTTON_PRESS:
        input.kind = InputEvent::Kind::MouseDown;
        input.clickCount = 2;
        break;
    case GDK_BUTTON_RELEASE:
        input.kind = InputEvent::Kind::MouseUp;
        break;
    default:
        return TRUE;  // a triple click's extra event: its press came already
    }
    self->Deliver(input);
    return TRUE;
}

gboolean GtkSurface::OnMotion(GtkWidget*, GdkEventMotion* event, gpointer data) {
    InputEvent input;
    input.kind = InputEvent::Kind::MouseMove;
    input.x = Floor(event->x);
    input.y = Floor(event->y);
    input.modifiers = ModifiersOf(event->state);
    static_cast<GtkSurface*>(data)->Deliver(input);
    return TRUE;
}

gboolean GtkSurface::OnScroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
    auto* self = static_cast<GtkSurface*>(data);
    int notches = 0;
    switch (event->direction) {
    case GDK_SCROLL_UP:
        notches = 1;
        break;
    case GDK_SCROLL_DOWN:
        notches = -1;
        break;
    case GDK_SCROLL_SMOOTH:
        // Touchpads scroll in fractions; whole notches go on, the rest waits.
        self->m_smoothScroll -= event->delta_y;
        notches = static_cast<int>(std::trunc(self->m_smoothScroll));
        self->m_smoothScroll -= notches;
        break;
    default:
        return TRUE;
    }
    if (notches == 0) return TRUE;
    InputEvent input;
    input.kind = InputEvent::Kind::MouseWheel;
    input.x = Floor(event->x);
    input.y = Floor(event->y);
    input.wheelDelta = notches * 120;
    input.modifiers = ModifiersOf(event->state);
    self->Deliver(input);
    return TRUE;
}

gboolean GtkSurface::OnLeave(GtkWidget*, GdkEventCrossing* event, gpointer data) {
    if (event->detail == GDK_NOTIFY_INFERIOR) return FALSE;
    InputEvent input;
    input.kind = InputEvent::Kind::MouseLeave;
    input.x = Floor(event->x);
    input.y = Floor(event->y);
    static_cast<GtkSurface*>(data)->Deliver(input);
    return FALSE;
}

gboolean GtkSurface::OnKey(GtkWidget*, GdkEventKey* event, gpointer data) {
    static_cast<GtkSurface*>(data)->HandleKey(event);
    return TRUE;
}

void GtkSurface::HandleKey(GdkEventKey* event) {
    const bool press = event->type == GDK_KEY_PRESS;
    InputEvent input;
    input.kind = press ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    input.key = VirtualKeyOf(event);
    input.modifiers = ModifiersOf(event->state);
    if (press) {
        input.repeat = !m_keysDown.insert(event->hardware_keycode).second;
    } else {
        m_keysDown.erase(event->hardware_keycode);
    }
    // Control and Alt make shortcuts, not text.
    if (input.modifiers & (ModControl | ModAlt)) {
        if (input.key != 0) Deliver(input);
        return;
    }
    // The input method sees the key first: a key it takes for composing
    // (a dead key, a syllable of a Chinese or Japanese word, the choice of a
    // candidate) is not a key for the window; one that types text is, and
    // its text follows it.
    GtkIMContext* im = m_im;
    g_object_ref(im);  // the sink may destroy this surface while the preedit changes
    std::weak_ptr<int> alive = m_lifetime;
    m_filteringKey = true;
    m_committedDuringKey.clear();
    const bool filtered = gtk_im_context_filter_keypress(im, event);
    g_object_unref(im);
    if (alive.expired()) return;
    m_filteringKey = false;
    const std::string committed = std::move(m_committedDuringKey);
    if (filtered && committed.empty() && press) return;
    if (input.key != 0 && !Deliver(input)) return;
    if (!committed.empty()) {
        InputEvent text;
        text.kind = InputEvent::Kind::Text;
        text.text = committed;
        text.modifiers = input.modifiers;
        Deliver(text);
        return;
    }
    if (filtered || !press) return;
    const gunichar character = gdk_keyval_to_unicode(event->keyval);
    if (character == 0 || g_unichar_iscntrl(character)) return;
    char utf8[8] = {};
    g_unichar_to_utf8(character, utf8);
    InputEvent text;
    text.kind = InputEvent::Kind::Text;
    text.text = utf8;
    text.modifiers = input.modifiers;
    Deliver(text);
}

void GtkSurface::OnCommit(GtkIMContext*, const gchar* text, gpointer data) {
    auto* self = static_cast<GtkSurface*>(data);
    if (self->m_filteringKey) {
        self->m_committedDuringKey += text ? text : "";
        return;
    }
    InputEvent input;
    input.kind = InputEvent::Kind::Text;
    input.text = text ? text : "";
    if (!input.text.empty()) self->Deliver(input);
}

void GtkSurface::OnPreeditChanged(GtkIMContext* im, gpointer data) {
    gchar* text = nullptr;
    gint cursor = 0;
    gtk_im_context_get_preedit_string(im, &text, nullptr, &cursor);
    InputEvent input;
    input.kind = InputEvent::Kind::Preedit;
    input.text = text ? text : "";
    // GTK counts characters; the window system counts bytes.
    const gchar* end =
        text ? g_utf8_offset_to_pointer(text, std::clamp<glong>(cursor, 0, g_utf8_strlen(text, -1))) : nullptr;
    input.cursor = end ? static_cast<int>(end - text) : 0;
    g_free(text);
    static_cast<GtkSurface*>(data)->Deliver(input);
}

void GtkSurface::SetTextCaret(int x, int y, int width, int height) {
    // Asked at every paint of the caret; the input method (a D-Bus call
    // away, for IBus) hears only of a move.
    const GdkRectangle caret{x, y, width, height};
    if (m_textCaretKnown && gdk_rectangle_equal(&caret, &m_textCaret)) return;
    m_textCaret = caret;
    m_textCaretKnown = true;
    gtk_im_context_set_cursor_location(m_im, &caret);
}

gboolean GtkSurface::OnFocus(GtkWidget*, GdkEventFocus* event, gpointer data) {
    auto* self = static_cast<GtkSurface*>(data);
    InputEvent input;
    if (event->in) {
        input.kind = InputEvent::Kind::FocusIn;
        gtk_im_context_focus_in(self->m_im);
    } else {
        input.kind = InputEvent::Kind::FocusOut;
        self->m_keysDown.clear();
        gtk_im_context_focus_out(self->m_im);
    }
    self->Deliver(input);
    return FALSE;
}

gboolean GtkSurface::OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    InputEvent input;
    input.kind = InputEvent::Kind::CloseRequest;
    static_cast<GtkSurface*>(data)->Deliver(input);
    // The program decides whether the window goes; GTK must not destroy it.
    return TRUE;
}

gboolean GtkSurface::OnConfigure(GtkWidget* widget, GdkEventConfigure*, gpointer data) {
    auto* self = static_cast<GtkSurface*>(data);
    GdkWindow* window = gtk_widget_get_window(widget);
    if (!window) return FALSE;
    int x = 0, y = 0;
    gdk_window_get_origin(window, &x, &y);
    if (x == self->m_x && y == self->m_y) return FALSE;
    self->m_x = x;
    self->m_y = y;
    InputEvent input;
    input.kind = InputEvent::Kind::Moved;
    input.x = x;
    input.y = y;
    self->Deliver(input);
    return FALSE;
}

// Minimising and restoring belong to the window manager; the window system
// hears of them here, whoever asked.
gboolean GtkSurface::OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    if (!(event->changed_mask & GDK_WINDOW_STATE_ICONIFIED)) return FALSE;
    InputEvent input;
    input.kind = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) ? InputEvent::Kind::Minimized
                                                                        : InputEvent::Kind::Restored;
    static_cast<GtkSurface*>(data)->Deliver(input);
    return FALSE;
}

gboolean GtkSurface::OnDragMotion(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time,
                                  gpointer data) {
    auto* self = static_cast<GtkSurface*>(data);
    const bool takes = gtk_drag_dest_find_target(widget, context, nullptr) != GDK_NONE && self->m_sink &&
                       self->m_sink->AcceptsDrop(x, y);
    gdk_drag_status(context, takes ? GDK_ACTION_COPY : static_cast<GdkDragAction>(0), time);
    return TRUE;
}

// Only files with a local path are handed on (a file of a mounted share
// has one through GIO's mount); a web address dropped from a browser is not a
// file to open.
void GtkSurface::OnDragData(GtkWidget*, GdkDragContext*, gint x, gint y, GtkSelectionData* data, guint, guint,
                            gpointer self) {
    InputEvent input;
    input.kind = InputEvent::Kind::DropFiles;
    input.x = x;
    input.y = y;
    gchar** uris = gtk_selection_data_get_uris(data);
    for (gchar** uri = uris; uri != nullptr && *uri != nullptr; ++uri) {
        GFile* file = g_file_new_for_uri(*uri);
        if (gchar* path = g_file_get_path(file)) {
            input.files.emplace_back(path);
            g_free(path);
        }
        g_object_unref(file);
    }
    g_strfreev(uris);
    if (!input.files.empty()) static_cast<GtkSurface*>(self)->Deliver(input);
}

void GtkSurface::OnAreaRealize(GtkWidget* widget, gpointer data) {
    auto* self = static_cast<GtkSurface*>(data);
    gtk_im_context_set_client_window(self->m_im, gtk_widget_get_window(widget));
    self->ApplyCursor();
}

}  // namespace display::gtk
