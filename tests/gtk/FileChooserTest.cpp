// GTK's file chooser behind the common file dialogs, as a real window on the
// X display, answered with synthesised keys. Other real-window tests share
// the X server and run at the same time, so the chooser keeps out of their
// way: it opens in the screen's bottom-right corner, takes no focus, and its
// keys go to its own window rather than to whichever has the X focus.
#include <gtest/gtest.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/display/BackendChoice.h"
#include "platform/display/gtk/GtkBackend.h"
#include "platform/display/gtk/GtkFileChooser.h"

namespace {

using display::FileChooserRequest;
using display::FileChooserResult;

struct NullSink : display::SurfaceSink {
    void OnInput(const display::InputEvent&) override {}
};

GtkWindow* FindChooser(const std::string& title) {
    GtkWindow* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* each = windows; each; each = each->next) {
        GtkWindow* window = GTK_WINDOW(each->data);
        const gchar* shown = gtk_window_get_title(window);
        if (GTK_IS_FILE_CHOOSER_DIALOG(window) && (title.empty() || (shown && title == shown))) found = window;
    }
    g_list_free(windows);
    return found;
}

gboolean PlaceChooserInTheCorner(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
    GObject* widget = static_cast<GObject*>(g_value_get_object(&values[0]));
    if (GTK_IS_FILE_CHOOSER_DIALOG(widget)) {
        gtk_window_set_position(GTK_WINDOW(widget), GTK_WIN_POS_NONE);
        gtk_window_move(GTK_WINDOW(widget), 1000, 780);
        gtk_window_set_focus_on_map(GTK_WINDOW(widget), FALSE);
    }
    return TRUE;
}

// A key press and release delivered to the chooser's own window through
// GTK's event path, as the X server's would arrive, without moving the
// shared X focus.
void SendKey(GtkWindow* window, guint keyval) {
    GdkWindow* target = gtk_widget_get_window(GTK_WIDGET(window));
    GdkDisplay* display = gdk_window_get_display(target);
    GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(display));
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count);
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->key.window = GDK_WINDOW(g_object_ref(target));
        event->key.send_event = TRUE;
        event->key.time = GDK_CURRENT_TIME;
        event->key.keyval = keyval;
        event->key.hardware_keycode = count > 0 ? guint16(keys[0].keycode) : 0;
        gdk_event_set_device(event, keyboard);
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
    g_free(keys);
}

// Runs inside the chooser's nested loop: waits for the chooser to be on
// screen, lets the test look at it until `inspect` says it has seen what it
// wanted (the chooser loads its folder in the background), then presses
// `key` until it goes away.
// The deadline is the watchdog: a chooser that never answers is closed.
struct ChooserDriver {
    std::string title;
    guint key = GDK_KEY_Escape;
    std::function<bool(GtkWindow*)> inspect;
    gint64 deadline = 0;
    bool seen = false;
    bool timedOut = false;
    bool running = true;
    int ticks = 0;

    static gboolean Tick(gpointer data) {
        auto* self = static_cast<ChooserDriver*>(data);
        GtkWindow* chooser = FindChooser(self->title);
        if (g_get_monotonic_time() > self->deadline) {
            self->timedOut = true;
            GtkWindow* any = chooser ? chooser : FindChooser("");
            if (any) gtk_dialog_response(GTK_DIALOG(any), GTK_RESPONSE_DELETE_EVENT);
            self->running = false;
            return G_SOURCE_REMOVE;
        }
        if (!chooser || !gtk_widget_get_mapped(GTK_WIDGET(chooser))) return G_SOURCE_CONTINUE;
        if (!self->seen) {
            self->seen = !self->inspect || self->inspect(chooser);
            return G_SOURCE_CONTINUE;
        }
        // Give the chooser a moment to settle, then press the key every few
        // ticks until it answers.
        if (++self->ticks % 4 == 2) SendKey(chooser, self->key);
        return G_SOURCE_CONTINUE;
    }
};

class FileChooserTest : public ::testing::Test {
protected:
    std::unique_ptr<display::Backend> backend;
    NullSink sink;
    std::unique_ptr<display::Surface> owner;
    std::string folder;

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        backend = display::CreateBackendFromEnvironment();
        if (backend->Name() != "gtk") GTEST_SKIP() << "GTK cannot open the display";
        display::SurfaceOptions options;
        options.x = 40;
        options.y = 40;
        options.width = 200;
        options.height = 120;
        options.title = "SONOVELD";
        owner = backend->CreateSurface(options, &sink);  // never shown: it would cover other tests' windows
        gchar* made = g_dir_make_tmp("chooser-XXXXXX", nullptr);
        ASSERT_NE(made, nullptr);
        folder = made;
        g_free(made);
    }

    void TearDown() override {
        owner.reset();
        if (!folder.empty()) g_rmdir(folder.c_str());
    }

    FileChooserResult Run(const FileChooserRequest& request, ChooserDriver& driver) {
        driver.title = request.title;
        driver.deadline = g_get_monotonic_time() + 15 * G_USEC_PER_SEC;
        const guint show = g_signal_lookup("show", GTK_TYPE_WIDGET);
        const gulong hook = g_signal_add_emission_hook(show, 0, PlaceChooserInTheCorner, nullptr, nullptr);
        const guint source = g_timeout_add(100, &ChooserDriver::Tick, &driver);
        const FileChooserResult result = backend->RunFileChooser(request);
        if (driver.running) g_source_remove(source);
        g_signal_remove_emission_hook(show, hook);
        return result;
    }
};

