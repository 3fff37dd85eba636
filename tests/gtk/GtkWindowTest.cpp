/*
 * Drives a real GTK window through the display interfaces in both directions: pixels handed to
 * Present are read back from the screen, and mouse and key input synthesised through the X server
 * comes back as InputEvents in a recording sink. The fixture picks the backend and skips where GTK
 * has no display; each test then calls Show, which creates the surface, presents a test picture
 * and waits until the window is mapped. GTK handles X events from GLib's main context, so the
 * tests wait by running it rather than by sleeping. The sink also gathers focus and pointer
 * events, so tests clear it before the input they measure.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "XTestInput.h"
#include "support/base/ScopedEnv.h"
#include "platform/display/BackendChoice.h"
#include "platform/display/gtk/GtkBackend.h"

namespace {

using display::InputEvent;
using Kind = display::InputEvent::Kind;

struct RecordingSink : display::SurfaceSink {
    std::vector<InputEvent> events;
    void OnInput(const InputEvent& event) override { events.push_back(event); }
    // Holds once at least `count` events of the kind have come, so a wait does not miss its moment
    // when more arrive; tests that need an exact number check the size of what Only returns.
    bool Has(Kind kind, int count = 1) const {
        int seen = 0;
        for (const InputEvent& e : events) seen += e.kind == kind;
        return seen >= count;
    }
    // Keeps the order of arrival, whatever the order of `kinds`, so that tests can check sequences
    // by index.
    std::vector<InputEvent> Only(std::initializer_list<Kind> kinds) const {
        std::vector<InputEvent> kept;
        for (const InputEvent& e : events)
            for (Kind k : kinds)
                if (e.kind == k) kept.push_back(e);
        return kept;
    }
};

// Runs GLib's default context, which drives GTK, until `done` holds; the
// timeout is the watchdog that turns a hang into a failure.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    // The monotonic clock counts microseconds and does not jump with the wall clock. The cast
    // comes before the multiplication, which is therefore done in 64 bits.
    const gint64 end = g_get_monotonic_time() + gint64(timeoutMs) * 1000;
    while (!done()) {
        if (g_get_monotonic_time() > end) return false;
        // The iteration must not block, or a quiet context would hold the loop beyond its
        // deadline. The sleep of a millisecond keeps an idle wait from spinning.
        if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
    }
    return true;
}

// The condition never holds, so this runs the context for the full time. It gives late or surplus
// events a chance to arrive before a test asserts that there are none.
void Pump(int ms) {
    PumpUntil([] { return false; }, ms);
}

class GtkWindowTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order: the surface goes before the sink it reports to and
    // the backend that made it. Keep the three in this order.
    std::unique_ptr<display::Backend> backend;
    RecordingSink sink;
    std::unique_ptr<display::Surface> surface;
    // The picture last given to Present, row by row as 0xRRGGBB. ScreenPixels returns the same
    // layout, so the two compare directly.
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        backend = display::CreateBackendFromEnvironment();
        if (backend->Name() != "gtk") GTEST_SKIP() << "GTK cannot open the display";
    }

    // A shown surface whose drawing area is on screen at a known place.
    // `created` sizes it at first and `options` shapes it, as a window laid
    // out after it was made (a message box) is.
    void Show(int x, int y, int w, int h, display::SurfaceOptions options = {}, int createdW = 0, int createdH = 0) {
        width = w;
        height = h;
        options.x = x;
        options.y = y;
        // Zero means created at the final size. Otherwise the surface starts at createdW by
        // createdH and gets its real geometry below, before it is first shown.
        options.width = createdW ? createdW : w;
        options.height = createdH ? createdH : h;
        options.title = "SONOVELD";
        surface = backend->CreateSurface(options, &sink);
        if (createdW || createdH) surface->SetGeometry(x, y, w, h);
        pixels.assign(std::size_t(w) * h, 0);
        // Each quarter has its own colour: yellow and cyan above, red and blue below. A flipped
        // axis or swapped red and blue channels therefore cannot pass. At 80 by 60 the borders are
        // at x 40 and y 30.
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px)
                pixels[std::size_t(py) * w + px] = (px < w / 2 ? 0xFF0000u : 0x0000FFu) | (py < h / 2 ? 0x00FF00u : 0);
        surface->Present(pixels.data(), w, h, w, 0, 0, w, h);
        surface->SetVisible(true);
        surface->Raise();
        ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(Area()); }, 5000)) << "never mapped";
        // The keyboard is awaited only where a window manager is there to give it; otherwise this
        // wait could run into its timeout.
        if (xtest::WindowManagerRuns()) {
            ASSERT_TRUE(PumpUntil([&] { return sink.Has(Kind::FocusIn); }, 5000))
                << "the window manager never gave the window the keyboard";
        }
    }

    GtkWidget* Area() const { return display::gtk::DrawingAreaOf(surface.get()); }

    std::vector<std::uint32_t> ScreenPixels() {
        std::vector<std::uint32_t> out;
        GdkPixbuf* shot = gdk_pixbuf_get_from_window(gtk_widget_get_window(Area()), 0, 0, width, height);
        // An empty result differs from any real picture, so a caller that polls simply tries
        // again.
        if (!shot) return out;
        const guchar* rows = gdk_pixbuf_get_pixels(shot);
        const int stride = gdk_pixbuf_get_rowstride(shot);
        const int channels = gdk_pixbuf_get_n_channels(shot);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Rows may be padded and a pixel may take three or four bytes, so the offset comes
                // from the pixbuf's stride and channel count and not from the width.
                const guchar* p = rows + y * stride + x * channels;
                out.push_back(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
            }
        g_object_unref(shot);
        return out;
    }

    // Asks for the origin the window really has, since a window manager may place it elsewhere
    // than requested. With an origin of 200, 150 the point 15, 25 becomes 215, 175.
    void ScreenPoint(int x, int y, int* rootX, int* rootY) {
        gdk_window_get_origin(gtk_widget_get_window(Area()), rootX, rootY);
        *rootX += x;
        *rootY += y;
    }

    void Click(int x, int y) {
        int rootX = 0, rootY = 0;
        ScreenPoint(x, y, &rootX, &rootY);
        xtest::Click(rootX, rootY);
    }
};

TEST_F(GtkWindowTest, PresentedPixelsAppearOnTheScreen) {
    Show(100, 120, 80, 60);
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixels() == pixels; }, 5000))
        << "the window shows the four coloured quarters of the framebuffer";

    // Only a part changes: a black square in the top-left quarter.
    for (int y = 10; y < 20; ++y)
        for (int x = 5; x < 15; ++x) pixels[std::size_t(y) * width + x] = 0;
    // The pointer and the stride still describe the whole framebuffer; the last four numbers are
    // the changed rectangle, x 5, y 10, 10 by 10, as painted by the loop above.
    surface->Present(pixels.data(), width, height, width, 5, 10, 10, 10);
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixels() == pixels; }, 5000)) << "the changed part is shown";
}

TEST_F(GtkWindowTest, AFixedSizeWindowMadeSmallerBeforeItShowsShowsItsPixelsToTheBottomRow) {
    display::SurfaceOptions fixed;
    fixed.resizable = false;
    fixed.minimizable = false;
    // Created 90 by 81 and then laid out as 120 by 73, which is eight rows shorter. A window that
    // kept its first height would have exactly eight rows of background below the pixels, hence
    // the eight rows compared.
    Show(140, 160, 120, 73, fixed, 90, 81);
    GtkWidget* window = display::gtk::WindowOf(surface.get());
    // The window's own bottom rows, not the drawing area's: a window left
    // taller than its pixels shows GTK's background there.
    auto bottomRows = [&] {
        std::vector<std::uint32_t> out;
        GdkWindow* gdkWindow = gtk_widget_get_window(window);
        const int windowHeight = gdk_window_get_height(gdkWindow);
        // The strip is measured up from the window's current height, not the expected one, so a
        // window that is too tall is sampled at its true bottom.
        GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdkWindow, 0, windowHeight - 8, width, 8);
        if (!shot) return out;
        const guchar* rows = gdk_pixbuf_get_pixels(shot);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < width; ++x) {
                const guchar* p = rows + y * gdk_pixbuf_get_rowstride(shot) + x * gdk_pixbuf_get_n_channels(shot);
                out.push_back(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
            }
        g_object_unref(shot);
        return out;
    };
    // The last 8 * 120 = 960 pixels, which are rows 65 to 72 of the 73.
    const std::vector<std::uint32_t> expected(pixels.end() - 8 * width, pixels.end());
    EXPECT_TRUE(PumpUntil([&] { return bottomRows() == expected; }, 5000))
        << "the window's bottom eight rows are the framebuffer's";
    EXPECT_EQ(gdk_window_get_height(gtk_widget_get_window(window)), height);
}

TEST_F(GtkWindowTest, ClicksArriveInSurfaceCoordinates) {
    Show(200, 150, 120, 80);
    // Lets events that belong to showing the window arrive before the clear, so they do not mix
    // with the click's.
    Pump(100);
    sink.events.clear();
    Click(15, 25);
    ASSERT_TRUE(PumpUntil([&] { return sink.Has(Kind::MouseUp); }, 5000));
    const auto buttons = sink.Only({Kind::MouseDown, Kind::MouseUp});
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].kind, Kind::MouseDown);
    EXPECT_EQ(buttons[1].kind, Kind::MouseUp);
    for (const InputEvent& e : buttons) {
        EXPECT_EQ(e.x, 15);
        EXPECT_EQ(e.y, 25);
        EXPECT_EQ(e.button, 1);
        EXPECT_EQ(e.clickCount, 1);
    }

    // A double click is one press, a release, one press that counts two, and
    // a release: never three presses.
    sink.events.clear();
    // This spot is 25 pixels from the earlier click, beyond GTK's default double-click distance of
    // 5, so the first press here counts one again.
    Click(40, 30);
    Click(40, 30);
    ASSERT_TRUE(PumpUntil([&] { return sink.Has(Kind::MouseUp, 2); }, 5000));
    // GDK reports a double click as an extra event beside the second ordinary press. The pause
    // lets a duplicate made from it arrive and break the count of four.
    Pump(50);
    const auto doubleClick = sink.Only({Kind::MouseDown, Kind::MouseUp});
    ASSERT_EQ(doubleClick.size(), 4u);
    EXPECT_EQ(doubleClick[0].clickCount, 1);
    EXPECT_EQ(doubleClick[2].kind, Kind::MouseDown);
    EXPECT_EQ(doubleClick[2].clickCount, 2);
}

TEST_F(GtkWindowTest, KeysArriveAsVirtualKeysFollowedByTypedText) {
    Show(300, 200, 100, 60);
    Click(10, 10);  // the pointer rests on the window, which has the keyboard
    ASSERT_TRUE(PumpUntil([&] { return sink.Has(Kind::MouseUp); }, 5000));
    struct Case {
        const char* key;  // an X key symbol's name
        bool shift;
        unsigned vk;
        const char* text;  // null: no text
    };
    // The virtual key names the key and not the character: A is 'A' with or without Shift, and
    // only the text differs. The "!" on Shift+1 assumes a US keyboard map.
    const Case cases[] = {
        {"a", false, 'A', "a"},           {"a", true, 'A', "A"},        {"1", true, '1', "!"},
        {"Return", false, 0x0D, nullptr}, {"Tab", true, 0x09, nullptr}, {"F5", false, 0x74, nullptr},
        {"Left", false, 0x25, nullptr},   {"F10", true, 0x79, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + std::string(c.shift ? " with Shift" : ""));
        sink.events.clear();
        xtest::TypeKey(c.key, c.shift);
        // With Shift two keys go up, the typed one and then Shift. Waiting for both keeps a late
        // release out of the next case.
        ASSERT_TRUE(PumpUntil([&] { return sink.Has(Kind::KeyUp, c.shift ? 2 : 1); }, 5000));
        std::vector<InputEvent> keys = sink.Only({Kind::KeyDown, Kind::Text});
        // Shift's own press precedes the key's. Once it is removed, Shift+A leaves KeyDown 'A' and
        // Text "A", the same shape as a case without Shift.
        if (c.shift) {
            ASSERT_FALSE(keys.empty());
            EXPECT_EQ(keys.front().key, 0x10u) << "Shift comes first";
            keys.erase(keys.begin());
        }
        ASSERT_EQ(keys.size(), c.text ? 2u : 1u);
        EXPECT_EQ(keys[0].kind, Kind::KeyDown);
        EXPECT_EQ(keys[0].key, c.vk);
        EXPECT_EQ((keys[0].modifiers & display::ModShift) != 0, c.shift);
        EXPECT_FALSE(keys[0].repeat);
        if (c.text) {
            EXPECT_EQ(keys[1].kind, Kind::Text);
            EXPECT_EQ(keys[1].text, c.text);
        }
    }
}

TEST_F(GtkWindowTest, TheInputMethodComposesThenCommitsAndTheKeysItTookAreNoKeysOfTheWindows) {
    // GTK's own compose tables stand for the desktop's input method:
    // Compose, e, apostrophe types "é".
    ScopedEnv inputMethod("GTK_IM_MODULE", std::string("gtk-im-context-simple"));
    Show(300, 200, 100, 60);
    Click(10, 10);
    ASSERT_TRUE(PumpUntil([&] { return sink.Has(Kind::MouseUp); }, 5000));
    sink.events.clear();
    xtest::TypeKey("Multi_key", false);
    xtest::TypeKey("e", false);
    // Waits for two reports and reads the last, so the text examined is the one after both keys.
    ASSERT_TRUE(PumpUntil([&] { return sink.Has(Kind::Preedit, 2); }, 5000)) << "nothing is composed";
    const InputEvent composing = sink.Only({Kind::Preedit}).back();
    EXPECT_NE(composing.text.find('e'), std::string::npos) << composing.text;
    // The cursor may stand after the last character, so the text's size in bytes is itself
    // allowed.
    EXPECT_GE(composing.cursor, 0);
    EXPECT_LE(composing.cursor, static_cast<int>(composing.text.size()));
    Pump(100);
    EXPECT_TRUE(sink.Only({Kind::KeyDown, Kind::Text}).empty()) << "the keys are the input method's";

    sink.events.clear();
    xtest::TypeKey("apostrophe", false);
    ASSERT_TRUE(PumpUntil([&] { return sink.Has(Kind::Text); }, 5000));
    // The order matters: an empty preedit first clears the composition, then the text arrives. The
    // two bytes expected are é in UTF-8.
    const std::vector<InputEvent> events = sink.Only({Kind::Preedit, Kind::Text});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::Preedit);
    EXPECT_EQ(events[0].text, "") << "the composition ends";
    EXPECT_EQ(events[1].text, "\xC3\xA9") << "the composed character";
}

TEST_F(GtkWindowTest, ANameInAnotherEncodingIsTitledAsGLibShowsIt) {
    Show(300, 200, 60, 40);
    const char* name = "sc\xE8ne.mid";  // Latin-1, as a file system may hold it
    surface->SetTitle(name);
    // The byte E8 followed by "n" is not valid UTF-8, which GTK needs for a title. The expected
    // string is computed because GLib's conversion depends on the environment's file name
    // encoding; the caller frees it.
    gchar* expected = g_filename_display_name(name);
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(gtk_widget_get_toplevel(Area()))), expected);
    g_free(expected);
}

TEST_F(GtkWindowTest, TheCloseBoxAsksAndTheWindowStays) {
    Show(150, 100, 60, 40);
    GdkEvent* request = gdk_event_new(GDK_DELETE);
    // gdk_event_free drops a reference to the event's window, so the event needs one of its own;
    // without it the window would lose a reference that GTK still counts on.
    request->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(display::gtk::WindowOf(surface.get()))));
    // Dispatches the event directly, so the sink can be checked at once and no window manager is
    // needed.
    gtk_main_do_event(request);
    gdk_event_free(request);
    EXPECT_TRUE(sink.Has(Kind::CloseRequest));
    Pump(50);
    EXPECT_TRUE(gtk_widget_get_mapped(Area())) << "the program decides whether the window goes";
    // Destroys the surface within the test and then runs the context, so that events left over
    // from its window are handled here.
    surface.reset();
    Pump(50);
}

}  // namespace
