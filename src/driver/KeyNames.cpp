/*
 * Turns a key name from a driver script into a virtual key and a set of display modifiers.
 * ParseKeyChord splits the name at '+' and treats the last part as the key and the parts before it
 * as modifiers. It then tries the key against the table of named keys, the function keys and the
 * single letters and digits, in that order.
 */
#include "driver/KeyNames.h"
#include "platform/base/AsciiCase.h"

#include <cctype>
#include <map>
#include <sstream>

#include "platform/display/Display.h"
#include "platform/win/WinMessages.h"

bool ParseKeyChord(const std::string& name, KeyChord& chord) {
    static const std::map<std::string, unsigned> keys = {
        {"enter", VK_RETURN}, {"return", VK_RETURN},  {"escape", VK_ESCAPE}, {"esc", VK_ESCAPE},    {"tab", VK_TAB},
        {"space", VK_SPACE},  {"backspace", VK_BACK}, {"delete", VK_DELETE}, {"insert", VK_INSERT}, {"home", VK_HOME},
        {"end", VK_END},      {"up", VK_UP},          {"down", VK_DOWN},     {"left", VK_LEFT},     {"right", VK_RIGHT},
        {"pageup", VK_PRIOR}, {"pagedown", VK_NEXT},
    };
    // Clears what an earlier parse left behind. When the result is false, the modifiers read so
    // far may still be set.
    chord = KeyChord{};
    std::istringstream parts(name);
    std::string part;
    std::string key;
    while (std::getline(parts, part, '+')) {
        // A part proves to be a modifier only when another follows it. For "Alt+F4", "Alt" is held
        // in key until "F4" arrives, then sets ModAlt, and "F4" is left as the key.
        if (!key.empty()) {
            const std::string mod = AsciiLowered(key);
            if (mod == "alt")
                chord.modifiers |= display::ModAlt;
            else if (mod == "shift")
                chord.modifiers |= display::ModShift;
            else if (mod == "ctrl" || mod == "control")
                chord.modifiers |= display::ModControl;
            else
                return false;
        }
        key = part;
    }
    if (key.empty()) return false;
    const std::string lower = AsciiLowered(key);
    if (const auto it = keys.find(lower); it != keys.end()) {
        chord.vk = it->second;
        return true;
    }
    // Needs a digit after the 'f', so a plain "f" goes on to the letter case below. "F4" gives n =
    // 4 and VK_F1 + 3.
    if (lower.size() >= 2 && lower[0] == 'f' && std::isdigit(static_cast<unsigned char>(lower[1]))) {
        const int n = std::stoi(lower.substr(1));
        if (n < 1 || n > 12) return false;
        chord.vk = VK_F1 + static_cast<unsigned>(n - 1);
        return true;
    }
    if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0]))) {
        // The virtual keys of letters and digits equal their upper-case ASCII codes, so "a" gives
        // 'A' (0x41).
        chord.vk = static_cast<unsigned>(static_cast<unsigned char>(AsciiUpper(key[0])));
        return true;
    }
    return false;
}
