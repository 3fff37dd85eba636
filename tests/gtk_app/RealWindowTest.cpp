// The program in a real GTK window: it opens on the X display, its pixels on
// the screen are the ones the headless display renders, and a real click
// reaches a control.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "XTestInput.h"
#include "app/ConverterApp.h"
#include "dialog/ConverterDialog.h"
#include "platform/win/Controls.h"
#include "platform/win/Testing.h"
#include "platform/win/gdi/PngWriter.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"
#include "support/DialogSession.h"
#include "support/TempHome.h"

namespace {

GtkWidget* FindToplevel(const char* title) {
    GtkWidget* found = nullptr;
    GList* all = gtk_window_list_toplevels();
    for (GList* l = all; l != nullptr; l = l->next) {
        GtkWindow* window = GTK_WINDOW(l->data);
        const char* t = gtk_window_get_title(window);
        if (t != nullptr && std::string(t) == title && gtk_widget_get_mapped(GTK_WIDGET(window)))
            found = GTK_WIDGET(window);
    }
    g_list_free(all);
    return found;
}

// The screen's pixels of the widget, as 0x00RRGGBB.
std::vector<DWORD> ScreenPixels(GtkWidget* widget, int width, int height) {
    std::vector<DWORD> out;
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gtk_widget_get_window(widget), 0, 0, width, height);
    if (pixbuf == nullptr) return out;
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const guchar* data = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const guchar* p = data + y * stride + x * channels;
            out.push_back((DWORD(p[0]) << 16) | (DWORD(p[1]) << 8) | p[2]);
        }
    g_object_unref(pixbuf);
    return out;
}

int Mismatches(const std::vector<DWORD>& a, const std::vector<DWORD>& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
    return n;
}

class RealWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
        RegisterProgramResources();
        theApp.m_pszAppName = "tonecast";
        theApp.SetRegistryKey("Quillmoor");
        home.CreateMusicFolder();
    }

    // What the same program renders headless, with the same home folder.
    bool HeadlessScreenshot(std::vector<DWORD>& pixels, int& width, int& height) {
        const std::string script = home.Home() + "/shot.script";
        const std::string png = home.Home() + "/headless.png";
        {
            FILE* f = std::fopen(script.c_str(), "w");
            std::fprintf(f, "screenshot %s\nkey Escape\nquit-wait 5\n", png.c_str());
            std::fclose(f);
        }
        const std::string command = "HOME='" + home.Home() + "' XDG_CONFIG_HOME='" + home.Home() +
                                    "/.config' '" TONECAST_BINARY_DIR "/src/driver/tonecast-driver' '" + script +
                                    "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return false;
        return win::gdi::ReadPng(png, pixels, width, height);
    }

    TempHome home;
    DialogSession session;
};

}  // namespace

TEST_F(RealWindowTest, TheDialogOpensOnTheScreenAsRenderedAndTakesARealClick) {
    std::vector<DWORD> headless;
    int headlessWidth = 0, headlessHeight = 0;
    ASSERT_TRUE(HeadlessScreenshot(headless, headlessWidth, headlessHeight));

    ConverterDialog dlg;
    theApp.m_pMainWnd = &dlg;
    const int result = session.Run(dlg, [&](CDialog& d) {
        HWND h = d.GetSafeHwnd();
        GtkWidget* window = nullptr;
        ASSERT_TRUE(win::testing::PumpUntil([&] { return (window = FindToplevel("SONOVELD")) != nullptr; }, 10000))
            << "the dialog's window never appeared on the display";
        GtkWidget* area = gtk_bin_get_child(GTK_BIN(window));
        ASSERT_NE(nullptr, area);
        // Let the window manager-less X server map and draw it.
        win::testing::PumpUntil([] { return false; }, 500);

        int width = 0, height = 0, stride = 0;
        const DWORD* frame = win::testing::Framebuffer(h, &width, &height, &stride);
        ASSERT_NE(nullptr, frame);
        std::vector<DWORD> rendered;
        for (int y = 0; y < height; ++y)
            rendered.insert(rendered.end(), frame + y * stride, frame + y * stride + width);
        const std::vector<DWORD> screen = ScreenPixels(area, width, height);
        EXPECT_EQ(0, Mismatches(rendered, screen)) << "the screen shows what was rendered";
        EXPECT_EQ(headlessWidth, width);
        EXPECT_EQ(headlessHeight, height);
        EXPECT_EQ(0, Mismatches(headless, screen)) << "the screen shows what the headless display renders";

        // A real click in the slider's channel, left of the thumb, pages it down.
        HWND slider = GetDlgItem(h, IDC_VOLUME);
        RECT channel{};
        SendMessageA(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
        POINT at{channel.left + 8, (channel.top + channel.bottom) / 2};
        MapWindowPoints(slider, h, &at, 1);
        gint originX = 0, originY = 0;
        gdk_window_get_origin(gtk_widget_get_window(area), &originX, &originY);
        xtest::Click(originX + at.x, originY + at.y);
        EXPECT_TRUE(win::testing::PumpUntil([&] { return SendMessageA(slider, TBM_GETPOS, 0, 0) < 200; }, 5000))
            << "the click did not reach the slider";

        // A real Escape key ends the program.
        xtest::TypeKey("Escape", false);
    });
    theApp.m_pMainWnd = nullptr;
    EXPECT_FALSE(session.timedOut);
    EXPECT_EQ(IDCANCEL, result);
}
