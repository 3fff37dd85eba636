// What tests use to make the system layer answer what the machine would not
// on demand, and to look at what it did instead of doing it.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/system/Seams.h"

namespace sys::testing {

// While on, every debug line is also kept so that a test can look at it;
// turning capture on clears what was kept before.
void CaptureDebugLog(bool on);
std::vector<std::string> CapturedDebugLines();

// A test that raises quit signals in its own process lets go of the
// deadline they armed.
void ForgetExitDeadline();

void RemoveExport(const std::string& module, const std::string& exportName);
void RemoveModule(const std::string& module);
// Every module and export back as built, with no references held.
void RestoreModules();
// Modules that hold at least one reference.
int LoadedModuleCount();

// Instead of the desktop's answers, exactly these keys exist, each with its
// default value (an empty table: no web browser is registered).
void SetClassesRoot(std::map<std::string, std::string> keys);
// The desktop's answers again.
void RestoreClassesRoot();

// The music folder reported from now on: a path (reported as given), or
// std::nullopt for "there is no music folder".
void SetMusicFolderOverride(std::optional<std::string> folder);
// Back to looking the folder up.
void ClearMusicFolderOverride();

void SetReportedVersion(DWORD major, DWORD minor);
void SetVersionQueryFails(bool fails);
void ResetVersion();

// What would have been started.
using LaunchRecord = detail::LaunchRecord;
// While an observer is set nothing is started for real: the observer sees
// each launch and its answer is the launch's success. Null ends observing.
void SetLaunchObserver(std::function<bool(const LaunchRecord&)> observer);
// The same, but the observer's answer is the result itself: what
// ShellExecuteA or WinExec returns (above 32 a success), so that a test can
// reach each of their failure codes. It replaces an observer set above.
void SetLaunchAnswer(std::function<int(const LaunchRecord&)> answer);

}  // namespace sys::testing
