/*
 * Turns a command line or a ready argument vector into a started program. WinExec splits its text
 * with SplitCommandLine and passes the result on through WinExecArgv, and LaunchProcess joins them
 * at Spawn, the one place where a program is started. Spawn first offers the launch to the
 * observer and goes to GLib only when none is set. The outcome travels as a WinExec code, which
 * LaunchProcess reduces to true or false.
 */
#include "platform/system/ProcessLaunch.h"

#include <glib.h>

#include <utility>

#include "platform/system/DebugLog.h"
#include "platform/system/Seams.h"

namespace sys {

namespace {

constexpr UINT kStarted = detail::kLaunchStarted;

// WinExec's result: kStarted, ERROR_FILE_NOT_FOUND, or 0 for other failures.
UINT Spawn(const std::vector<std::string>& argv) {
    // A quoted empty program name ends up here and gives 2, whereas a blank command line has no
    // arguments at all and WinExec answers 0.
    if (argv.empty() || argv.front().empty()) return ERROR_FILE_NOT_FOUND;
    detail::LaunchRecord record;
    record.kind = detail::LaunchRecord::Kind::Exec;
    record.argv = argv;
    // Asked before anything is started, so an observed launch never reaches GLib. A refusal (-1)
    // becomes 0, because cast to UINT it would be a huge number and count as success.
    if (std::optional<int> answer = detail::ObserveLaunch(record))
        return *answer == detail::kLaunchRefused ? 0 : static_cast<UINT>(*answer);

    std::vector<gchar*> pointers;
    // These pointers borrow the strings in argv, which must stay unchanged until the spawn call
    // returns; the null added next marks the end of the vector.
    for (const std::string& argument : argv) pointers.push_back(const_cast<gchar*>(argument.c_str()));
    pointers.push_back(nullptr);
    GError* error = nullptr;
    // Without G_SPAWN_DO_NOT_REAP_CHILD GLib starts the program through a
    // short-lived intermediate child that it waits for itself, so the
    // program is never left as our zombie.
    const gboolean spawned =
        g_spawn_async(nullptr, pointers.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &error);
    if (spawned) return kStarted;
    // Worked out before the error is freed. The domain is compared too, since a code has meaning
    // only within its own domain.
    const bool notFound = error->domain == G_SPAWN_ERROR && error->code == G_SPAWN_ERROR_NOENT;
    DebugLog("system", "cannot start " + argv.front() + ": " + error->message);
    g_error_free(error);
    return notFound ? ERROR_FILE_NOT_FOUND : 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads the program name at the start of `line`, as Windows does: up to the
// closing quote when it starts with one, else up to the first blank.
std::string_view TakeProgramName(std::string_view& line, std::string& name) {
    if (!line.empty() && line.front() == '"') {
        // For "a b" c with the quotes, close is 4, so the name is the 3 characters a b and the
        // line keeps the blank and c. Without a closing quote the whole rest is the name.
        const std::size_t close = line.find('"', 1);
        name = line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        line.remove_prefix(close == std::string_view::npos ? line.size() : close + 1);
    } else {
        std::size_t end = 0;
        while (end < line.size() && !IsBlank(line[end])) ++end;
        name = line.substr(0, end);
        line.remove_prefix(end);
    }
    return line;
}

}  // namespace

// Success is 33 and the failures are 2 and 0, so the usual WinExec threshold tells them apart.
bool LaunchProcess(const std::vector<std::string>& argv) { return Spawn(argv) > 31; }

std::optional<std::string> FindProgram(const std::string& name) {
    if (name.empty()) return std::nullopt;
    gchar* found = g_find_program_in_path(name.c_str());
    if (!found) return std::nullopt;
    std::string path = found;
    g_free(found);
    return path;
}

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> arguments;
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    if (line.empty()) return arguments;
    std::string program;
    TakeProgramName(line, program);
    arguments.push_back(std::move(program));

    std::string current;
    // Kept apart from current being empty, so that "" yields an empty argument while a run of
    // blanks yields none.
    bool inArgument = false;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        if (c == '\\') {
            std::size_t count = 0;
            while (i < line.size() && line[i] == '\\') ++count, ++i;
            inArgument = true;
            // The run is counted first because its meaning depends on what follows. Three
            // backslashes and a quote add one backslash and a literal quote; two add one backslash
            // and leave the quote for the next turn, where it opens or closes a group.
            if (i < line.size() && line[i] == '"') {
                current.append(count / 2, '\\');
                if (count % 2 == 1) {
                    current += '"';
                    ++i;
                }
            } else {
                current.append(count, '\\');
            }
            continue;
        }
        if (c == '"') {
            inArgument = true;
            // The doubled quote leaves the group open: "a""b" becomes a"b as one argument.
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                current += '"';
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        if (IsBlank(c) && !quoted) {
            if (inArgument) arguments.push_back(std::move(current));
            // Gives the moved-from string a known empty state before it is used again.
            current.clear();
            inArgument = false;
            ++i;
            continue;
        }
        current += c;
        inArgument = true;
        ++i;
    }
    // The last argument has no blank after it to end it; a group left open also ends here.
    if (inArgument) arguments.push_back(std::move(current));
    return arguments;
}

namespace detail {

std::function<int(const LaunchRecord&)>& LaunchObserver() {
    static std::function<int(const LaunchRecord&)> observer;
    return observer;
}

std::optional<int> ObserveLaunch(const detail::LaunchRecord& record) {
    // A copy, so that an observer that clears itself is not destroyed while it runs.
    auto observer = LaunchObserver();
    if (!observer) return std::nullopt;
    return observer(record);
}

}  // namespace detail

}  // namespace sys

UINT WinExec(LPCSTR commandLine, UINT show) {
    // A null command line counts as an empty one and so returns 0.
    const std::vector<std::string> argv = sys::SplitCommandLine(commandLine ? commandLine : "");
    if (argv.empty()) return 0;
    return WinExecArgv(argv, show);
}

UINT WinExecArgv(const std::vector<std::string>& argv, UINT /*show*/) {
    if (argv.empty()) return 0;
    return sys::Spawn(argv);
}
