// A file dragged from another window (as from the file manager) and dropped
// on the program's real window is opened as Open opens it. The drag is a real
// one: the X server's pointer, pressed on a drag source, moved and released
// over the dialog, with GTK speaking the drag-and-drop protocol to itself.
// While a dialog runs over the window (which disables it), the drag is refused.
#include "RealDialogFixture.h"
#include "platform/win/Testing.h"
#include "XTestInput.h"
#include "midi/MidiFixtures.h"
#include "res/ResourceIds.h"

namespace {

using DragAndDropTest = RealDialogFixture;

// A small window in the screen's top left corner that drags `uri` as a file
// manager does: as text/uri-list.
class DragSource {
public:
    explicit DragSource(const std::string& uri) : m_uri(uri) {
        m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_title(GTK_WINDOW(m_window), "drag source");
        gtk_window_set_decorated(GTK_WINDOW(m_window), FALSE);
        gtk_window_move(GTK_WINDOW(m_window), 0, 0);
        GtkWidget* box = gtk_event_box_new();
        gtk_widget_set_size_request(box, kSize, kSize);
        gtk_container_add(GTK_CONTAINER(m_window), box);
        static const GtkTargetEntry kUriList{const_cast<gchar*>("text/uri-list"), 0, 0};
        gtk_drag_source_set(box, GDK_BUTTON1_MASK, &kUriList, 1, GDK_ACTION_COPY);
        g_signal_connect(box, "drag-data-get", G_CALLBACK(GiveUri), this);
        g_signal_connect(box, "drag-end", G_CALLBACK(OnEnd), this);
        gtk_widget_show_all(m_window);
    }
    ~DragSource() { gtk_widget_destroy(m_window); }
    DragSource(const DragSource&) = delete;
    DragSource& operator=(const DragSource&) = delete;

    bool Shown() const { return gtk_widget_get_mapped(m_window); }
    // Whether a drag ended since the last Forget, and what the target made
    // of it: COPY when it took the files, none when it refused them.
    bool Ended() const { return m_ended; }
    GdkDragAction Outcome() const { return m_outcome; }
    void Forget() { m_ended = false; }
    // The centre, in screen pixels.
    void Centre(int* x, int* y) const {
        const int scale = gtk_widget_get_scale_factor(m_window);
        gint originX = 0, originY = 0;
        gdk_window_get_origin(gtk_widget_get_window(m_window), &originX, &originY);
        *x = (originX + kSize / 2) * scale;
        *y = (originY + kSize / 2) * scale;
    }

private:
    static constexpr int kSize = 40;
    static void GiveUri(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer self) {
        gchar* uris[] = {const_cast<gchar*>(static_cast<DragSource*>(self)->m_uri.c_str()), nullptr};
        gtk_selection_data_set_uris(data, uris);
    }
    static void OnEnd(GtkWidget*, GdkDragContext* context, gpointer self) {
        auto* source = static_cast<DragSource*>(self);
        source->m_ended = true;
        source->m_outcome = gdk_drag_context_get_selected_action(context);
    }
    std::string m_uri;
    GtkWidget* m_window = nullptr;
    bool m_ended = false;
    GdkDragAction m_outcome = static_cast<GdkDragAction>(0);
};

// Moves the pointer in steps, letting GTK see each position, as a hand does.
void GlideTo(int fromX, int fromY, int toX, int toY) {
    constexpr int kSteps = 20;
    for (int step = 1; step <= kSteps; ++step) {
        xtest::MovePointer(fromX + (toX - fromX) * step / kSteps, fromY + (toY - fromY) * step / kSteps);
        win::testing::PumpUntil([] { return false; }, 20);
    }
}

// Drags the source's file onto the middle of the dialog's output box, as a
// hand does, and waits for the drag to end.
void DragOntoOutputBox(DragSource& source, HWND h, GtkWidget* area) {
    const int scale = gtk_widget_get_scale_factor(area);
    RECT box{};
    GetWindowRect(GetDlgItem(h, IDC_OUTPUT_EDIT), &box);
    POINT target{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    ScreenToClient(h, &target);
    gint originX = 0, originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(area), &originX, &originY);
    int fromX = 0, fromY = 0;
    source.Centre(&fromX, &fromY);
    source.Forget();
    xtest::MovePointer(fromX, fromY);
    win::testing::PumpUntil([] { return false; }, 50);
    xtest::SetButton(1, true);
    win::testing::PumpUntil([] { return false; }, 50);
    GlideTo(fromX, fromY, (originX + target.x) * scale, (originY + target.y) * scale);
    xtest::SetButton(1, false);
    EXPECT_TRUE(win::testing::PumpUntil([&] { return source.Ended(); }, 5000)) << "the drag never ended";
}

}  // namespace

TEST_F(DragAndDropTest, AFileDraggedOntoTheWindowIsOpenedAsOpenOpensItAndRefusedWhileTheWindowIsDisabled) {
    const std::string midi = home.Home() + "/tune.mid";
    ASSERT_TRUE(midi::fixtures::WriteFile(midi, midi::fixtures::CMajorScale(0)));
    gchar* uri = g_filename_to_uri(midi.c_str(), nullptr, nullptr);
    const std::string fileUri = uri;
    g_free(uri);

    RunDialog([&](HWND h, GtkWidget* area) {
        // GTK is opened with the dialog's window.
        DragSource source(fileUri);
        ASSERT_TRUE(win::testing::PumpUntil([&] { return source.Shown(); }, 5000));
        win::testing::PumpUntil([] { return false; }, 300);

        // Disabled, as a dialog or a message box over it makes it, the
        // window takes nothing: the drag is refused (the pointer says so
        // while it moves) and the dialog stays as it was.
        EnableWindow(h, FALSE);
        DragOntoOutputBox(source, h, area);
        EXPECT_EQ(0, source.Outcome()) << "the drag was taken";
        win::testing::PumpUntil([] { return false; }, 200);
        EXPECT_EQ("SONOVELD", TextOf(h));
        EnableWindow(h, TRUE);

        DragOntoOutputBox(source, h, area);
        EXPECT_EQ(GDK_ACTION_COPY, source.Outcome());
        EXPECT_TRUE(win::testing::PumpUntil([&] { return TextOf(h) == "tune.mid   00:00:04"; }, 5000))
            << "the caption is " << TextOf(h);
        EXPECT_EQ(home.MusicFolder() + "/tune.wav", TextOf(GetDlgItem(h, IDC_OUTPUT_EDIT)));
        // The opened file brings the dialog forward, with the keyboard, from
        // the window the drag came from.
        GtkWindow* dialog = GTK_WINDOW(gtk_widget_get_toplevel(area));
        EXPECT_TRUE(win::testing::PumpUntil([&] { return gtk_window_is_active(dialog) != FALSE; }, 5000))
            << "the dialog did not come forward";
        xtest::TypeKey("Escape", false);
    });
}
