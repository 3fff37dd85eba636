// The preview window on a real X display with a window manager (run it as
// `xvfb-run -a -s "-screen 0 1280x1024x24" scripts/with-openbox
// build/bench/bench/bench_preview_first_frame`, or on a desktop): the time
// from the player's Open of a 640x480 clip to its first frame on the screen,
// read back from the screen. Not part of the tests.
#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "RealCaches.h"
#include "platform/display/Display.h"
#include "platform/win/Testing.h"
#include "playback/ClipPlayer.h"
#include "support/base/ScratchFolder.h"
#include "support/clips/TestClips.h"
#include "platform/start/Start.h"

namespace {

using Clock = std::chrono::steady_clock;

// Times how long a freshly opened clip takes to become visible, by polling a pixel of the real
// window. The main function writes a short clip of colour bars, starts the platform, puts up an
// owner window and waits for it to settle before the clock starts. It then loads the clip and
// pumps messages until FirstFrameOnScreen sees the expected colour or the wait runs out.
// MappedWindow finds windows by title for both waits. The exit status is 0 only if the frame
// appeared.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Returns a borrowed pointer, or null if no mapped toplevel has exactly this title; with several
// matches the last in the list wins.
GtkWidget* MappedWindow(const char* title) {
    GtkWidget* found = nullptr;
    GList* all = gtk_window_list_toplevels();
    for (GList* l = all; l != nullptr; l = l->next) {
        const char* t = gtk_window_get_title(GTK_WINDOW(l->data));
        if (t != nullptr && std::strcmp(t, title) == 0 && gtk_widget_get_mapped(GTK_WIDGET(l->data)))
            found = GTK_WIDGET(l->data);
    }
    // Frees only the list cells; the widgets still belong to GTK.
    g_list_free(all);
    return found;
}

// The second bar (yellow) at the top of the picture, as the screen shows it.
bool FirstFrameOnScreen(const char* title) {
    GtkWidget* window = MappedWindow(title);
    GdkWindow* gdk = window != nullptr ? gtk_widget_get_window(window) : nullptr;
    if (gdk == nullptr || !gdk_window_is_viewable(gdk)) return false;
    // The bar's centre is worked out from the window's current width, so the probe does not depend
    // on the clip being shown at its own size.
    GdkPixbuf* pixel = gdk_pixbuf_get_from_window(gdk, clips::BarCentre(1, gdk_window_get_width(gdk)), 10, 1, 1);
    if (pixel == nullptr) return false;
    const guchar* p = gdk_pixbuf_get_pixels(pixel);
    // The thresholds leave room for colours shifted by video coding: 235, 235, 16 passes, while
    // white fails on blue and black on red.
    const bool yellow = p[0] > 0xC0 && p[1] > 0xC0 && p[2] < 0x40;
    g_object_unref(pixel);
    return yellow;
}

}  // namespace

int main() {
    KeepRealCaches();
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "needs an X display with a window manager\n");
        return 1;
    }
    setenv("TONECAST_DISPLAY", "gtk", 1);
    // The final 0 keeps an audio setting already in the environment, whereas the display setting
    // above is forced.
    setenv("TONECAST_AUDIO", "virtual", 0);
    ScratchFolder scratch("tonecast-bench-preview");
    setenv("XDG_STATE_HOME", scratch.Path().c_str(), 1);
    const std::string clip = scratch / "bars.ogg";
    clips::ClipShape shape;
    shape.width = kWidth;
    shape.height = kHeight;
    shape.framesPerSecond = 30;
    shape.seconds = 3.0;
    if (!clips::WriteOggClip(clip, shape)) {
        std::fprintf(stderr, "cannot make the clip\n");
        return 1;
    }
    std::string failure;
    if (!platform::Start(&failure)) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 1;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "PreviewBenchOwner";
    RegisterClassA(&wc);
    HWND owner = CreateWindowExA(0, wc.lpszClassName, "owner", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 300, 700, 300, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    win::testing::PumpUntil([] { return MappedWindow("owner") != nullptr; }, 5000);
    // This condition is never true, so messages are pumped for the full 200 ms and the owner's own
    // start-up work stays out of the timing.
    win::testing::PumpUntil([] { return false; }, 200);

    // Starts as failure, so a clip that does not load also ends with 1.
    int status = 1;
    {
        // The enclosing block destroys the player before its owner window goes and COM is shut
        // down.
        ClipPlayer player(GetModuleHandleA(nullptr), owner);
        std::snprintf(player.m_szFileName, sizeof player.m_szFileName, "%s", clip.c_str());
        const Clock::time_point start = Clock::now();
        if (player.LoadClip()) {
            // The title is compared exactly, including the two trailing spaces. After a timeout
            // the printed time is roughly the 10 s limit, marked as never shown.
            const bool shown = win::testing::PumpUntil([] { return FirstFrameOnScreen("bars.ogg  "); }, 10000);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            std::printf("preview window, Open to first frame on the screen: %.1f ms%s (target: under 200 ms)\n", ms,
                        shown ? "" : " (never shown)");
            status = shown ? 0 : 1;
            player.UnloadClip();
        } else {
            std::fprintf(stderr, "the clip did not load\n");
        }
    }
    DestroyWindow(owner);
    CoUninitialize();
    return status;
}
