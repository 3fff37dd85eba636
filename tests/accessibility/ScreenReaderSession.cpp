/*
 * Starts a private dbus-daemon and an AT-SPI registry, joins them through libatspi, launches the
 * program under test with fork and exec, and reads its accessibles back. The constructor has to
 * put the bus address into the environment before atspi_init runs, and the forked child inherits
 * the same variable, which is how both ends meet. Accessibles handed to callers are collected in
 * m_held and released in the destructor, so a plain pointer is good for the life of its Session.
 * WaitUntil iterates the main context so that events can come in, and OnEvent appends them to
 * m_heard.
 */
#include "ScreenReaderSession.h"

#include <gdk/gdk.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace screen_reader {

namespace {

constexpr const char* kBusConfig = "/usr/share/defaults/at-spi2/accessibility.conf";
constexpr const char* kRegistry = "/usr/libexec/at-spi2-registryd";

// The bus lives as long as this process: libatspi connects once.
struct PrivateBus {
    pid_t pid = -1;
    pid_t registry = -1;
    std::string address;

    // The daemon writes its address and a newline to standard output, the pipe read below. When
    // the spawn fails, pid stays -1 and address stays empty, which the Session constructor takes
    // as having no bus.
    PrivateBus() {
        const gchar* argv[] = {"dbus-daemon", "--nofork", "--print-address=1", "--config-file", kBusConfig, nullptr};
        GPid child = 0;
        gint out = -1;
        if (!g_spawn_async_with_pipes(nullptr, const_cast<gchar**>(argv), nullptr,
                                      static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDERR_TO_DEV_NULL),
                                      nullptr, nullptr, &child, nullptr, &out, nullptr, nullptr))
            return;
        pid = child;
        char buffer[512] = {};
        std::size_t used = 0;
        // Reads byte by byte up to the newline, because the daemon goes on running with its end of
        // the pipe and waiting for the end of the file could hang. The newline is not counted in
        // used, and at most 511 bytes are kept.
        while (used + 1 < sizeof buffer) {
            const ssize_t got = read(out, buffer + used, 1);
            if (got <= 0 || buffer[used] == '\n') break;
            ++used;
        }
        close(out);
        address.assign(buffer, used);
        // The registry, started here rather than by the bus, which would
        // hand it the environment of before the bus had an address.
        gchar** env = g_environ_setenv(g_get_environ(), "AT_SPI_BUS_ADDRESS", address.c_str(), TRUE);
        const gchar* registryArgv[] = {kRegistry, nullptr};
        GPid registryPid = 0;
        if (g_spawn_async(nullptr, const_cast<gchar**>(registryArgv), env, G_SPAWN_STDERR_TO_DEV_NULL, nullptr, nullptr,
                          &registryPid, nullptr))
            registry = registryPid;
        g_strfreev(env);
    }
    ~PrivateBus() {
        // The registry is a client of the bus, so it is ended before the daemon. The checks
        // matter: kill with a pid of -1, the value left by a failed start, would signal every
        // process this user may signal.
        if (registry > 0) {
            kill(registry, SIGTERM);
            waitpid(registry, nullptr, 0);
        }
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

// The daemon starts at the first call, so a run that already failed for want of a display never
// launches it. Later Sessions in the process get the same bus and address.
PrivateBus& Bus() {
    static PrivateBus bus;
    return bus;
}

// Takes over a string allocated by the library: copies it, frees the original and turns null into
// an empty string.
std::string Owned(gchar* text) {
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

}  // namespace

Session::Session() {
    if (!gdk_init_check(nullptr, nullptr)) {
        m_unavailable = "no X display";
        return;
    }
    if (Bus().address.empty()) {
        m_unavailable = std::string("no accessibility bus (dbus-daemon with ") + kBusConfig + ")";
        return;
    }
    // Both this process and the program find the bus here before anywhere
    // else (the X root window, the session bus).
    setenv("AT_SPI_BUS_ADDRESS", Bus().address.c_str(), 1);
    // The static keeps the one result for all later Sessions. atspi_init returns 0 on success and
    // 1 when it was already initialised, so both count as started.
    static const bool initialised = atspi_init() >= 0;
    if (!initialised) {
        m_unavailable = "libatspi did not start";
        return;
    }
    // The listener keeps this Session as its user data, so the destructor has to deregister it for
    // the same three types. A type also brings its more detailed forms: "object:text-changed"
    // covers "object:text-changed:insert".
    m_listener = atspi_event_listener_new(OnEvent, this, nullptr);
    for (const char* type :
         {"object:text-changed", "object:property-change:accessible-name", "object:state-changed:focused"})
        atspi_event_listener_register(m_listener, type, nullptr);
}

Session::~Session() {
    // SIGKILL needs no cooperation from the program, and waitpid then reaps it so that no zombie
    // is left behind.
    if (m_program > 0) {
        kill(m_program, SIGKILL);
        waitpid(m_program, nullptr, 0);
    }
    if (m_listener) {
        atspi_event_listener_deregister(m_listener, "object:text-changed", nullptr);
        atspi_event_listener_deregister(m_listener, "object:property-change:accessible-name", nullptr);
        atspi_event_listener_deregister(m_listener, "object:state-changed:focused", nullptr);
        g_object_unref(m_listener);
    }
    for (AtspiAccessible* accessible : m_held) g_object_unref(accessible);
}

void Session::StartProgram(const std::vector<std::string>& arguments) {
    std::vector<std::string> env = {"HOME=" + m_home.Path(), "XDG_CONFIG_HOME=" + m_home.Path() + "/.config",
                                    "XDG_STATE_HOME=" + m_home.Path() + "/.local/state"};
    const pid_t child = fork();
    if (child == 0) {
        // putenv keeps the pointer instead of copying the text. That works because env stays alive
        // in the child until execv replaces the process.
        for (const std::string& entry : env) putenv(const_cast<char*>(entry.c_str()));
        std::vector<char*> argv = {const_cast<char*>(TONECAST_PROGRAM)};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached when execv failed. _exit skips the static destructors copied from the parent,
        // among them the one that would kill the shared bus.
        _exit(127);
    }
    m_program = child;
}

// Takes over the caller's reference until the Session ends; null passes through unrecorded.
AtspiAccessible* Session::Hold(AtspiAccessible* accessible) {
    if (accessible) m_held.push_back(accessible);
    return accessible;
}

AtspiAccessible* Session::WaitForWindow(const std::string& name, double seconds) {
    return WaitForWindow([&](const std::string& windowName) { return windowName == name; }, seconds);
}

// Each pass walks from the desktop down, picking the application by process id so that anything
// else on the bus is passed over. The accepted window goes to Hold; references to the other
// windows, the application and the desktop are dropped at once.
AtspiAccessible* Session::WaitForWindow(const std::function<bool(const std::string&)>& named, double seconds) {
    AtspiAccessible* found = nullptr;
    WaitUntil(
        [&] {
            AtspiAccessible* desktop = atspi_get_desktop(0);
            const gint apps = atspi_accessible_get_child_count(desktop, nullptr);
            for (gint i = 0; i < apps && !found; ++i) {
                AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
                if (!app) continue;
                if (static_cast<pid_t>(atspi_accessible_get_process_id(app, nullptr)) == m_program) {
                    // Asked afresh: a window that came since is not in a cache.
                    atspi_accessible_clear_cache(app);
                    const gint windows = atspi_accessible_get_child_count(app, nullptr);
                    for (gint w = 0; w < windows && !found; ++w) {
                        AtspiAccessible* window = atspi_accessible_get_child_at_index(app, w, nullptr);
                        if (window && named(Owned(atspi_accessible_get_name(window, nullptr))))
                            found = Hold(window);
                        else if (window)
                            g_object_unref(window);
                    }
                }
                g_object_unref(app);
            }
            g_object_unref(desktop);
            return found != nullptr;
        },
        seconds);
    return found;
}

// The root itself is not listed. A root with children A and C, where A has a child B, gives A, B,
// C. Each call adds its accessibles to m_held again, so polling with it gathers references until
// the Session ends.
std::vector<Node> Session::Tree(AtspiAccessible* root) {
    std::vector<Node> nodes;
    const std::function<void(AtspiAccessible*)> walk = [&](AtspiAccessible* parent) {
        const gint count = atspi_accessible_get_child_count(parent, nullptr);
        for (gint i = 0; i < count; ++i) {
            AtspiAccessible* child = Hold(atspi_accessible_get_child_at_index(parent, i, nullptr));
            if (!child) continue;
            nodes.push_back(
                {child, atspi_accessible_get_role(child, nullptr), Owned(atspi_accessible_get_name(child, nullptr))});
            walk(child);
        }
    };
    walk(root);
    return nodes;
}

// The condition is tested before the deadline, so one that already holds succeeds even with zero
// seconds. Pending events are drained without blocking between two tests.
bool Session::WaitUntil(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        while (g_main_context_iteration(nullptr, FALSE)) {}
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Asks the accessible anew at each call; a missing state set counts as not having the state.
bool Session::Has(AtspiAccessible* accessible, AtspiStateType state) {
    AtspiStateSet* states = atspi_accessible_get_state_set(accessible);
    const bool has = states && atspi_state_set_contains(states, state);
    if (states) g_object_unref(states);
    return has;
}

std::string Session::Text(AtspiAccessible* accessible) {
    AtspiText* text = atspi_accessible_get_text_iface(accessible);
    if (!text) return {};
    // An end offset of -1 means up to the end of the text.
    std::string result = Owned(atspi_text_get_text(text, 0, -1, nullptr));
    g_object_unref(text);
    return result;
}

// The role and name are asked of the source while the event is handled, and an event without a
// source keeps the defaults. The text stays empty unless the event carries a string. The callback
// owns the event, hence the free at the end.
void Session::OnEvent(AtspiEvent* event, void* data) {
    auto* self = static_cast<Session*>(data);
    HeardEvent heard;
    heard.type = event->type ? event->type : "";
    if (event->source) {
        heard.sourceRole = atspi_accessible_get_role(event->source, nullptr);
        heard.sourceName = Owned(atspi_accessible_get_name(event->source, nullptr));
    }
    if (G_VALUE_HOLDS_STRING(&event->any_data) && g_value_get_string(&event->any_data))
        heard.text = g_value_get_string(&event->any_data);
    self->m_heard.push_back(heard);
    g_boxed_free(ATSPI_TYPE_EVENT, event);
}

}  // namespace screen_reader
