/*
 * Checks loading modules by name, looking up their exports and counting references, with
 * shell32.dll as the example. The tests alter module state that outlives a single test, through
 * the hooks in sys::testing, so the fixture restores it on both sides of each test.
 */
#include "platform/system/Modules.h"

#include <gtest/gtest.h>

#include "platform/system/DebugLog.h"
#include "platform/system/LastError.h"
#include "platform/system/ShellFolders.h"
#include "platform/system/Testing.h"

namespace {

using GetFolderPath = HRESULT (*)(HWND, int, HANDLE, DWORD, char*);

// TearDown runs even when an ASSERT ends a test early, so a removed export or a music folder
// override does not reach the next test.
class ModulesTest : public ::testing::Test {
protected:
    void SetUp() override { sys::testing::RestoreModules(); }
    void TearDown() override {
        sys::testing::RestoreModules();
        sys::testing::ClearMusicFolderOverride();
    }
};

TEST_F(ModulesTest, Shell32ExportsAWorkingSHGetFolderPathA) {
    // Module names match whatever their case and with or without ".dll", while export names must
    // match exactly.
    for (const char* name : {"shell32.dll", "SHELL32.DLL", "Shell32"}) {
        HMODULE module = LoadLibraryA(name);
        ASSERT_NE(module, nullptr) << name;
        EXPECT_EQ(GetProcAddress(module, "shgetfolderpatha"), nullptr) << "export names are exact";
        auto getFolderPath = reinterpret_cast<GetFolderPath>(GetProcAddress(module, "SHGetFolderPathA"));
        ASSERT_NE(getFolderPath, nullptr);
        sys::testing::SetMusicFolderOverride("/some/music");
        char path[MAX_PATH] = {};
        EXPECT_EQ(getFolderPath(nullptr, CSIDL_MYMUSIC, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
        EXPECT_STREQ(path, "/some/music");
        // Each pass gives back the reference it took, which is why the count after the loop is 0.
        EXPECT_TRUE(FreeLibrary(module));
    }
    EXPECT_EQ(sys::testing::LoadedModuleCount(), 0);
}

TEST_F(ModulesTest, ReferencesAreCountedAndAFreedHandleIsRefused) {
    HMODULE first = LoadLibraryA("shell32.dll");
    HMODULE second = LoadLibraryA("shell32.dll");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // The count is of modules, not of references: two loads of one module still count as 1.
    EXPECT_EQ(sys::testing::LoadedModuleCount(), 1);
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_EQ(sys::testing::LoadedModuleCount(), 1) << "one reference is still held";
    EXPECT_NE(GetProcAddress(second, "SHGetFolderPathA"), nullptr);
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_EQ(sys::testing::LoadedModuleCount(), 0);

    EXPECT_FALSE(FreeLibrary(first));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GetProcAddress(first, "SHGetFolderPathA"), nullptr);
    // This value did not come from LoadLibraryA. It must be refused by comparison, since following
    // it as a pointer could crash.
    EXPECT_FALSE(FreeLibrary(reinterpret_cast<HMODULE>(0x1234)));
    EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST_F(ModulesTest, RemovedExportsAndModulesAndUnknownNamesFail) {
    // The module is named in another case than in the load below, and the removal still applies.
    // The load itself succeeds; just the lookup fails.
    sys::testing::RemoveExport("SHELL32.dll", "SHGetFolderPathA");
    HMODULE module = LoadLibraryA("shell32.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetProcAddress(module, "SHGetFolderPathA"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_TRUE(FreeLibrary(module));

    sys::testing::RemoveModule("shell32.dll");
    EXPECT_EQ(LoadLibraryA("shell32.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);

    // Capturing spans this one load, so the single line expected must come from it.
    sys::testing::CaptureDebugLog(true);
    EXPECT_EQ(LoadLibraryA("nosuch.dll"), nullptr);
    sys::testing::CaptureDebugLog(false);
    const std::vector<std::string> lines = sys::testing::CapturedDebugLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("nosuch.dll"), std::string::npos);

    // Brings back both the export and the module removed above, within the same test.
    sys::testing::RestoreModules();
    module = LoadLibraryA("shell32.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_NE(GetProcAddress(module, "SHGetFolderPathA"), nullptr);
    FreeLibrary(module);
}

}  // namespace
