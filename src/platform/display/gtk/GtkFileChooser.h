// GTK's file chooser for the common file dialogs: a GtkFileChooserDialog run
// in a nested loop of GLib's default context, which is the window system's.
#pragma once

#include <string>

#include "platform/display/Display.h"

namespace display::gtk {

FileChooserResult RunFileChooserDialog(const FileChooserRequest& request);
// Answers Cancel for the chooser RunFileChooserDialog is running; false when
// none is running.
bool CancelRunningFileChooser();

// A glob that matches both cases of every letter ("*.mid" -> "*.[mM][iI][dD]"),
// because file names on Linux keep their case and a filter written for a
// case-blind file system must still find "SONG.MID". "*.*" becomes "*": as on
// Windows, it means every file, also those without a dot.
std::string CaseBlindGlob(const std::string& pattern);

}  // namespace display::gtk
