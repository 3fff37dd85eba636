/*
 * Answers the Windows version query with a major and minor version held in shared state, which
 * tests can change, and a build number derived from the running kernel. Arguments are checked
 * first, then the simulated failure, and the structure is filled only after both.
 */
#include "platform/system/Version.h"

#include <sys/utsname.h>

#include <cstdio>
#include <cstring>

#include "platform/system/DebugLog.h"
#include "platform/system/LastError.h"
#include "platform/system/Seams.h"

namespace sys::detail {

ReportedVersion& TheReportedVersion() {
    static ReportedVersion version;
    return version;
}

}  // namespace sys::detail

namespace {

// The kernel release "A.B.C-..." as A*10000 + B*100 + C: it grows with every
// release, as a build number does.
DWORD KernelBuildNumber() {
    utsname name{};
    // A failed query gives build number 0, and GetVersionExA still succeeds.
    if (uname(&name) != 0) return 0;
    unsigned a = 0, b = 0, c = 0;
    std::sscanf(name.release, "%u.%u.%u", &a, &b, &c);
    // Release "6.5.13-generic" gives 60000 + 500 + 13 = 60513; parts that sscanf cannot read stay
    // 0.
    return static_cast<DWORD>(a * 10000 + b * 100 + c);
}

}  // namespace

BOOL GetVersionExA(OSVERSIONINFOA* info) {
    if (!info || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA) &&
                  info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXA))) {
        sys::DebugLog("system", "GetVersionExA: null pointer or wrong structure size");
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const sys::detail::ReportedVersion& version = sys::detail::TheReportedVersion();
    if (version.queryFails) {
        SetLastError(ERROR_INVALID_FUNCTION);
        return FALSE;
    }
    info->dwMajorVersion = version.major;
    info->dwMinorVersion = version.minor;
    info->dwBuildNumber = KernelBuildNumber();
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::memset(info->szCSDVersion, 0, sizeof(info->szCSDVersion));
    // The caller's size field tells which structure it allocated; writing these fields into the
    // shorter one would overrun it.
    if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXA)) {
        auto* ex = reinterpret_cast<OSVERSIONINFOEXA*>(info);
        ex->wServicePackMajor = 0;
        ex->wServicePackMinor = 0;
        ex->wSuiteMask = 0;
        ex->wProductType = VER_NT_WORKSTATION;
        ex->wReserved = 0;
    }
    return TRUE;
}
