#include "platform/display/Display.h"

#include <glib.h>

#include <cstdlib>
#include <string>

#include "platform/display/BackendChoice.h"
#include "platform/display/gtk/GtkBackend.h"
#include "platform/display/headless/HeadlessBackend.h"

namespace display {

namespace {

std::unique_ptr<Backend>& TheBackend() {
    static std::unique_ptr<Backend> backend;
    return backend;
}

void Log(const std::string& text) { g_log("tonecast", G_LOG_LEVEL_DEBUG, "display: %s", text.c_str()); }

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

std::unique_ptr<Backend> GtkOrHeadless() {
    if (std::unique_ptr<Backend> gtk = gtk::CreateGtkBackend()) return gtk;
    Log("GTK cannot open a display; using the headless display");
    return std::make_unique<headless::HeadlessBackend>();
}

}  // namespace

std::unique_ptr<Backend> CreateBackendFromEnvironment() {
    const char* requested = std::getenv("TONECAST_DISPLAY");
    const std::string choice = requested ? requested : "";
    if (choice == "headless") return std::make_unique<headless::HeadlessBackend>();
    if (choice == "gtk") return GtkOrHeadless();
    if (!choice.empty()) Log("TONECAST_DISPLAY=" + choice + " is neither gtk nor headless; choosing by the desktop");
    if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY")) return GtkOrHeadless();
    return std::make_unique<headless::HeadlessBackend>();
}

Backend& CurrentBackend() {
    std::unique_ptr<Backend>& backend = TheBackend();
    if (!backend) backend = CreateBackendFromEnvironment();
    return *backend;
}

void UseBackend(std::unique_ptr<Backend> backend) { TheBackend() = std::move(backend); }

}  // namespace display
