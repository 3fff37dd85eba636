// Profile settings go through the settings store under the registry key
// (the company) and the application's name; before SetRegistryKey there is
// no store: reads give the defaults and writes are refused.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "AfxTestSupport.h"
#include "support/base/ScratchFolder.h"

namespace afx_tests {
namespace {

// The tests share one configuration folder, so each uses its own application name to keep its
// values apart.
class ProfileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = new ScratchFolder("afx-profile");
        s_configHome = s_folder->Path();
        // Points the store at the scratch folder instead of the user's real settings; the final 1
        // replaces a value already set. It runs before any test creates a CWinApp.
        setenv("XDG_CONFIG_HOME", s_configHome.c_str(), 1);
    }
    static void TearDownTestSuite() {
        delete s_folder;
        s_folder = nullptr;
    }

    // A pointer, so that the folder can be deleted when the suite ends rather than at program
    // exit.
    static ScratchFolder* s_folder;
    static std::string s_configHome;
};
ScratchFolder* ProfileTest::s_folder = nullptr;
std::string ProfileTest::s_configHome;

TEST_F(ProfileTest, WithoutARegistryKeyReadsGiveDefaultsAndWritesAreRefused) {
    CWinApp app("unkeyed");
    EXPECT_FALSE(app.WriteProfileInt("Option", "Count", 5));
    EXPECT_FALSE(app.WriteProfileString("Option", "Name", "x"));
    EXPECT_EQ(app.GetProfileInt("Option", "Count", 3), 3u);
    EXPECT_EQ(app.GetProfileString("Option", "Name", "fallback"), "fallback");
    // A refused write must not leave a file behind either.
    EXPECT_FALSE(std::filesystem::exists(s_configHome + "/unkeyed.ini"));
}

TEST_F(ProfileTest, ValuesRoundTripThroughTheStoreAndAbsentOnesReadAsDefaults) {
    {
        // The block ends this object's life, so the reads further down show that the values
        // outlast the object that wrote them.
        CWinApp app("roundtrip");
        app.SetRegistryKey("TestCompany");
        EXPECT_STREQ(app.m_pszRegistryKey, "TestCompany");
        // The result is unsigned, so a default of -1 comes back as the largest UINT.
        EXPECT_EQ(app.GetProfileInt("Option", "Count", -1), static_cast<UINT>(-1));
        EXPECT_EQ(app.GetProfileString("Option", "Folder"), "");
        EXPECT_TRUE(app.WriteProfileInt("Option", "Count", 12));
        EXPECT_TRUE(app.WriteProfileString("Option", "Folder", "/home/someone/Music/"));
    }
    EXPECT_TRUE(std::filesystem::exists(s_configHome + "/TestCompany/roundtrip.ini"));
    CWinApp again("roundtrip");
    again.SetRegistryKey("TestCompany");
    EXPECT_EQ(again.GetProfileInt("Option", "Count", -1), 12u);
    EXPECT_EQ(again.GetProfileString("Option", "Folder", "none"), "/home/someone/Music/");
    // Keys belong to their section: "Count" is 12 under "Option" but absent under "Other".
    EXPECT_EQ(again.GetProfileInt("Other", "Count", 9), 9u);
}

}  // namespace
}  // namespace afx_tests
