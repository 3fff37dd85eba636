/*
 * Checks GetVersionExA through the two structures it can fill: which sizes it accepts, which
 * values it reports, and how overrides from sys::testing change the answer. The caller tells the
 * structure by its size field, so that field is set before the call. Overrides outlast the call
 * that sets them, so the fixture resets them after each test and no test sees another's version.
 */
#include "platform/system/Version.h"

#include <gtest/gtest.h>

#include "platform/system/LastError.h"
#include "platform/system/Testing.h"

namespace {

class VersionTest : public ::testing::Test {
protected:
    void TearDown() override { sys::testing::ResetVersion(); }
};

TEST_F(VersionTest, OnlyTheTwoStructureSizesAreAnswered) {
    struct Case {
        DWORD size;
        BOOL expected;
    };
    // 148 is the plain structure, five DWORDs and 128 characters (20 + 128); 156 adds the eight
    // bytes of the extended one. The neighbours 147, 149 and 157 show that the match is exact.
    const Case cases[] = {{0, FALSE}, {147, FALSE}, {148, TRUE}, {149, FALSE}, {156, TRUE}, {157, FALSE}};
    for (const Case& c : cases) {
        OSVERSIONINFOEXA info{};
        info.dwOSVersionInfoSize = c.size;
        EXPECT_EQ(GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info)), c.expected) << "size " << c.size;
        if (!c.expected) {
            EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        }
    }
    EXPECT_EQ(GetVersionExA(static_cast<OSVERSIONINFOA*>(nullptr)), FALSE);
}

TEST_F(VersionTest, ReportsWindows10OnNtWithTheKernelAsBuild) {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof(info);
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwMajorVersion, 10u);
    EXPECT_EQ(info.dwMinorVersion, 0u);
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
    EXPECT_GT(info.dwBuildNumber, 0u);
    EXPECT_EQ(info.dwOSVersionInfoSize, 148u) << "the size field is the caller's and stays";

    OSVERSIONINFOEXA ex{};
    ex.dwOSVersionInfoSize = sizeof(ex);
    // A nonzero start value proves that the call writes this field: 9 must become 0.
    ex.wServicePackMajor = 9;
    ASSERT_TRUE(GetVersionExA(&ex));
    EXPECT_EQ(ex.dwMajorVersion, 10u);
    EXPECT_EQ(ex.wServicePackMajor, 0);
    EXPECT_EQ(ex.wProductType, VER_NT_WORKSTATION);
}

TEST_F(VersionTest, TestsCanChangeTheAnswerAndReset) {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof(info);
    sys::testing::SetReportedVersion(4, 10);
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwMajorVersion, 4u);
    EXPECT_EQ(info.dwMinorVersion, 10u);

    sys::testing::SetVersionQueryFails(true);
    EXPECT_FALSE(GetVersionExA(&info));

    sys::testing::ResetVersion();
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwMajorVersion, 10u);
}

}  // namespace
