#include "platform/system/Shell.h"

#include <gio/gio.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/system/DebugLog.h"
#include "platform/system/ProcessLaunch.h"
#include "platform/system/Seams.h"

namespace {

constexpr int kSuccess = 42;

HINSTANCE Code(int code) { return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(code)); }

bool IsOpenVerb(LPCSTR verb) { return !verb || !*verb || g_ascii_strcasecmp(verb, "open") == 0; }

bool IsUrl(const char* file) {
    gchar* scheme = g_uri_parse_scheme(file);
    const bool url = scheme != nullptr;
    g_free(scheme);
    return url;
}

std::string Absolute(const char* file, LPCSTR directory) {
    gchar* path = g_canonicalize_filename(file, directory && *directory ? directory : nullptr);
    std::string result = path;
    g_free(path);
    return result;
}

// 0 when the path can be opened, else the SE_ERR_ code that says why not.
int CheckPath(const std::string& path) {
    if (access(path.c_str(), F_OK) != 0) {
        if (errno == EACCES) return SE_ERR_ACCESSDENIED;
        gchar* folder = g_path_get_dirname(path.c_str());
        const bool folderExists = g_file_test(folder, G_FILE_TEST_IS_DIR);
        g_free(folder);
        return folderExists ? SE_ERR_FNF : SE_ERR_PNF;
    }
    if (!g_file_test(path.c_str(), G_FILE_TEST_IS_DIR) && access(path.c_str(), R_OK) != 0) return SE_ERR_ACCESSDENIED;
    return 0;
}

// SE_ERR_NOASSOC only when no application is registered: any other code
// means that there is one and it could not be started (GIO fails a handler
// that needs a terminal when it finds none), so nothing else is to be tried.
int CodeOfLaunchError(const GError* error) {
    if (error->domain == G_SPAWN_ERROR) return error->code == G_SPAWN_ERROR_NOENT ? SE_ERR_FNF : 0;
    if (error->domain != G_IO_ERROR) return 0;
    switch (error->code) {
    case G_IO_ERROR_NOT_SUPPORTED:
        return SE_ERR_NOASSOC;  // no application is registered for it
    case G_IO_ERROR_NOT_FOUND:
        return SE_ERR_FNF;
    case G_IO_ERROR_PERMISSION_DENIED:
        return SE_ERR_ACCESSDENIED;
    default:
        return SE_ERR_ASSOCINCOMPLETE;
    }
}

bool IsWebAddress(const std::string& uri) {
    gchar* scheme = g_uri_parse_scheme(uri.c_str());
    const bool web =
        scheme != nullptr && (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0);
    g_free(scheme);
    return web;
}

// A web address whose scheme has no handler of its own goes to the desktop's
// handler for web pages, as a browser is started for it on Windows. GIO
// starts it as the desktop does: one that needs a terminal (Terminal=true)
// runs in a terminal emulator, never on our own standard streams.
bool LaunchWithWebPageHandler(const std::string& uri, GError** error) {
    GAppInfo* handler = g_app_info_get_default_for_type("text/html", FALSE);
    if (handler == nullptr) return false;
    GList uris{const_cast<gchar*>(uri.c_str()), nullptr, nullptr};
    g_clear_error(error);
    const gboolean launched = g_app_info_launch_uris(handler, &uris, nullptr, error);
    g_object_unref(handler);
    if (!launched && *error == nullptr)
        g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_FAILED, "the handler for web pages did not start");
    return launched;
}

int OpenUri(const std::string& uri, LPCSTR parameters) {
    sys::detail::LaunchRecord record;
    record.kind = sys::detail::LaunchRecord::Kind::Open;
    record.target = uri;
    record.verb = "open";
    record.parameters = parameters ? parameters : "";
    if (std::optional<int> answer = sys::detail::ObserveLaunch(record))
        return *answer == sys::detail::kLaunchRefused ? SE_ERR_NOASSOC : *answer;

    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) return kSuccess;
    if (CodeOfLaunchError(error) == SE_ERR_NOASSOC && IsWebAddress(uri) && LaunchWithWebPageHandler(uri, &error))
        return kSuccess;
    const int code = CodeOfLaunchError(error);
    sys::DebugLog("system", "ShellExecuteA: cannot open " + uri + ": " + error->message);
    g_error_free(error);
    return code;
}

}  // namespace

HINSTANCE ShellExecuteA(HWND /*owner*/, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT /*show*/) {
    if (!IsOpenVerb(verb)) {
        sys::DebugLog("system", std::string("ShellExecuteA: the verb \"") + verb + "\" is not supported");
        return Code(SE_ERR_NOASSOC);
    }
    if (!file || !*file) return Code(SE_ERR_FNF);
    if (IsUrl(file)) return Code(OpenUri(file, parameters));

    const std::string path = Absolute(file, directory);
    if (const int problem = CheckPath(path)) return Code(problem);
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
    if (!uri) {
        sys::DebugLog("system", "ShellExecuteA: cannot make a URI of " + path + ": " + error->message);
        g_error_free(error);
        return Code(0);
    }
    const int code = OpenUri(uri, parameters);
    g_free(uri);
    return Code(code);
}
