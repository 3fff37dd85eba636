// The application object: its names, and AfxWinMain running InitInstance
// and ending with ExitInstance's result when InitInstance returns FALSE.
#include <string>

#include "AfxTestSupport.h"

namespace afx_tests {
namespace {

TEST(WinAppTest, NamesComeFromTheExecutableUnlessGiven) {
    CWinApp named("givenname");
    EXPECT_STREQ(named.m_pszAppName, "givenname");
    EXPECT_STREQ(AfxGetAppName(), "givenname");
    EXPECT_STREQ(named.m_pszExeName, "test_afx");
    EXPECT_EQ(named.m_pszRegistryKey, nullptr);
    // Constructing the object is enough to make it the current application.
    EXPECT_EQ(AfxGetApp(), &named);
    const std::string help = named.m_pszHelpFilePath;
    const std::string tail = "/help/Introduction.htm";
    // Guards the subtraction below, which would wrap round if the path were shorter than the tail.
    ASSERT_GT(help.size(), tail.size());
    EXPECT_EQ(help.substr(help.size() - tail.size()), tail);
}

class DialogOnlyApp : public CWinApp {
public:
    // A null name makes the application take its name from the executable, here "test_afx".
    DialogOnlyApp() : CWinApp(nullptr) {}
    int initCalls = 0;
    HINSTANCE instanceAtInit = nullptr;

    // Returning FALSE skips the message loop and goes straight to ExitInstance, whose 17 cannot be
    // mistaken for the -1 of a missing application.
    BOOL InitInstance() override {
        ++initCalls;
        instanceAtInit = m_hInstance;
        return FALSE;
    }
    int ExitInstance() override { return 17; }
};

TEST(WinAppTest, AfxWinMainEndsWithExitInstanceWhenInitInstanceReturnsFalse) {
    // Has to come before app is constructed, while no application object exists.
    EXPECT_EQ(AfxWinMain(), -1) << "no application object";
    DialogOnlyApp app;
    EXPECT_STREQ(app.m_pszAppName, "test_afx");
    EXPECT_EQ(AfxWinMain(), 17);
    EXPECT_EQ(app.initCalls, 1);
    EXPECT_EQ(app.instanceAtInit, GetModuleHandleA(nullptr));
}

}  // namespace
}  // namespace afx_tests
