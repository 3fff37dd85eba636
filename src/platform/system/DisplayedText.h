// The program's text as the desktop shows it. Text is UTF-8, but a file
// name holds whatever bytes its file system keeps (a name in Latin-1, say),
// and the program passes such names on untouched: on the screen they read
// as GLib shows a file name, in the file-name encoding the desktop set
// (G_FILENAME_ENCODING), else with U+FFFD for each byte that is not UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace sys {

// Valid UTF-8 as it is; anything else as its display name.
std::string DisplayedText(std::string_view text);

}  // namespace sys
