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
    EXPECT_EQ(9, MultiByteToWideChar(CP_ACP, 0, "too long", -1, nullptr, 0));
    EXPECT_EQ(1, MultiByteToWideChar(CP_ACP, 0, "\xFF", 1, wide, 4)) << "a bad byte becomes one replacement character";
    EXPECT_EQ(u'\uFFFD', wide[0]);
}