TEST_F(FileChooserTest, OpensAsARealWindowAndEscapeCancels) {
    FileChooserRequest request;
    request.kind = FileChooserRequest::Kind::Open;
    request.title = "Open a MIDI file";
    request.filters = {{"MIDI files", {"*.mid", "*.midi"}}, {"All files", {"*.*"}}};
    request.selectedFilter = 1;
    request.initialFolder = folder;
    request.transientFor = owner.get();

    std::string shownFilter;
    std::string shownFolder;
    GtkWindow* transientFor = nullptr;
    ChooserDriver driver;
    driver.inspect = [&](GtkWindow* chooser) {
        transientFor = gtk_window_get_transient_for(chooser);
        if (GtkFileFilter* filter = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(chooser)))
            shownFilter = gtk_file_filter_get_name(filter);
        gchar* current = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(chooser));
        if (!current) return false;
        shownFolder = current;
        g_free(current);
        return true;
    };
    const FileChooserResult result = Run(request, driver);

    EXPECT_TRUE(driver.seen) << "no chooser titled \"" << request.title << "\" appeared in its folder";
    EXPECT_FALSE(driver.timedOut) << "Escape did not close the chooser";
    EXPECT_EQ(result.outcome, FileChooserResult::Outcome::Cancelled);
    EXPECT_EQ(shownFilter, "All files");
    EXPECT_EQ(shownFolder, folder);
    EXPECT_EQ(transientFor, GTK_WINDOW(display::gtk::WindowOf(owner.get())));
    EXPECT_EQ(FindChooser(request.title), nullptr) << "the chooser is gone after it answered";
}

TEST_F(FileChooserTest, SaveProposesTheNameAndEnterAcceptsIt) {
    FileChooserRequest request;
    request.kind = FileChooserRequest::Kind::Save;
    request.title = "Save the recording";
    request.filters = {{"WAV files", {"*.wav"}}};
    request.initialFolder = folder;
    request.initialName = "take one.wav";
    request.confirmOverwrite = true;

    ChooserDriver driver;
    driver.key = GDK_KEY_Return;
    const FileChooserResult result = Run(request, driver);

    EXPECT_FALSE(driver.timedOut) << "Enter did not accept the proposed name";
    EXPECT_EQ(result.outcome, FileChooserResult::Outcome::Chosen);
    EXPECT_EQ(result.path, folder + "/take one.wav");
    EXPECT_EQ(result.selectedFilter, 0);
}

// How a quit signal ends a chooser that a person left open.
TEST_F(FileChooserTest, TheRunningChooserCanBeCancelledFromTheLoop) {
    FileChooserRequest request;
    request.kind = FileChooserRequest::Kind::Open;
    request.title = "Open a MIDI file";
    request.initialFolder = folder;
    EXPECT_FALSE(backend->CancelFileChooser()) << "no chooser is running yet";

    struct Canceller {
        display::Backend* backend;
        std::string title;
        bool cancelled = false;
        int ticks = 0;
    } canceller{backend.get(), request.title};
    const guint source = g_timeout_add(
        100,
        [](gpointer data) -> gboolean {
            auto* c = static_cast<Canceller*>(data);
            GtkWindow* chooser = FindChooser(c->title);
            if (chooser && !c->cancelled) c->cancelled = c->backend->CancelFileChooser();
            // A watchdog: answer the chooser ourselves rather than hang.
            if (chooser && ++c->ticks > 150) gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_DELETE_EVENT);
            return G_SOURCE_CONTINUE;
        },
        &canceller);
    const FileChooserResult result = backend->RunFileChooser(request);
    g_source_remove(source);

    EXPECT_TRUE(canceller.cancelled);
    EXPECT_LE(canceller.ticks, 150) << "the chooser stayed open";
    EXPECT_EQ(result.outcome, FileChooserResult::Outcome::Cancelled);
    EXPECT_FALSE(backend->CancelFileChooser()) << "nothing is left running";
}

// Patterns written for a case-blind file system still find names in any case.
TEST(CaseBlindGlob, MatchesBothCasesAndStarDotStarMatchesEverything) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.mid", "song.mid", true},   {"*.mid", "SONG.MID", true}, {"*.mid", "Song.MiD", true},
        {"*.mid", "song.midi", false}, {"*.*", "README", true},     {"take?.wav", "TAKE1.WAV", true},
    };
    for (const Case& c : cases) {
        GtkFileFilter* filter = gtk_file_filter_new();
        g_object_ref_sink(filter);
        gtk_file_filter_add_pattern(filter, display::gtk::CaseBlindGlob(c.pattern).c_str());
        GtkFileFilterInfo info{};
        info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
        info.display_name = c.name;
        EXPECT_EQ(gtk_file_filter_filter(filter, &info) != FALSE, c.matches) << c.pattern << " on " << c.name;
        g_object_unref(filter);
    }
}

}  // namespace
