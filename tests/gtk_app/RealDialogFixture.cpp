/*
 * Runs the main dialog in a real GTK window and lets tests photograph it, click in it and compare
 * it with a headless run. SetUp prepares resources and settings; RunDialog then builds the dialog,
 * waits for its window and hands control to the test's callback, which has to end the dialog
 * before RunDialog can return. The headless picture comes from a separate driver process that
 * works in the test's home folder.
 */
#include "RealDialogFixture.h"

#include <cstdio>
#include <cstdlib>

#include "XTestInput.h"
#include "app/ConverterApp.h"
#include "dialog/ConverterDialog.h"
#include "platform/win/Controls.h"
#include "platform/win/Testing.h"
#include "platform/win/gdi/PngWriter.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"

ScreenShot TakeScreenShot(GdkWindow* window) {
    ScreenShot shot;
    // Asked for in window pixels, GDK reads the screen's own: a scaled
    // window's picture comes back at its size on the screen.
    GdkPixbuf* pixbuf =
        gdk_pixbuf_get_from_window(window, 0, 0, gdk_window_get_width(window), gdk_window_get_height(window));
    // The shot stays 0 by 0 here, without pixels, so At must not be called on it.
    if (pixbuf == nullptr) return shot;
    shot.width = gdk_pixbuf_get_width(pixbuf);
    shot.height = gdk_pixbuf_get_height(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const guchar* data = gdk_pixbuf_get_pixels(pixbuf);
    for (int row = 0; row < shot.height; ++row)
        for (int column = 0; column < shot.width; ++column) {
            // Rows are stepped by the stride because GdkPixbuf may pad them. Bytes 12 34 56 (hex)
            // become 0x00123456; an alpha byte, if present, is skipped.
            const guchar* p = data + row * stride + column * channels;
            shot.pixels.push_back((DWORD(p[0]) << 16) | (DWORD(p[1]) << 8) | p[2]);
        }
    g_object_unref(pixbuf);
    return shot;
}

void RealDialogFixture::SetUp() {
    // The skip returns from this function only, so a derived SetUp has to check IsSkipped before
    // going on.
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
    RegisterProgramResources();
    theApp.m_pszAppName = "tonecast";
    theApp.SetRegistryKey("Quillmoor");
    home.CreateMusicFolder();
}

void RealDialogFixture::TearDown() { theApp.m_pMainWnd = nullptr; }

int RealDialogFixture::RunDialog(const std::function<void(HWND, GtkWidget*)>& act) {
    ConverterDialog dlg;
    theApp.m_pMainWnd = &dlg;
    const int result = session.Run(dlg, [&](CDialog& d) {
        GtkWidget* window = nullptr;
        const bool shown =
            win::testing::PumpUntil([&] { return (window = MappedToplevel("SONOVELD")) != nullptr; }, 10000);
        if (!shown) {
            ADD_FAILURE() << "the dialog's window never appeared on the display";
            // act, which normally ends the dialog, is not called on this path, so it is ended
            // here.
            d.EndDialog(IDCANCEL);
            return;
        }
        act(d.GetSafeHwnd(), gtk_bin_get_child(GTK_BIN(window)));
    });
    theApp.m_pMainWnd = nullptr;
    EXPECT_FALSE(session.timedOut) << "the dialog did not end";
    return result;
}

bool RealDialogFixture::HeadlessRendering(std::vector<DWORD>& pixels, int& width, int& height) const {
    const std::string script = home.Home() + "/shot.script";
    const std::string png = home.Home() + "/headless.png";
    FILE* f = std::fopen(script.c_str(), "w");
    if (f == nullptr) return false;
    std::fprintf(f, "screenshot %s\nkey Escape\nquit-wait 5\n", png.c_str());
    // Closing flushes the script to the file before the driver reads it.
    std::fclose(f);
    const std::string command = "TONECAST_DISPLAY=headless HOME='" + home.Home() + "' XDG_CONFIG_HOME='" + home.Home() +
                                "/.config' '" TONECAST_BINARY_DIR "/src/driver/tonecast-driver' '" + script +
                                "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 && win::gdi::ReadPng(png, pixels, width, height);
}

bool RealDialogFixture::ClickPagesTheSliderDown(HWND dialog, GtkWidget* area, int scale) {
    HWND slider = GetDlgItem(dialog, IDC_VOLUME);
    RECT channel{};
    SendMessageA(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    POINT at{channel.left + 8, (channel.top + channel.bottom) / 2};
    MapWindowPoints(slider, dialog, &at, 1);
    // With scale 2, origin 100 and at.x 20 the click lands at 241, within the screen pixels 240
    // and 241 that window pixel 120 covers.
    gint originX = 0, originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(area), &originX, &originY);
    // The origin is in window pixels; the pointer moves in the screen's.
    xtest::Click((originX + at.x) * scale + scale / 2, (originY + at.y) * scale + scale / 2);
    // The slider has to stand at 200 or more beforehand; from a lower position this would be true
    // without any click.
    return win::testing::PumpUntil([&] { return SendMessageA(slider, TBM_GETPOS, 0, 0) < 200; }, 5000);
}

void RealDialogFixture::MovePointerAway() {
    GdkDisplay* display = gdk_display_get_default();
    GdkRectangle area{};
    gdk_monitor_get_geometry(gdk_display_get_monitor(display, 0), &area);
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    gdk_device_warp(pointer, gdk_display_get_default_screen(display), area.x + area.width - 1,
                    area.y + area.height - 1);
    // The warp may still sit in the output buffer; flushing sends it.
    gdk_display_flush(display);
}

GtkWidget* RealDialogFixture::MappedToplevel(const char* title) {
    GtkWidget* found = nullptr;
    GList* all = gtk_window_list_toplevels();
    for (GList* l = all; l != nullptr; l = l->next) {
        const char* t = gtk_window_get_title(GTK_WINDOW(l->data));
        // An untitled window gives null. The loop runs on after a match, so the last of several
        // wins.
        if (t != nullptr && std::string(t) == title && gtk_widget_get_mapped(GTK_WIDGET(l->data)))
            found = GTK_WIDGET(l->data);
    }
    g_list_free(all);
    return found;
}

std::string RealDialogFixture::TextOf(HWND hwnd) {
    char buffer[600] = {};
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}
