/*
 * Splits the file field at its last slash into folder and name, then picks the first usable
 * folder: the one in the field, the initial directory, or the current one.
 */
#include "platform/win/dialog/filedialog/StartLocation.h"

#include <glib.h>

namespace win::filedialog {

namespace {

bool IsFolder(const std::string& path) { return !path.empty() && g_file_test(path.c_str(), G_FILE_TEST_IS_DIR); }

std::string CurrentFolder() {
    gchar* current = g_get_current_dir();
    std::string folder = current;
    g_free(current);
    return folder;
}

std::string Absolute(const std::string& path) {
    gchar* absolute = g_canonicalize_filename(path.c_str(), nullptr);
    std::string result = absolute;
    g_free(absolute);
    return result;
}

bool HasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

}  // namespace

StartLocation ResolveStartLocation(const char* fileField, const char* initialDir) {
    StartLocation start;
    std::string file = fileField ? fileField : "";
    std::string folderOfFile;
    const std::size_t slash = file.rfind('/');
    if (slash != std::string::npos) {
        // For "/song.mid" the part before the slash is empty, so the root is named explicitly.
        folderOfFile = slash == 0 ? "/" : file.substr(0, slash);
        file.erase(0, slash + 1);
    }
    if (!HasWildcard(file)) start.name = file;

    const std::string given = initialDir ? initialDir : "";
    // IsFolder rejects an empty string, so a field without a slash falls through to the initial
    // directory.
    if (IsFolder(folderOfFile))
        start.folder = Absolute(folderOfFile);
    else if (given != "." && IsFolder(given))
        start.folder = Absolute(given);
    else
        start.folder = CurrentFolder();
    return start;
}

}  // namespace win::filedialog
