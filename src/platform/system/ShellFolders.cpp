#include "platform/system/ShellFolders.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <cstdlib>
#include <cstring>

#include "platform/system/DebugLog.h"
#include "platform/system/Seams.h"

namespace sys::detail {

MusicOverride& TheMusicOverride() {
    static MusicOverride value;
    return value;
}

}  // namespace sys::detail

namespace {

using sys::detail::MusicOverride;
using sys::detail::TheMusicOverride;

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// GLib caches the home folder and the user directories for the whole run;
// tests point HOME and XDG_CONFIG_HOME elsewhere, so both are read here.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    return WithoutTrailingSlash(home && *home ? home : g_get_home_dir());
}

std::string ConfigFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return config;
    return HomeFolder() + "/.config";
}

bool IsFolder(const std::string& path) { return g_file_test(path.c_str(), G_FILE_TEST_IS_DIR); }

// The value of `key` (XDG_MUSIC_DIR...) in user-dirs.dirs: a quoted path that
// is absolute or starts with $HOME. A folder equal to the home folder means
// the entry is switched off, as xdg-user-dirs has it.
std::optional<std::string> UserDirectory(const char* key) {
    gchar* contents = nullptr;
    const std::string file = ConfigFolder() + "/user-dirs.dirs";
    if (!g_file_get_contents(file.c_str(), &contents, nullptr, nullptr)) return std::nullopt;
    std::optional<std::string> found;
    const std::string home = HomeFolder();
    gchar** lines = g_strsplit(contents, "\n", -1);
    for (gchar** line = lines; *line; ++line) {
        const char* p = *line;
        while (*p == ' ' || *p == '\t') ++p;
        const std::size_t keyLength = std::strlen(key);
        if (std::strncmp(p, key, keyLength) != 0) continue;
        p += keyLength;
        while (*p == ' ' || *p == '\t') ++p;
        if (*p++ != '=') continue;
        while (*p == ' ' || *p == '\t') ++p;
        if (*p++ != '"') continue;
        std::string value;
        for (; *p && *p != '"'; ++p) {
            if (*p == '\\' && p[1]) ++p;
            value += *p;
        }
        if (*p != '"') continue;
        std::string path;
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
            path = home + value.substr(5);
        else if (!value.empty() && value[0] == '/')
            path = value;
        else
            continue;
        path = WithoutTrailingSlash(path);
        found = path == home ? std::nullopt : std::optional<std::string>(path);
    }
    g_strfreev(lines);
    g_free(contents);
    return found;
}

// The folder for an id, and whether it must exist to be reported.
struct FolderChoice {
    std::optional<std::string> folder;
    bool known = true;
};

FolderChoice ChooseFolder(int id, bool create) {
    auto existingOr = [&](const char* key, const std::string& fallback) -> std::optional<std::string> {
        std::optional<std::string> xdg = UserDirectory(key);
        if (xdg && IsFolder(*xdg)) return xdg;
        if (IsFolder(fallback)) return fallback;
        if (!create) return std::nullopt;
        const std::string& target = xdg ? *xdg : fallback;
        if (g_mkdir_with_parents(target.c_str(), 0700) != 0) return std::nullopt;
        return target;
    };
    switch (id) {
    case CSIDL_MYMUSIC: {
        const MusicOverride& override = TheMusicOverride();
        if (override.active) return {override.folder};
        if (std::optional<std::string> music = existingOr("XDG_MUSIC_DIR", HomeFolder() + "/Music")) return {music};
        // xdg-user-dir answers the home folder for a folder that is not set
        // up; a user without a music folder has nothing to be told about.
        const std::string home = HomeFolder();
        return {IsFolder(home) ? std::optional<std::string>(home) : std::nullopt};
    }
    case CSIDL_PERSONAL:
        return {existingOr("XDG_DOCUMENTS_DIR", HomeFolder())};
    case CSIDL_DESKTOPDIRECTORY:
        return {existingOr("XDG_DESKTOP_DIR", HomeFolder() + "/Desktop")};
    default:
        return {std::nullopt, false};
    }
}

}  // namespace

HRESULT SHGetFolderPathA(HWND, int csidl, HANDLE, DWORD, char* path) {
    if (!path) return E_INVALIDARG;
    path[0] = '\0';
    const FolderChoice choice = ChooseFolder(csidl & 0xFF, (csidl & CSIDL_FLAG_CREATE) != 0);
    if (!choice.known) {
        sys::DebugLogF("system", "SHGetFolderPathA: unknown folder id %d", csidl);
        return E_INVALIDARG;
    }
    if (!choice.folder) return E_FAIL;
    const std::string folder = WithoutTrailingSlash(*choice.folder);
    if (folder.size() >= static_cast<std::size_t>(MAX_PATH)) {
        sys::DebugLog("system", "SHGetFolderPathA: folder path too long: " + folder);
        return E_FAIL;
    }
    std::memcpy(path, folder.c_str(), folder.size() + 1);
    return S_OK;
}
