// A screen reader counts a control's text in characters; the window system
// counts bytes of UTF-8, or of whatever a file name holds.
#include <gtest/gtest.h>

#include <string>

#include "platform/display/gtk/accessibility/AccessibleText.h"

namespace {

using display::gtk::AccessibleText;

std::string Slice(const AccessibleText& text, int start, int end) {
    gchar* slice = text.Slice(start, end);
    std::string result = slice;
    g_free(slice);
    return result;
}

TEST(AccessibleTextTest, OffsetsAreCharactersWhereTheWindowSystemCountsBytes) {
    const struct {
        const char* bytes;
        int selectionStart, selectionEnd;  // bytes
        int length, caret, start, end;     // characters
        const char* selected;
    } cases[] = {
        {"song.wav", 0, 4, 8, 4, 0, 4, "song"},
        // é is two bytes, 日本 three each: "/Musique/é" and "日本" end where
        // their characters end.
        {"/Musique/\xC3\xA9t\xC3\xA9.wav", 9, 14, 16, 12, 9, 12, "\xC3\xA9t\xC3\xA9"},
        {"\xE6\x97\xA5\xE6\x9C\xAC.wav", 0, 6, 6, 2, 0, 2, "\xE6\x97\xA5\xE6\x9C\xAC"},
        // A Latin-1 byte is one character, read as U+FFFD.
        {"caf\xE9.mid", 3, 4, 8, 4, 3, 4, "\xEF\xBF\xBD"},
        // A caret before the selection's start (selected backwards) still
        // gives the selection in order.
        {"abcdef", 4, 1, 6, 1, 1, 4, "bcd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const AccessibleText text(c.bytes, c.selectionStart, c.selectionEnd);
        EXPECT_EQ(text.Length(), c.length);
        EXPECT_EQ(text.Caret(), c.caret);
        int start = -1, end = -1;
        text.Selection(&start, &end);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(Slice(text, start, end), c.selected);
        // And back: the window system gets the bytes it counted.
        EXPECT_EQ(text.ByteOffset(start), std::min(c.selectionStart, c.selectionEnd));
        EXPECT_EQ(text.ByteOffset(end), std::max(c.selectionStart, c.selectionEnd));
    }
}

TEST(AccessibleTextTest, WordsAndCharactersAtAnOffset) {
    const AccessibleText text("Status : Converting", 0, 0);
    int start = 0, end = 0;
    gchar* word = text.StringAt(11, ATK_TEXT_GRANULARITY_WORD, &start, &end);
    EXPECT_STREQ(word, "Converting");
    EXPECT_EQ(start, 9);
    EXPECT_EQ(end, 19);
    g_free(word);
    gchar* character = text.StringAt(0, ATK_TEXT_GRANULARITY_CHAR, &start, &end);
    EXPECT_STREQ(character, "S");
    g_free(character);
    EXPECT_EQ(text.CharacterAt(19), 0u) << "past the end";
    EXPECT_EQ(Slice(text, 9, -1), "Converting");
}

}  // namespace
