// One top-level window of the gtk display: a GtkWindow holding a drawing area
// of exactly the framebuffer's size. GTK's input on it becomes InputEvents.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/display/Display.h"

namespace display::gtk {

class AtkAccessibleTree;

class GtkSurface final : public Surface {
public:
    GtkSurface(const SurfaceOptions& options, SurfaceSink* sink, GtkSurface* transientFor);
    ~GtkSurface() override;
    GtkSurface(const GtkSurface&) = delete;
    GtkSurface& operator=(const GtkSurface&) = delete;

    void SetTitle(const std::string& title) override;
    void SetVisible(bool visible) override;
    void SetGeometry(int x, int y, int width, int height) override;
    void Present(const std::uint32_t* pixels, int width, int height, int stride, int dirtyX, int dirtyY, int dirtyWidth,
                 int dirtyHeight) override;
    void SetCursor(const CursorImage& cursor) override;
    void SetIcon(const std::uint32_t* argb, int width, int height) override;
    void SetModal(bool modal) override;
    void Minimize() override;
    void Restore() override;
    void Raise() override;
    void SetKeepAbove(bool above) override;
    void ScreenPosition(int* x, int* y) const override;
    bool GetFrameExtents(FrameExtents* extents) override;
    AccessibleTree* Accessibility() override;
    void SetTextCaret(int x, int y, int width, int height) override;

    GtkWidget* Window() const { return m_window; }
    GtkWidget* DrawingArea() const { return m_area; }

private:
    static gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer self);
    static gboolean OnButton(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self);
    static gboolean OnScroll(GtkWidget*, GdkEventScroll* event, gpointer self);
    static gboolean OnLeave(GtkWidget*, GdkEventCrossing* event, gpointer self);
    static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer self);
    static gboolean OnFocus(GtkWidget*, GdkEventFocus* event, gpointer self);
    static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean OnConfigure(GtkWidget*, GdkEventConfigure*, gpointer self);
    static gboolean OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self);
    static void OnAreaRealize(GtkWidget*, gpointer self);
    static void OnCommit(GtkIMContext*, const gchar* text, gpointer self);
    static void OnPreeditChanged(GtkIMContext*, gpointer self);
    static gboolean OnDragMotion(GtkWidget*, GdkDragContext*, gint x, gint y, guint time, gpointer self);
    static void OnDragData(GtkWidget*, GdkDragContext*, gint x, gint y, GtkSelectionData* data, guint info, guint time,
                           gpointer self);

    // Hands the event to the sink; false when the sink destroyed this surface
    // meanwhile, after which nothing of it may be touched.
    bool Deliver(const InputEvent& event);
    void HandleKey(GdkEventKey* event);
    void ApplyCursor();
    void CopyPixels(const std::uint32_t* pixels, int stride, int x, int y, int width, int height);

    SurfaceSink* m_sink;
    bool m_popup = false;  // menus, lists and tips: shown above the others, never given the keyboard
    bool m_decorated = true;
    bool m_shown = false;  // what the window system asked for, whatever the desktop did since
    enum class FrameState { Unknown, Framed, Unframed };
    FrameState m_frameState = FrameState::Unknown;
    FrameExtents m_frame;
    std::unique_ptr<AtkAccessibleTree> m_accessible;
    GtkWidget* m_window = nullptr;
    GtkWidget* m_area = nullptr;
    GtkIMContext* m_im = nullptr;  // the desktop's input method (IBus, Fcitx...) or GTK's compose tables
    // While the input method looks at a key, what it commits waits, so that
    // the key's press is heard before the text it typed.
    bool m_filteringKey = false;
    std::string m_committedDuringKey;
    GdkRectangle m_textCaret{};
    bool m_textCaretKnown = false;
    cairo_surface_t* m_image = nullptr;
    GdkCursor* m_cursor = nullptr;
    std::string m_cursorName;
    std::vector<std::uint32_t> m_cursorPixels;
    int m_cursorWidth = 0, m_cursorHeight = 0, m_cursorHotX = 0, m_cursorHotY = 0;
    int m_x, m_y, m_width, m_height;
    double m_smoothScroll = 0;
    std::set<guint16> m_keysDown;  // hardware key codes, to tell repeats
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

}  // namespace display::gtk
