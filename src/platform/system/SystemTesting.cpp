// The system layer's test interface: each call sets the state behind one seam.
#include <unistd.h>

#include <algorithm>

#include "platform/system/Testing.h"

namespace sys::testing {

// Turning capture off leaves the collected lines in place, so a test can stop capturing first and
// read them afterwards.
void CaptureDebugLog(bool on) {
    detail::DebugCapture& capture = detail::TheDebugCapture();
    std::lock_guard lock(capture.mutex);
    capture.on = on;
    if (on) capture.lines.clear();
}

std::vector<std::string> CapturedDebugLines() {
    detail::DebugCapture& capture = detail::TheDebugCapture();
    std::lock_guard lock(capture.mutex);
    // The returned copy is made while the lock is still held, so lines logged later do not alter
    // it.
    return capture.lines;
}

void ForgetExitDeadline() {
    detail::g_exitArmedBySignal = 0;
    alarm(0);
}

// Takes out the matching exports but leaves the module itself in the table; an unknown module name
// changes nothing.
void RemoveExport(const std::string& moduleName, const std::string& exportName) {
    detail::ModuleTable& table = detail::TheModuleTable();
    std::lock_guard lock(table.mutex);
    if (detail::Module* module = detail::FindModule(table, moduleName))
        std::erase_if(module->exports, [&](const detail::ModuleExport& e) { return e.name == exportName; });
}

void RemoveModule(const std::string& moduleName) {
    detail::ModuleTable& table = detail::TheModuleTable();
    std::lock_guard lock(table.mutex);
    // The entry stays in the table with its exports and reference count; only the flag changes.
    if (detail::Module* module = detail::FindModule(table, moduleName)) module->present = false;
}

void RestoreModules() {
    detail::ModuleTable& table = detail::TheModuleTable();
    std::lock_guard lock(table.mutex);
    table.modules = detail::BuiltInModules();
}

int LoadedModuleCount() {
    detail::ModuleTable& table = detail::TheModuleTable();
    std::lock_guard lock(table.mutex);
    // Counts modules, not references: one module held three times adds 1.
    return static_cast<int>(std::count_if(table.modules.begin(), table.modules.end(),
                                          [](const detail::Module& module) { return module.references > 0; }));
}

// An empty map is still an override; only RestoreClassesRoot takes it away.
void SetClassesRoot(std::map<std::string, std::string> keys) { detail::ClassesRootOverride() = std::move(keys); }

void RestoreClassesRoot() { detail::ClassesRootOverride().reset(); }

void SetMusicFolderOverride(std::optional<std::string> folder) {
    // A separate flag is needed because an empty folder is itself an answer: SHGetFolderPathA then
    // fails with E_FAIL instead of looking further.
    detail::TheMusicOverride().active = true;
    detail::TheMusicOverride().folder = std::move(folder);
}

void ClearMusicFolderOverride() { detail::TheMusicOverride() = detail::MusicOverride{}; }

// Leaves queryFails alone, so a failure set earlier stays in force until it is switched off or
// ResetVersion is called.
void SetReportedVersion(DWORD major, DWORD minor) {
    detail::TheReportedVersion().major = major;
    detail::TheReportedVersion().minor = minor;
}

void SetVersionQueryFails(bool fails) { detail::TheReportedVersion().queryFails = fails; }

void ResetVersion() { detail::TheReportedVersion() = detail::ReportedVersion{}; }

void SetLaunchObserver(std::function<bool(const LaunchRecord&)> observer) {
    // An empty function must not be wrapped: the wrapper would count as a set observer and throw
    // when called.
    if (!observer) {
        detail::LaunchObserver() = nullptr;
        return;
    }
    detail::LaunchObserver() = [observer = std::move(observer)](const LaunchRecord& record) {
        return observer(record) ? detail::kLaunchStarted : detail::kLaunchRefused;
    };
}

// Stored without a wrapper, so the number reaches the launching code directly; a null function
// ends observing here too.
void SetLaunchAnswer(std::function<int(const LaunchRecord&)> answer) { detail::LaunchObserver() = std::move(answer); }

}  // namespace sys::testing
