/*
 * Answers library loads from a fixed in-process table, so no file is opened and a handle is just a
 * position in that table. LoadLibraryA finds the entry and raises its reference count,
 * GetProcAddress and FreeLibrary turn the handle back into the entry, and a count of zero makes
 * the handle invalid. These three calls hold the table's mutex throughout, since they work through
 * pointers into its vector. Failures are reported through SetLastError.
 */
#include "platform/system/Modules.h"

#include <glib.h>

#include <string>
#include <vector>

#include "platform/system/DebugLog.h"
#include "platform/system/LastError.h"
#include "platform/system/Seams.h"
#include "platform/system/ShellFolders.h"

namespace sys::detail {

std::vector<Module> BuiltInModules() {
    return {
        {"shell32.dll", {{"SHGetFolderPathA", reinterpret_cast<FARPROC>(&SHGetFolderPathA)}}},
    };
}

// Built in place on first use and handed out by reference, as the mutex inside can be neither
// copied nor moved.
ModuleTable& TheModuleTable() {
    static ModuleTable table{{}, BuiltInModules()};
    return table;
}

namespace {

bool SameName(const std::string& a, const std::string& b) { return g_ascii_strcasecmp(a.c_str(), b.c_str()) == 0; }

// As Windows does, a name without an extension means the ".dll" of that name.
std::string ModuleFileName(const std::string& name) {
    // Any folder part is dropped, with either slash: "C:\sys\Shell32" becomes "Shell32.dll", which
    // then matches "shell32.dll".
    const std::size_t slash = name.find_last_of("/\\");
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (base.find('.') == std::string::npos) base += ".dll";
    return base;
}

}  // namespace

// Takes no lock itself: the callers already hold the mutex, and locking a std::mutex twice on one
// thread is undefined.
Module* FindModule(ModuleTable& table, const std::string& name) {
    const std::string file = ModuleFileName(name);
    for (Module& module : table.modules)
        if (SameName(module.name, file)) return &module;
    return nullptr;
}

}  // namespace sys::detail

namespace {

using sys::detail::FindModule;
using sys::detail::Module;
using sys::detail::ModuleExport;
using sys::detail::ModuleTable;

// Handles are small numbers (index + 1, spaced out), never pointers, so that
// a stale or foreign handle is refused.
constexpr std::uintptr_t kHandleStep = 0x10000;

// Index 0 gives 0x10000 and index 1 gives 0x20000. Entries must keep their positions while handles
// are out, or a handle would name another module.
HMODULE HandleOf(std::size_t index) { return reinterpret_cast<HMODULE>((index + 1) * kHandleStep); }

Module* ModuleOf(ModuleTable& table, HMODULE handle) {
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    if (value == 0 || value % kHandleStep != 0) return nullptr;
    const std::size_t index = value / kHandleStep - 1;
    if (index >= table.modules.size()) return nullptr;
    Module& module = table.modules[index];
    return module.references > 0 ? &module : nullptr;
}

}  // namespace

HMODULE LoadLibraryA(const char* name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    ModuleTable& table = sys::detail::TheModuleTable();
    std::lock_guard lock(table.mutex);
    Module* module = FindModule(table, name);
    // An entry that is not present fails like an unknown name. The other calls do not look at this
    // flag, so handles already given out go on working.
    if (!module || !module->present) {
        sys::DebugLog("system", std::string("LoadLibraryA: no module named ") + name);
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    ++module->references;
    return HandleOf(static_cast<std::size_t>(module - table.modules.data()));
}

FARPROC GetProcAddress(HMODULE handle, const char* name) {
    ModuleTable& table = sys::detail::TheModuleTable();
    std::lock_guard lock(table.mutex);
    Module* module = ModuleOf(table, handle);
    if (!module) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // An ordinal is a small number in place of the pointer, so it must be turned away before
    // anything reads it as a string.
    if (!name || IS_INTRESOURCE(name)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    // Export names are exact, as Windows has them.
    for (const ModuleExport& entry : module->exports)
        if (entry.name == name) return entry.function;
    sys::DebugLog("system", "GetProcAddress: " + module->name + " does not export " + name);
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

BOOL FreeLibrary(HMODULE handle) {
    ModuleTable& table = sys::detail::TheModuleTable();
    std::lock_guard lock(table.mutex);
    Module* module = ModuleOf(table, handle);
    if (!module) {
        sys::DebugLog("system", "FreeLibrary: handle holds no reference");
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Only the count drops; the entry stays in the table. After two loads the handle survives one
    // FreeLibrary and is refused after the second.
    --module->references;
    return TRUE;
}
