/*
 * Checks which display backend the environment variables lead to, through three openings that
 * treat failure differently. The strict one returns null and a reason, the lenient one falls back
 * to headless and logs, and the program's own one fills the current backend unless one is already
 * set. That current backend is shared by the whole process, so a test that sets it ends with
 * UseBackend(nullptr), or the next test would find it still there.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/BackendChoice.h"
#include "platform/display/Display.h"
#include "platform/display/headless/HeadlessBackend.h"
#include "support/base/ScopedEnv.h"

namespace {

// The display's debug lines, caught for the length of a test.
class DebugLines {
public:
    // GLib keeps the address of m_lines until the destructor removes the handler, so this object
    // must not be moved or copied while it listens. Only debug messages of the "tonecast" domain
    // arrive here.
    DebugLines() { m_handler = g_log_set_handler("tonecast", G_LOG_LEVEL_DEBUG, &DebugLines::Catch, &m_lines); }
    ~DebugLines() { g_log_remove_handler("tonecast", m_handler); }
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    static void Catch(const gchar*, GLogLevelFlags, const gchar* message, gpointer lines) {
        static_cast<std::vector<std::string>*>(lines)->push_back(message);
    }
    guint m_handler = 0;
    std::vector<std::string> m_lines;
};

TEST(BackendChoiceTest, HeadlessOnlyWhenAskedForAndNoBackendWhenNoDisplayAnswers) {
    struct Case {
        // nullopt means the variable is unset, while "" means it is set but empty; both must lead
        // to the same failure.
        std::optional<std::string> requested;
        std::optional<std::string> x11;
        bool opens;       // headless was asked for
        std::string why;  // in the failure, when it does not open
    };
    // ":4242" names an X server that is not there, so GTK cannot open it.
    const Case cases[] = {
        {"headless", ":4242", true, ""},
        {std::nullopt, std::nullopt, false, "DISPLAY and WAYLAND_DISPLAY are not set"},
        {"", std::nullopt, false, "DISPLAY and WAYLAND_DISPLAY are not set"},
        {"gtk", std::nullopt, false, "DISPLAY and WAYLAND_DISPLAY are not set"},
        {"gtk", ":4242", false, "GTK cannot open DISPLAY=:4242"},
        {std::nullopt, ":4242", false, "GTK cannot open DISPLAY=:4242"},
        {"something else", std::nullopt, false, "DISPLAY and WAYLAND_DISPLAY are not set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("TONECAST_DISPLAY=" + c.requested.value_or("(unset)") + " DISPLAY=" + c.x11.value_or("(unset)"));
        ScopedEnv requested("TONECAST_DISPLAY", c.requested);
        ScopedEnv x11("DISPLAY", c.x11);
        // Cleared for every row, so that a Wayland session on the machine running the test cannot
        // give GTK a display to open.
        ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
        std::string failure;
        std::unique_ptr<display::Backend> strict = display::OpenBackendFromEnvironment(&failure);
        EXPECT_EQ(strict != nullptr, c.opens);
        if (strict) {
            EXPECT_EQ(strict->Name(), "headless");
            EXPECT_EQ(failure, "");
        } else {
            EXPECT_NE(failure.find(c.why), std::string::npos) << failure;
            EXPECT_NE(failure.find("TONECAST_DISPLAY=headless"), std::string::npos) << "says how to run headless";
        }

        // Callers that run either way get headless, and the debug log says why.
        DebugLines debug;
        std::unique_ptr<display::Backend> lenient = display::CreateBackendFromEnvironment();
        ASSERT_NE(lenient, nullptr);
        EXPECT_EQ(lenient->Name(), "headless");
        // Lines must be empty exactly when headless was asked for; a fallback has to log at least
        // one. The catcher is created after the strict opening, so that call's lines do not count.
        EXPECT_EQ(debug.Lines().empty(), c.opens);
    }
}

TEST(BackendChoiceTest, TheProgramsOpeningKeepsACurrentBackendAndSetsNoneWhenNoDisplayAnswers) {
    ScopedEnv x11("DISPLAY", std::nullopt);
    ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    std::string failure;
    {
        ScopedEnv requested("TONECAST_DISPLAY", std::nullopt);
        EXPECT_FALSE(display::OpenCurrentBackend(&failure));
        EXPECT_FALSE(failure.empty());

        auto backend = std::make_unique<display::headless::HeadlessBackend>();
        // Taken before the move, which leaves the unique_ptr null.
        display::Backend* chosen = backend.get();
        display::UseBackend(std::move(backend));
        // The environment still names no display, so success here can only come from the backend
        // already set.
        EXPECT_TRUE(display::OpenCurrentBackend(&failure)) << "a backend set before the start stays";
        EXPECT_EQ(&display::CurrentBackend(), chosen);
        display::UseBackend(nullptr);
    }
    ScopedEnv requested("TONECAST_DISPLAY", "headless");
    EXPECT_TRUE(display::OpenCurrentBackend(&failure));
    EXPECT_EQ(display::CurrentBackend().Name(), "headless");
    display::UseBackend(nullptr);
}

TEST(BackendChoiceTest, UseBackendReplacesTheCurrentOne) {
    auto backend = std::make_unique<display::headless::HeadlessBackend>();
    display::Backend* chosen = backend.get();
    display::UseBackend(std::move(backend));
    EXPECT_EQ(&display::CurrentBackend(), chosen);
    EXPECT_EQ(&display::CurrentBackend(), chosen) << "created once, then kept";
    display::UseBackend(nullptr);
    ScopedEnv requested("TONECAST_DISPLAY", "headless");
    // No opening came before this call: with the slot empty, CurrentBackend makes a backend from
    // the environment by itself.
    EXPECT_EQ(display::CurrentBackend().Name(), "headless");
    display::UseBackend(nullptr);
}

}  // namespace
