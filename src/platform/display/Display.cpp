#include "platform/display/Display.h"

#include <cstdlib>
#include <string>

#include "platform/display/BackendChoice.h"
#include "platform/display/gtk/GtkBackend.h"
#include "platform/display/headless/HeadlessBackend.h"
#include "platform/system/DebugLog.h"

namespace display {

namespace {

std::unique_ptr<Backend>& TheBackend() {
    static std::unique_ptr<Backend> backend;
    return backend;
}

// A variable set to the empty string counts as not set.
bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

}  // namespace

std::unique_ptr<Backend> OpenBackendFromEnvironment(std::string* failure) {
    const char* requested = std::getenv("TONECAST_DISPLAY");
    const std::string choice = requested ? requested : "";
    if (choice == "headless") return std::make_unique<headless::HeadlessBackend>();
    if (!choice.empty() && choice != "gtk")
        sys::DebugLog("display",
                      "TONECAST_DISPLAY=" + choice + " is neither gtk nor headless; choosing by the desktop");
    std::string why;
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
        why = "DISPLAY and WAYLAND_DISPLAY are not set";
    } else if (std::unique_ptr<Backend> gtk = gtk::CreateGtkBackend()) {
        return gtk;
    } else {
        why = IsSet("DISPLAY") ? std::string("GTK cannot open DISPLAY=") + std::getenv("DISPLAY")
                               : std::string("GTK cannot open WAYLAND_DISPLAY=") + std::getenv("WAYLAND_DISPLAY");
    }
    if (failure)
        *failure = "no display could be opened (" + why + "). To run without a window, set TONECAST_DISPLAY=headless.";
    return nullptr;
}

std::unique_ptr<Backend> CreateBackendFromEnvironment() {
    std::string failure;
    if (std::unique_ptr<Backend> backend = OpenBackendFromEnvironment(&failure)) return backend;
    sys::DebugLog("display", failure + " Using the headless display.");
    return std::make_unique<headless::HeadlessBackend>();
}

bool OpenCurrentBackend(std::string* failure) {
    std::unique_ptr<Backend>& backend = TheBackend();
    // After a failure the slot is still empty, so a later call tries the environment again.
    if (!backend) backend = OpenBackendFromEnvironment(failure);
    return backend != nullptr;
}

Backend& CurrentBackend() {
    std::unique_ptr<Backend>& backend = TheBackend();
    if (!backend) backend = CreateBackendFromEnvironment();
    return *backend;
}

// Destroys the previous backend, so references taken from CurrentBackend before this call dangle.
// Passing null empties the slot, and the next use chooses afresh.
void UseBackend(std::unique_ptr<Backend> backend) { TheBackend() = std::move(backend); }

}  // namespace display
