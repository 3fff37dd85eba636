/*
 * Looks up and stores single settings in a per-user INI file, with no cache: each getter and each
 * write loads the file afresh through Load. The getters turn a missing file, an unusable one, an
 * absent key or a malformed number into the caller's default. A write creates the folder, loads
 * the current document, changes one key and puts the whole text back in one replacement. Load's
 * three-way state lets a write tell an absent file from one whose contents must first be kept
 * aside.
 */
#include "platform/system/SettingsStore.h"

#include <fcntl.h>  // AT_FDCWD
#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>  // renameat2
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/system/AtomicFile.h"
#include "platform/system/DebugLog.h"
#include "platform/system/IniDocument.h"
#include "platform/system/RegularFile.h"

namespace sys {

namespace {

// GLib caches the configuration folder for the whole run; tests point
// XDG_CONFIG_HOME and HOME elsewhere, so both are read on every call.
std::string ConfigFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute path is accepted; a relative or empty value falls through to the home
    // folder.
    if (config && config[0] == '/') return config;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : g_get_home_dir()) + "/.config";
}

// The document is filled only in the Parsed state. In the other two it stays default-constructed,
// and WriteString builds on it as it is.
struct LoadedFile {
    enum class State { Missing, Parsed, Unusable };
    State state = State::Missing;
    IniDocument document;
};

LoadedFile Load(const std::string& path) {
    LoadedFile loaded;
    std::string contents;
    std::string why;
    const ReadOutcome outcome = ReadRegularFile(path, contents, why);
    if (outcome != ReadOutcome::Read) {
        const bool missing = outcome == ReadOutcome::Missing;
        if (!missing) DebugLog("settings", "cannot read " + path + " (" + why + "); using defaults");
        loaded.state = missing ? LoadedFile::State::Missing : LoadedFile::State::Unusable;
        return loaded;
    }
    std::optional<IniDocument> parsed = IniDocument::Parse(contents);
    if (!parsed) {
        DebugLog("settings", path + " is not a settings file; using defaults");
        loaded.state = LoadedFile::State::Unusable;
        return loaded;
    }
    loaded.state = LoadedFile::State::Parsed;
    loaded.document = std::move(*parsed);
    return loaded;
}

// Decimal text, as writeInt stores it. As a registry DWORD does, a value up
// to 4294967295 reads back as the int with the same 32 bits.
std::optional<int> ParseInt(const std::string& text) {
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t') ++begin;
    // For blank text strtoll gives 0 and the end check below would pass, so an empty value would
    // read as 0 instead of the default.
    if (!*begin) return std::nullopt;
    // strtoll sets errno on overflow but does not clear it on success; a stale error would reject
    // a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(begin, &end, 10);
    while (*end == ' ' || *end == '\t') ++end;
    // The whole text must be a number: "12abc" stops at 'a' and is rejected, and so is 4294967296,
    // one past the upper limit.
    if (errno != 0 || *end != '\0' || value < INT_MIN || value > static_cast<long long>(UINT32_MAX))
        return std::nullopt;
    // Going through 32 unsigned bits keeps negatives and wraps the upper half: -5 becomes
    // 4294967291 and then -5 again, while 4294967295 becomes -1.
    return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

}  // namespace

SettingsStore::SettingsStore(std::string company, std::string application)
    : m_company(std::move(company)), m_application(std::move(application)) {}

std::string SettingsStore::Path() const { return ConfigFolder() + "/" + m_company + "/" + m_application + ".ini"; }

int SettingsStore::GetInt(const std::string& section, const std::string& name, int defaultValue) const {
    const LoadedFile loaded = Load(Path());
    if (loaded.state != LoadedFile::State::Parsed) return defaultValue;
    const std::optional<std::string> text = loaded.document.Value(section, name);
    if (!text) return defaultValue;
    const std::optional<int> value = ParseInt(*text);
    if (!value) {
        DebugLog("settings", "[" + section + "] " + name + " is not a number; using the default");
        return defaultValue;
    }
    return *value;
}

std::string SettingsStore::GetString(const std::string& section, const std::string& name,
                                     const std::string& defaultValue) const {
    const LoadedFile loaded = Load(Path());
    if (loaded.state != LoadedFile::State::Parsed) return defaultValue;
    return loaded.document.Value(section, name).value_or(defaultValue);
}

bool SettingsStore::WriteInt(const std::string& section, const std::string& name, int value) {
    return WriteString(section, name, std::to_string(value));
}

bool SettingsStore::WriteString(const std::string& section, const std::string& name, const std::string& value) {
    // Checked before anything touches the disk, so a rejected name creates no folder and leaves
    // the file as it was.
    if (!IniDocument::IsValidGroupName(section) || !IniDocument::IsValidKeyName(name)) {
        DebugLog("settings", "cannot store [" + section + "] " + name + ": not a valid name");
        return false;
    }
    const std::string file = Path();
    gchar* folder = g_path_get_dirname(file.c_str());
    const int made = g_mkdir_with_parents(folder, 0700);
    // Saved at once, because the string copy and g_free that follow may change errno before it is
    // reported.
    const int mkdirError = errno;
    const std::string folderName = folder;
    g_free(folder);
    if (made != 0) {
        DebugLog("settings", "cannot create " + folderName + ": " + std::strerror(mkdirError));
        return false;
    }

    LoadedFile loaded = Load(file);
    if (loaded.state == LoadedFile::State::Unusable) {
        // What the file held is kept beside it before it is replaced; if it
        // cannot be kept, it is not replaced either.
        if (!KeepAsideAsCorrupt(file)) return false;
    }
    // After a missing or set-aside file this is the first entry of a fresh document; otherwise it
    // joins the entries just loaded.
    loaded.document.SetValue(section, name, value);
    return ReplaceFileAtomically(file, loaded.document.Text());
}

}  // namespace sys
