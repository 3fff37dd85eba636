// The main dialog's accessibility tree: how long a screen reader's first
// reading of it takes to build (every control's ATK object made, and its
// role, name, description, states, actions, text and value asked once), in a
// real window. Needs an X display. Prints figures; asserts nothing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <gtk/gtk.h>

#include "DialogBench.h"
#include "platform/display/gtk/accessibility/AtkAccessibleTree.h"
#include "platform/win/window/WindowHooks.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 200;

ConverterDialog* g_dialog = nullptr;

// What a screen reader asks of each object on its first visit; the number
// of objects read.
int ReadAll(AtkObject* object) {
    int read = 1;
    atk_object_get_role(object);
    atk_object_get_name(object);
    atk_object_get_description(object);
    g_object_unref(atk_object_ref_state_set(object));
    if (ATK_IS_ACTION(object)) atk_action_get_n_actions(ATK_ACTION(object));
    if (ATK_IS_TEXT(object)) g_free(atk_text_get_text(ATK_TEXT(object), 0, -1));
    if (ATK_IS_VALUE(object)) {
        gdouble value = 0;
        atk_value_get_value_and_text(ATK_VALUE(object), &value, nullptr);
    }
    const gint children = atk_object_get_n_accessible_children(object);
    for (gint i = 0; i < children; ++i) {
        if (AtkObject* child = atk_object_ref_accessible_child(object, i)) {
            read += ReadAll(child);
            g_object_unref(child);
        }
    }
    return read;
}

GtkWidget* MainWindow() {
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* it = windows; it; it = it->next) {
        const gchar* title = gtk_window_get_title(GTK_WINDOW(it->data));
        if (title && std::string(title) == "SONOVELD") found = GTK_WIDGET(it->data);
    }
    g_list_free(windows);
    return found;
}

void Measure(HWND dialog) {
    GtkWidget* window = MainWindow();
    if (!window) {
        std::printf("accessibility tree: the main dialog has no gtk window (is DISPLAY set?)\n");
        return;
    }
    GtkWidget* area = gtk_bin_get_child(GTK_BIN(window));
    AtkObject* areaAccessible = gtk_widget_get_accessible(area);
    display::AccessibleSource* source = win::core::Hooks().accessibleSource;
    const auto root = reinterpret_cast<display::AccessibleId>(dialog);

    // The first reading through GTK's own objects, as the bridge makes them.
    const Clock::time_point start = Clock::now();
    const int objects = ReadAll(gtk_widget_get_accessible(window));
    const double first = std::chrono::duration<double, std::milli>(Clock::now() - start).count();

    // Then the same tree built afresh, again and again.
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        const Clock::time_point begin = Clock::now();
        auto tree = std::make_unique<display::gtk::AtkAccessibleTree>(window);
        tree->SetArea(area);
        tree->Attach(source, root);
        for (display::AccessibleId child : tree->Children(root)) {
            if (AtkObject* object = tree->RefWindow(child, root, areaAccessible)) {
                ReadAll(object);
                g_object_unref(object);
            }
        }
        tree.reset();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("accessibility tree of the main dialog, %d objects: built and read in median %.2f ms, worst %.2f ms "
                "over %d builds (target 5 ms)\n",
                objects, times[times.size() / 2], times.back(), kRounds);
    std::printf("accessibility tree, first reading through the window's own accessible: %.2f ms\n", first);
    std::fflush(stdout);
}

LRESULT BenchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER) return DefWindowProcA(hwnd, message, wParam, lParam);
    HWND dlg = g_dialog ? g_dialog->GetSafeHwnd() : nullptr;
    if (dlg == nullptr || !IsWindowVisible(dlg)) return 0;
    KillTimer(hwnd, 1);
    Measure(dlg);
    PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
    return 0;
}

}  // namespace

int main() { return RunDialogBench(&BenchProc, g_dialog, "gtk"); }
