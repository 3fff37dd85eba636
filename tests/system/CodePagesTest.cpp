/*
 * Checks that the ANSI code page behaves as UTF-8 in both directions, that returned counts include
 * the terminator, and that bytes which are not UTF-8 survive a trip through UTF-16.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/system/CodePages.h"

TEST(CodePages, TextRoundTripsThroughUtf16IncludingTheTerminator) {
    const struct {
        std::string text;
        std::u16string wide;
    } cases[] = {
        {"Stereo Mix", u"Stereo Mix"},
        {"Lautst\xC3\xA4rke", u"Lautst\u00E4rke"},
        {"\xF0\x9F\x8E\xB5 song", u"\U0001F3B5 song"},
        {"", u""},
    };
    for (const auto& c : cases) {
        char16_t wide[64] = {};
        const int units = MultiByteToWideChar(CP_ACP, 0, c.text.c_str(), -1, wide, 64);
        // A length of -1 means the source is zero-terminated and the terminator is converted too.
        // The note with " song" takes 2 + 5 + 1 = 8 units, and 4 + 5 + 1 = 10 bytes on the way
        // back.
        EXPECT_EQ(static_cast<int>(c.wide.size()) + 1, units) << c.text;
        EXPECT_EQ(c.wide, std::u16string(wide));
        char back[64] = {};
        EXPECT_EQ(static_cast<int>(c.text.size()) + 1,
                  WideCharToMultiByte(CP_ACP, 0, wide, -1, back, 64, nullptr, nullptr));
        EXPECT_EQ(c.text, std::string(back));
    }
}

TEST(CodePages, ATooSmallDestinationFailsAndSizeZeroAsksForTheSize) {
    char16_t wide[4] = {};
    EXPECT_EQ(0, MultiByteToWideChar(CP_ACP, 0, "too long", -1, wide, 4));
    // Eight characters and the terminator make 9, which is also why 4 units were too few above.
    EXPECT_EQ(9, MultiByteToWideChar(CP_ACP, 0, "too long", -1, nullptr, 0));
}

// The last name mixes stray bytes with a valid three-byte character, so the fallback has to work
// byte by byte and not on the whole string.
TEST(CodePages, BytesThatAreNotUtf8ComeBackAsTheyWere) {
    // Latin-1 names, a stray continuation byte, a cut sequence, an overlong
    // form and an encoded surrogate: each byte stands for itself.
    for (const std::string name : {"caf\xe9.wav", "\xff\xfe",
                                   "a\x80"
                                   "b",
                                   "\xe6\x97", "\xc0\xaf", "\xed\xa0\x80", "\xe9t\xe9 \xe6\x97\xa5"}) {
        SCOPED_TRACE(name);
        char16_t wide[32] = {};
        const int units = MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, wide, 32);
        ASSERT_GT(units, 0);
        // A replacement character would lose which byte stood there, and the way back could not
        // restore the name.
        EXPECT_EQ(std::u16string::npos, std::u16string(wide).find(u'\uFFFD'));
        char back[64] = {};
        ASSERT_GT(WideCharToMultiByte(CP_ACP, 0, wide, -1, back, 64, nullptr, nullptr), 0);
        EXPECT_EQ(name, std::string(back));
    }
    // Distinct names stay distinct.
    char16_t first[8] = {}, second[8] = {};
    MultiByteToWideChar(CP_ACP, 0, "\xff", -1, first, 8);
    MultiByteToWideChar(CP_ACP, 0, "\xfe", -1, second, 8);
    EXPECT_NE(std::u16string(first), std::u16string(second));
    // A lone surrogate of other text is still one replacement character.
    char out[8] = {};
    // This surrogate does not stand for a stray byte, so it must become U+FFFD, the bytes EF BF
    // BD, and leave the x after it alone.
    const char16_t lone[] = {0xD800, u'x', 0};
    WideCharToMultiByte(CP_ACP, 0, lone, -1, out, 8, nullptr, nullptr);
    EXPECT_EQ("\xef\xbf\xbdx", std::string(out));
}
