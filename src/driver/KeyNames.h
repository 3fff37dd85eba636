// Key names of driver scripts ("Enter", "Alt+F4", "Shift+Tab", "a") as
// virtual keys and display modifiers.
#pragma once

#include <string>

struct KeyChord {
    unsigned vk = 0;
    unsigned modifiers = 0;
};

bool ParseKeyChord(const std::string& name, KeyChord& chord);
