/*
 * Checks the text model behind the edit control without any window: steps by character and word,
 * replacement under a length limit, and the helpers that trim pasted text and encode code points.
 * Offsets count UTF-8 bytes, and results must land on character boundaries even when the offset
 * passed in does not.
 */
#include <gtest/gtest.h>

#include "platform/win/controls/EditText.h"

namespace win::controls {
namespace {

// "a é b€" : a at 0, space 1, é 2-3, space 4, b 5, € 6-8.
const std::string kMixed = "a \xC3\xA9 b\xE2\x82\xAC";

TEST(EditTextTest, CharacterStepsNeverStopInsideAMultiByteCharacter) {
    EditText text;
    text.SetText(kMixed);
    struct Case {
        std::size_t from, next, previous, snapped;
    };
    // Offset 3 lies inside é: it snaps back to 2, the next character starts at 4 and the previous
    // step gives 2. Offset 50 is first clamped to the end, 9.
    for (const Case& c : {Case{0, 1, 0, 0}, Case{2, 4, 1, 2}, Case{3, 4, 2, 2}, Case{6, 9, 5, 6}, Case{7, 9, 6, 6},
                          Case{9, 9, 6, 9}, Case{50, 9, 6, 9}}) {
        EXPECT_EQ(text.NextCharacter(text.SnapToCharacter(c.from)), c.next) << c.from;
        EXPECT_EQ(text.PreviousCharacter(c.from), c.previous) << c.from;
        EXPECT_EQ(text.SnapToCharacter(c.from), c.snapped) << c.from;
    }
}

TEST(EditTextTest, WordStepsSkipRunsAndBlanks) {
    EditText text;
    text.SetText("open  /tmp/x.wav now");
    struct Case {
        std::size_t from, nextWord, previousWord;
    };
    // Punctuation forms runs of its own: from the slash at 6 the next stop is "tmp" at 7, then the
    // slash at 10. Blanks are skipped, so "wav" at 13 leads to "now" at 17.
    for (const Case& c : {Case{0, 6, 0}, Case{2, 6, 0}, Case{4, 6, 0}, Case{6, 7, 0}, Case{7, 10, 6}, Case{13, 17, 12},
                          Case{17, 20, 13}, Case{20, 20, 17}}) {
        EXPECT_EQ(text.NextWordStart(c.from), c.nextWord) << c.from;
        EXPECT_EQ(text.PreviousWordStart(c.from), c.previousWord) << c.from;
    }
    EXPECT_EQ(text.WordAround(8), std::make_pair(std::size_t{7}, std::size_t{10}));
}

TEST(EditTextTest, ReplaceSelectionKeepsWithinTheLimitAtACharacterBoundary) {
    EditText text;
    text.SetText("ab");
    text.MoveCaret(2, false);
    bool truncated = false;
    EXPECT_TRUE(text.ReplaceSelection("\xC3\xA9\xC3\xA9", 5, &truncated));  // room for one é only
    EXPECT_TRUE(truncated);
    EXPECT_EQ(text.Text(), "ab\xC3\xA9");
    EXPECT_EQ(text.Caret(), 4u);
    EXPECT_FALSE(text.ReplaceSelection("z", 4, &truncated)) << "full: nothing changes";
    text.Select(0, 4);
    // The four selected bytes are removed before the limit applies, so a full text still accepts a
    // replacement.
    EXPECT_TRUE(text.ReplaceSelection("x", 4, &truncated));
    EXPECT_EQ(text.Text(), "x");
    EXPECT_FALSE(text.HasSelection());
}

TEST(EditTextTest, SelectionPositionsAreClampedAndSnapped) {
    EditText text;
    text.SetText(kMixed);
    text.Select(3, 100);
    EXPECT_EQ(text.Anchor(), 2u);
    EXPECT_EQ(text.Caret(), kMixed.size());
    EXPECT_EQ(text.SelectedText(), "\xC3\xA9 b\xE2\x82\xAC");
}

TEST(EditTextTest, PastedTextKeepsTheFirstLineWithoutControlCharacters) {
    // The tab turns into a blank, the control character is dropped, and the line break ends the
    // result.
    EXPECT_EQ(FirstLineForSingleLine("one\ttwo\x01\r\nthree"), "one two");
    EXPECT_EQ(FirstLineForSingleLine("\nall gone"), "");
    EXPECT_EQ(EncodeUtf8(0x20AC), "\xE2\x82\xAC");
    // A lone surrogate has no valid UTF-8 form, so the result is empty.
    EXPECT_EQ(EncodeUtf8(0xD800), "");
}

}  // namespace
}  // namespace win::controls
