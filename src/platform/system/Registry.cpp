#include "platform/system/Registry.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <cstring>
#include <optional>
#include <vector>

#include "platform/system/Seams.h"

std::optional<std::map<std::string, std::string>>& sys::detail::ClassesRootOverride() {
    static std::optional<std::map<std::string, std::string>> keys;
    return keys;
}

namespace {

constexpr const char* kOpenCommand = "\\shell\\open\\command";

// The open keys: a handle is its index plus one, so that no handle is null
// and HKEY_CLASSES_ROOT is never one of them.
struct OpenKey {
    bool open = false;
    std::string path;
    std::string value;
};

std::vector<OpenKey>& Keys() {
    static std::vector<OpenKey> keys;
    return keys;
}

OpenKey* Find(HKEY key) {
    const auto index = reinterpret_cast<std::uintptr_t>(key);
    if (index == 0 || index > Keys().size()) return nullptr;
    OpenKey& entry = Keys()[index - 1];
    return entry.open ? &entry : nullptr;
}

bool SameText(const std::string& a, const std::string& b) { return g_ascii_strcasecmp(a.c_str(), b.c_str()) == 0; }

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && SameText(text.substr(text.size() - end.size()), end);
}

// The desktop's handler for web pages; null when it has none.
GAppInfo* HtmlHandler() { return g_app_info_get_default_for_type("text/html", FALSE); }

// A handler that runs in a terminal (Terminal=true) has no command line that
// can be started on its own: it would run on our standard streams, unseen.
// Only the desktop's launcher (ShellExecuteA) starts it, in a terminal.
bool NeedsTerminal(GAppInfo* handler) {
    return G_IS_DESKTOP_APP_INFO(handler) && g_desktop_app_info_get_boolean(G_DESKTOP_APP_INFO(handler), "Terminal");
}

std::optional<std::string> DesktopDefault(const std::string& path) {
    GAppInfo* handler = HtmlHandler();
    if (handler == nullptr) return std::nullopt;
    const char* id = g_app_info_get_id(handler);
    const char* exec = NeedsTerminal(handler) ? nullptr : g_app_info_get_commandline(handler);
    std::optional<std::string> value;
    if (SameText(path, ".htm") && id != nullptr) {
        value = id;
    } else if (id != nullptr && exec != nullptr && SameText(path, std::string(id) + kOpenCommand)) {
        value = sys::OpenCommandOfExecLine(exec);
    }
    g_object_unref(handler);
    return value;
}

std::optional<std::string> DefaultValueOf(const std::string& path) {
    if (const auto& keys = sys::detail::ClassesRootOverride()) {
        for (const auto& [key, value] : *keys)
            if (SameText(key, path)) return value;
        return std::nullopt;
    }
    // Only the two keys that the browser's command is found through exist.
    if (!SameText(path, ".htm") && !EndsWith(path, kOpenCommand)) return std::nullopt;
    return DesktopDefault(path);
}

}  // namespace

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD /*options*/, REGSAM /*access*/, PHKEY result) {
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    std::string path;
    if (key != HKEY_CLASSES_ROOT) {
        const OpenKey* parent = Find(key);
        if (parent == nullptr) return ERROR_INVALID_HANDLE;
        path = parent->path;
    }
    if (subKey != nullptr && *subKey != '\0') path += path.empty() ? subKey : std::string("\\") + subKey;
    std::optional<std::string> value = DefaultValueOf(path);
    if (!value) return ERROR_FILE_NOT_FOUND;
    Keys().push_back(OpenKey{true, path, *value});
    *result = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(Keys().size()));
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, DWORD* /*reserved*/, DWORD* type, BYTE* data, DWORD* size) {
    const OpenKey* entry = Find(key);
    if (entry == nullptr) return ERROR_INVALID_HANDLE;
    if (valueName != nullptr && *valueName != '\0') return ERROR_FILE_NOT_FOUND;
    if (type != nullptr) *type = REG_SZ;
    const DWORD needed = static_cast<DWORD>(entry->value.size() + 1);
    if (data == nullptr) {
        if (size != nullptr) *size = needed;
        return ERROR_SUCCESS;
    }
    if (size == nullptr) return ERROR_INVALID_PARAMETER;
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, entry->value.c_str(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    OpenKey* entry = Find(key);
    if (entry == nullptr) return ERROR_INVALID_HANDLE;
    *entry = OpenKey{};
    // Closed keys at the end are dropped, so the table does not grow.
    while (!Keys().empty() && !Keys().back().open) Keys().pop_back();
    return ERROR_SUCCESS;
}

namespace sys {

std::string OpenCommandOfExecLine(const std::string& exec) {
    std::string command;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        if (exec[i] != '%' || i + 1 == exec.size()) {
            command += exec[i];
            continue;
        }
        const char code = exec[++i];
        if (code == '%') {
            command += '%';
        } else if (std::strchr("uUfF", code) != nullptr) {
            command += "%1";
        }
        // %i, %c, %k and the deprecated codes name things a browser started
        // from here does not need.
    }
    return command;
}

}  // namespace sys
