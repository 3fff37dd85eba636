// Names and texts as they may be printed on a terminal.
#pragma once

#include <string>

// One line, and no byte that the terminal would obey: control characters are
// written as C escapes (\n, \t, \x1b), and a backslash as two, so that the
// name can be read back.
std::string Printable(const std::string& text);
