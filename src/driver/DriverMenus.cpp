// Popup menus as the driver sees and uses them: the one open now is printed
// when it opens, and the `menu` step picks one of its items with the
// keyboard, as a person can.
#include <cstdio>
#include <string>
#include <vector>

#include "driver/Driver.h"
#include "driver/WindowText.h"
#include "platform/win/Menu.h"
#include "platform/win/Testing.h"
#include "platform/win/Window.h"

namespace {

// The window class of every popup menu, as on Windows.
constexpr const char* kPopupMenuClass = "#32768";
// How long a `menu` step waits for the menu that the step before it opens.
constexpr double kMenuWaitSeconds = 5.0;

struct MenuEntry {
    std::string label;  // as the menu shows it: no '&' marks, no accelerator text
    bool greyed = false;
    bool separator = false;
};

std::string LabelOf(const std::string& text) {
    std::string label;
    for (std::size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
        // "&&" shows one '&'; a single '&' only underlines the next letter.
        if (text[i] == '&' && ++i >= text.size()) break;
        label += text[i];
    }
    return label;
}

// The popup menu on the screen now, if any.
HWND OpenPopupMenu() {
    for (HWND top = GetTopWindow(nullptr); top != nullptr; top = GetWindow(top, GW_HWNDNEXT)) {
        char name[16] = {};
        GetClassNameA(top, name, sizeof name);
        if (std::string(name) == kPopupMenuClass && IsWindowVisible(top)) return top;
    }
    return nullptr;
}

std::vector<MenuEntry> EntriesOf(HWND popup) {
    std::vector<MenuEntry> entries;
    HMENU menu = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
    const int count = menu != nullptr ? GetMenuItemCount(menu) : 0;
    for (int i = 0; i < count; ++i) {
        const auto position = static_cast<UINT>(i);
        const UINT state = GetMenuState(menu, position, MF_BYPOSITION);
        MenuEntry entry;
        entry.separator = (state & MF_SEPARATOR) != 0;
        entry.greyed = (state & (MF_GRAYED | MF_DISABLED)) != 0;
        const int length = GetMenuStringA(menu, position, nullptr, 0, MF_BYPOSITION);
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        GetMenuStringA(menu, position, text.data(), length + 1, MF_BYPOSITION);
        text.resize(static_cast<std::size_t>(length));
        entry.label = LabelOf(text);
        entries.push_back(entry);
    }
    return entries;
}

// "Play | [pause] | [Stop] | Close": greyed items in brackets, separators left out.
std::string Describe(const std::vector<MenuEntry>& entries) {
    std::string line;
    for (const MenuEntry& entry : entries) {
        if (entry.separator) continue;
        if (!line.empty()) line += " | ";
        line += entry.greyed ? "[" + entry.label + "]" : entry.label;
    }
    return line;
}

}  // namespace

void Driver::ReportMenu() {
    HWND popup = OpenPopupMenu();
    if (popup == m_reportedMenu) return;
    m_reportedMenu = popup;
    if (popup == nullptr) return;
    std::printf("menu: %s\n", OneLine(Describe(EntriesOf(popup))).c_str());
    std::fflush(stdout);
}

void Driver::RunMenu(const ScriptStep& step) {
    const std::string label = step.args[0];
    // The menu opens when the loop has delivered the click before this step,
    // so the step waits for it, and then for the menu to close, so that the
    // next step sees what the chosen command did. A failure to pick ends the
    // wait unfinished.
    Wait(
        step, kMenuWaitSeconds,
        [this, &step, label, picked = HWND{nullptr}]() mutable {
            if (picked != nullptr) {
                m_waitFailure = "the menu stayed open";
                return !IsWindow(picked) || !IsWindowVisible(picked);
            }
            HWND popup = OpenPopupMenu();
            if (popup != nullptr && PickMenuItem(step, popup, label)) picked = popup;
            return false;
        },
        "no popup menu opened");
}

bool Driver::PickMenuItem(const ScriptStep& step, HWND popup, const std::string& label) {
    const std::vector<MenuEntry> entries = EntriesOf(popup);
    // Home takes the first item that can be chosen and Down the next one, so
    // the keys pass over the greyed items before the one asked for.
    int downs = 0;
    for (const MenuEntry& entry : entries) {
        const bool choosable = !entry.separator && !entry.greyed;
        if (entry.label == label && !entry.separator) {
            if (!choosable) {
                Fail(step, "\"" + label + "\" is greyed in the menu " + Describe(entries));
                return false;
            }
            win::testing::PressKey(popup, VK_HOME);
            for (int i = 0; i < downs; ++i) win::testing::PressKey(popup, VK_DOWN);
            win::testing::PressKey(popup, VK_RETURN);
            return true;
        }
        if (choosable) ++downs;
    }
    Fail(step, "the menu " + Describe(entries) + " has no item \"" + label + "\"");
    return false;
}
