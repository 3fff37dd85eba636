// CString's byte-indexed searching, slicing, formatting and buffer hand-off.
#include <gtest/gtest.h>

#include "platform/afx/CString.h"

namespace {

// Offsets count from the start of the string even when the search begins later: Find('/', 1) skips
// the slash at 0 and gives 5. Searching for "music" from 10 misses the match that begins at 9. A
// start below 0 or past the end finds nothing, yet an empty needle is found at 0 in an empty
// string.
TEST(CStringTest, FindAndReverseFindReportByteOffsetsOrMinusOne) {
    const CString path = "/home/me/music/song.mid";
    struct Case {
        int got;
        int expected;
    };
    const Case cases[] = {
        {path.Find('/'), 0},          {path.Find('/', 1), 5},      {path.Find("music"), 9},
        {path.Find("music", 10), -1}, {path.Find('x'), -1},        {path.Find('/', 99), -1},
        {path.Find('/', -1), -1},     {path.ReverseFind('/'), 14}, {path.ReverseFind('.'), 19},
        {path.ReverseFind('\\'), -1}, {CString().Find(""), 0},     {CString().ReverseFind('a'), -1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
}

// A negative start becomes 0 with the count kept, so Mid(-3, 2) gives "ab". A count past the end
// is cut, so Mid(4, 10) gives "ef", and a negative count gives an empty string.
TEST(CStringTest, SlicesClampOutOfRangeArguments) {
    const CString s = "abcdef";
    struct Case {
        CString got;
        const char* expected;
    };
    const Case cases[] = {
        {s.Mid(2), "cdef"},     {s.Mid(2, 3), "cde"}, {s.Mid(4, 10), "ef"}, {s.Mid(6), ""},
        {s.Mid(9, 2), ""},      {s.Mid(-3, 2), "ab"}, {s.Mid(1, -1), ""},   {s.Left(2), "ab"},
        {s.Left(99), "abcdef"}, {s.Left(-1), ""},     {s.Right(2), "ef"},   {s.Right(99), "abcdef"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
}

TEST(CStringTest, FormatHandlesAnyLengthAndAppendFormatKeepsWhatWasThere) {
    CString s;
    s.Format("%d:%02d of %s", 3, 7, "clip");
    EXPECT_EQ(s, "3:07 of clip");
    s.AppendFormat(" (%d%%)", 50);
    EXPECT_EQ(s, "3:07 of clip (50%)");

    const std::string longText(5000, 'x');
    s.Format("[%s]", longText.c_str());
    // The 5000 characters plus two brackets.
    EXPECT_EQ(s.GetLength(), 5002);
    EXPECT_EQ(s.Right(3), "xx]");
}

TEST(CStringTest, BufferHandOffEndsAtTheGivenLengthOrTheFirstZero) {
    CString s = "keep";
    char* buffer = s.GetBuffer(16);
    // GetBuffer(16) leaves room for 16 characters and the closing zero, hence the size of 17.
    std::snprintf(buffer, 17, "written");
    // Without an argument the new length runs to the first zero, here 7.
    s.ReleaseBuffer();
    EXPECT_EQ(s, "written");
    EXPECT_EQ(s.GetLength(), 7);

    buffer = s.GetBufferSetLength(3);
    buffer[0] = 'a', buffer[1] = 'b', buffer[2] = 'c';
    // An explicit length wins over the 3 set above, so the 'c' is dropped.
    s.ReleaseBuffer(2);
    EXPECT_EQ(s, "ab");
}

TEST(CStringTest, EditingOperations) {
    CString s = "  a.b.c  ";
    s.Trim();
    EXPECT_EQ(s, "a.b.c");
    // The result is the number of replacements, not the new length.
    EXPECT_EQ(s.Replace(".", "--"), 2);
    EXPECT_EQ(s, "a--b--c");
    EXPECT_EQ(s.Replace("zz", "y"), 0);
    EXPECT_EQ(CString("MiXed é").MakeUpper(), "MIXED é") << "bytes beyond ASCII are kept";
    EXPECT_EQ(CString("xxabcxx").TrimLeft('x'), "abcxx");
    EXPECT_EQ(CString(nullptr), "");
    EXPECT_TRUE(CString("a") < CString("b"));
    EXPECT_EQ("pre" + CString("fix") + '!', "prefix!");
}

}  // namespace
