// The classes root as the link label's browser fallback reads it.
#include <gtest/gtest.h>

#include <string>

#include "platform/system/Registry.h"
#include "platform/system/Testing.h"

namespace {

// The classes root is shared by the whole process, so each test puts it back.
class RegistryTest : public ::testing::Test {
protected:
    void TearDown() override { sys::testing::RestoreClassesRoot(); }
};

}  // namespace

TEST_F(RegistryTest, ADesktopExecLineReadsAsAnOpenCommandWithItsPlaceholder) {
    // The four file and URL codes all become %1, and %% becomes a single percent sign. %i, %c and
    // %k vanish but the blanks around them stay, hence two blanks before %1 in the browse case. A
    // line without a code gets no placeholder.
    const struct {
        const char* exec;
        const char* command;
    } cases[] = {
        {"firefox-esr %u", "firefox-esr %1"},
        {"chromium --new-window %U", "chromium --new-window %1"},
        {"viewer %f", "viewer %1"},
        {"viewer --files %F", "viewer --files %1"},
        {"browse --icon-less %i%c%k %u", "browse --icon-less  %1"},
        {"show 100%% %u", "show 100% %1"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.command, sys::OpenCommandOfExecLine(c.exec)) << c.exec;
}

TEST_F(RegistryTest, KeysOpenWithoutRegardToCaseAndOnlyTheirDefaultValueIsRead) {
    sys::testing::SetClassesRoot({{".htm", "web.desktop"}, {"web.desktop\\shell\\open\\command", "web %1"}});

    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CLASSES_ROOT, ".HTM", 0, KEY_QUERY_VALUE, &key));
    char value[32] = {};
    // The size goes in as the buffer's capacity and comes out as the value's length: 11 characters
    // of "web.desktop" and the terminator make 12.
    DWORD size = sizeof value;
    DWORD type = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size));
    EXPECT_STREQ("web.desktop", value);
    EXPECT_EQ(REG_SZ, type);
    EXPECT_EQ(12u, size) << "the size counts the terminator";

    char small[4] = {};
    size = sizeof small;
    // Four bytes are too few for twelve, so the call fails but still reports the size needed. An
    // empty name means the default value, just as null does.
    EXPECT_EQ(ERROR_MORE_DATA, RegQueryValueExA(key, "", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size));
    EXPECT_EQ(12u, size);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExA(key, "Content Type", nullptr, nullptr, nullptr, &size));
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(key));
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(key)) << "a closed key is gone";

    HKEY command = nullptr;
    EXPECT_EQ(ERROR_SUCCESS,
              RegOpenKeyExA(HKEY_CLASSES_ROOT, "Web.Desktop\\Shell\\Open\\Command", 0, KEY_READ, &command));
    RegCloseKey(command);
    // A key has to match in full: ".htm" does not answer for ".html".
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExA(HKEY_CLASSES_ROOT, ".html", 0, KEY_READ, &command));

    // The new set replaces the old one, so even the key opened above is gone.
    sys::testing::SetClassesRoot({});
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExA(HKEY_CLASSES_ROOT, ".htm", 0, KEY_READ, &command))
        << "no web browser is registered";
}
