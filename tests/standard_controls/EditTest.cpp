#include "ControlTestWindow.h"

namespace controls_test {
namespace {

class EditTest : public ControlTest {
protected:
    HWND MakeEdit(DWORD style = ES_AUTOHSCROLL, int width = 120) {
        HWND edit = Create(WC_EDIT, "", style | WS_TABSTOP, 10, 10, width, 22, WS_EX_CLIENTEDGE);
        Focus(edit);
        return edit;
    }
    std::pair<DWORD, DWORD> Selection(HWND edit) const {
        DWORD start = 0, end = 0;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
};

TEST_F(EditTest, TypingInsertsAtTheCaretAndNotifiesUpdateThenChange) {
    HWND edit = MakeEdit();
    Type("h\xC3\xA9llo");  // "héllo": a two-byte character in the middle
    EXPECT_EQ(Text(edit), "h\xC3\xA9llo");
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{6}, DWORD{6}));
    EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
    const std::vector<WORD> commands = Commands();
    ASSERT_GE(commands.size(), 3u);
    EXPECT_EQ(commands[0], EN_SETFOCUS);
    EXPECT_EQ(commands[1], EN_UPDATE);
    EXPECT_EQ(commands[2], EN_CHANGE);
}

TEST_F(EditTest, BackspaceAndDeleteRemoveWholeCharactersAndWords) {
    HWND edit = MakeEdit();
    Type("ab\xC3\xA9 cd");
    Press(VK_HOME);
    Press(VK_RIGHT);
    Press(VK_RIGHT);
    Press(VK_DELETE);  // the two-byte character goes as one
    EXPECT_EQ(Text(edit), "ab cd");
    Press(VK_BACK);
    EXPECT_EQ(Text(edit), "a cd");
    Press(VK_END);
    Press(VK_BACK, display::ModControl);
    EXPECT_EQ(Text(edit), "a ");
}

TEST_F(EditTest, ShiftHomeSelectsToTheStartAndTypingReplacesIt) {
    HWND edit = MakeEdit();
    Type("hello world");
    Press(VK_LEFT, display::ModControl);  // before "world"
    Press(VK_HOME, display::ModShift);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{6}));
    Type("big ");
    EXPECT_EQ(Text(edit), "big world");
}

TEST_F(EditTest, CopyAndPasteGoThroughTheClipboardFirstLineOnly) {
    HWND edit = MakeEdit();
    Type("copy me");
    Press('A', display::ModControl);
    Press('C', display::ModControl);
    char buffer[64] = {};
    int needed = 0;
    ASSERT_TRUE(GetClipboardText(buffer, sizeof buffer, &needed));
    EXPECT_STREQ(buffer, "copy me");

    Press(VK_END);
    SetClipboardText(" and\nnot this");
    Press('V', display::ModControl);
    EXPECT_EQ(Text(edit), "copy me and");

    Press(VK_HOME, display::ModShift);
    Press(VK_DELETE, display::ModShift);  // cut
    EXPECT_EQ(Text(edit), "");
    ASSERT_TRUE(GetClipboardText(buffer, sizeof buffer, &needed));
    EXPECT_STREQ(buffer, "copy me and");
}

TEST_F(EditTest, ClickPlacesTheCaretAtTheNearestBoundary) {
    HWND edit = MakeEdit();
    Type("iiiiiiii");
    Click(edit, 1, 11);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{0}));
    Click(edit, 115, 11);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{8}, DWORD{8})) << "past the end of the text";
    Click(edit, 4 + 3 * 0, 11);  // the caret never lands beyond the point's character
    EXPECT_LE(Selection(edit).first, 2u);
}

TEST_F(EditTest, LongTextScrollsSoTheCaretStaysVisible) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL, 80);
    const std::string text = "abcdefghijklmnopqrstuvwxyz0123456789";
    Type(text);
    EXPECT_EQ(Text(edit), text);
    // The end of the text is in view: a click at the right edge lands near it.
    Click(edit, 74, 11);
    EXPECT_GE(Selection(edit).first, text.size() - 3);
    Press(VK_HOME);
    Click(edit, 4, 11);
    EXPECT_LE(Selection(edit).first, 1u) << "Home scrolled back to the start";
}

TEST_F(EditTest, WithoutAutoScrollTypingStopsAtTheRightEdge) {
    HWND edit = MakeEdit(0, 60);
    Type("abcdefghijklmnopqrstuvwxyz");
    const std::string kept = Text(edit);
    EXPECT_LT(kept.size(), 26u);
    EXPECT_GT(kept.size(), 3u);
    const std::vector<WORD> commands = Commands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), EN_MAXTEXT), commands.end());
}

TEST_F(EditTest, ProgramCallsSetTextSelectionAndLimit) {
    HWND edit = MakeEdit();
    ClearNotices();
    SetWindowTextA(edit, "from program");
    EXPECT_EQ(Commands(), (std::vector<WORD>{EN_CHANGE})) << "as Windows does";
    EXPECT_FALSE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{0}));

    SendMessageA(edit, EM_SETSEL, 0, -1);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{12}));
    SendMessageA(edit, EM_SETSEL, 5, 500);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{5}, DWORD{12}));
    SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("!"));
    EXPECT_EQ(Text(edit), "from !");

    SendMessageA(edit, EM_LIMITTEXT, 8, 0);
    Press(VK_END);
    Type("abcdef");
    EXPECT_EQ(Text(edit), "from !ab");

    SendMessageA(edit, EM_SETREADONLY, TRUE, 0);
    Type("x");
    Press(VK_BACK);
    EXPECT_EQ(Text(edit), "from !ab");
}

}  // namespace
}  // namespace controls_test
