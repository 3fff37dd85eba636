// What a screen reader does, for tests: a private accessibility bus (with the
// AT-SPI registry on it) that this process and the program it starts share,
// the real tonecast started in a window, and its tree read through libatspi
// as Orca reads it. Nothing reaches the desktop's own bus.
#pragma once

#include <atspi/atspi.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "support/base/ScratchFolder.h"

namespace screen_reader {

// An AT-SPI event as it came: its type ("object:text-changed:insert"), the
// role and name of its source, and its text (what was inserted, a new name).
struct HeardEvent {
    std::string type;
    AtspiRole sourceRole = ATSPI_ROLE_INVALID;
    std::string sourceName;
    std::string text;
};

// One accessible of the tree, with its role and name as the tree was read.
struct Node {
    AtspiAccessible* accessible = nullptr;  // owned by the Session
    AtspiRole role = ATSPI_ROLE_INVALID;
    std::string name;
};

class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Empty when the bus and a display are there; else why not.
    const std::string& Unavailable() const { return m_unavailable; }
    // Starts tonecast with `arguments` in a fresh home folder.
    void StartProgram(const std::vector<std::string>& arguments);
    // The program's top-level accessible with this name (a frame, dialog or
    // alert), waited for; null when none came in `seconds`.
    AtspiAccessible* WaitForWindow(const std::string& name, double seconds);
    // The first of the program's windows whose name `named` accepts.
    AtspiAccessible* WaitForWindow(const std::function<bool(const std::string&)>& named, double seconds);
    // Every accessible below `root`, depth first, in the order of the tree.
    std::vector<Node> Tree(AtspiAccessible* root);
    // Runs this process's loop (where events arrive) until `done` holds.
    bool WaitUntil(const std::function<bool()>& done, double seconds);
    const std::vector<HeardEvent>& Heard() const { return m_heard; }
    const std::string& Home() const { return m_home.Path(); }

    static bool Has(AtspiAccessible* accessible, AtspiStateType state);
    static std::string Text(AtspiAccessible* accessible);

private:
    static void OnEvent(AtspiEvent* event, void* self);
    AtspiAccessible* Hold(AtspiAccessible* accessible);

    std::string m_unavailable;
    ScratchFolder m_home{"tonecast-a11y"};
    pid_t m_program = -1;
    AtspiEventListener* m_listener = nullptr;
    std::vector<HeardEvent> m_heard;
    std::vector<AtspiAccessible*> m_held;
};

}  // namespace screen_reader
