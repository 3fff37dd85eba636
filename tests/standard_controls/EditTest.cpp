/*
 * Drives a real edit control with keys, mouse, clipboard and messages, then checks its text,
 * selection, notices and pixels. Offsets in the text are bytes of UTF-8, so a two-byte character
 * moves the caret by two. Points are relative to the control's outer corner: its sunken border is
 * at 0 and its text starts at 4. Keyboard input goes to the parent window and reaches the edit
 * through the focus, which a test must therefore set before typing.
 */
#include "ControlTestWindow.h"

#include <algorithm>

namespace controls_test {
namespace {

class EditTest : public ControlTest {
protected:
    // Leaves the edit focused, so EN_SETFOCUS is already among the notices when a test begins to
    // type.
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
    // One byte for h, two for the accented letter and three for "llo" put the caret at 6.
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
    // Home and two steps right put the caret after "ab", just before the two-byte character.
    Press(VK_HOME);
    Press(VK_RIGHT);
    Press(VK_RIGHT);
    Press(VK_DELETE);  // the two-byte character goes as one
    EXPECT_EQ(Text(edit), "ab cd");
    Press(VK_BACK);
    EXPECT_EQ(Text(edit), "a cd");
    Press(VK_END);
    // Control with Backspace removes the word "cd" but leaves the blank before it.
    Press(VK_BACK, display::ModControl);
    EXPECT_EQ(Text(edit), "a ");
}

TEST_F(EditTest, ShiftHomeSelectsToTheStartAndTypingReplacesIt) {
    HWND edit = MakeEdit();
    Type("hello world");
    Press(VK_LEFT, display::ModControl);  // before "world"
    Press(VK_HOME, display::ModShift);
    // The selection covers "hello " with its blank, six bytes, which is why "big " is typed with
    // one.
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

    // End drops the selection made by Control+A; otherwise the paste would replace the text
    // instead of extending it.
    Press(VK_END);
    SetClipboardText(" and\nnot this");
    Press('V', display::ModControl);
    // Only " and" is pasted: the line break and what follows it are dropped.
    EXPECT_EQ(Text(edit), "copy me and");

    Press(VK_HOME, display::ModShift);
    Press(VK_DELETE, display::ModShift);  // cut
    EXPECT_EQ(Text(edit), "");
    ASSERT_TRUE(GetClipboardText(buffer, sizeof buffer, &needed));
    EXPECT_STREQ(buffer, "copy me and");
}

TEST_F(EditTest, ClickPlacesTheCaretAtTheNearestBoundary) {
    HWND edit = MakeEdit();
    // Eight narrow letters end well inside the field, so the sweep below can pass all of them in
    // 60 pixels.
    Type("iiiiiiii");
    Click(edit, 1, 11);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{0}));
    Click(edit, 115, 11);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{8}, DWORD{8})) << "past the end of the text";
    // Sweeping the pointer across the text reaches every boundary in order.
    std::vector<DWORD> seen;
    // Sent straight to the edit so that neighbouring clicks are not a double-click.
    for (int x = 0; x < 60; ++x) {
        SendMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(x), 11));
        SendMessageA(edit, WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(x), 11));
        const DWORD caret = Selection(edit).first;
        if (!seen.empty()) {
            ASSERT_GE(caret, seen.back()) << "at x " << x;
        }
        // Only changes are kept, so many clicks between the same two boundaries leave one entry.
        if (seen.empty() || seen.back() != caret) seen.push_back(caret);
    }
    EXPECT_EQ(seen, (std::vector<DWORD>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(EditTest, InRightToLeftTextClicksFindTheCharactersWhereTheyAreDrawn) {
    HWND edit = MakeEdit();
    Type("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");  // "shalom" in Hebrew: four letters, eight bytes
    // The word reads from its right end: a click just inside that end is
    // before its first letter, one just inside its left end after its last.
    SIZE extent{};
    // The width has to be measured in the edit's own font, or the click positions below would miss
    // the ends of the word. The old font is selected again before the context is released.
    HDC dc = GetDC(edit);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0)));
    GetTextExtentPoint32A(dc, Text(edit).c_str(), -1, &extent);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    const int textLeft = 4;  // the sunken border and the margin
    // The last pixel column of the text is the right end, where the first letter stands, so the
    // caret lands at byte 0.
    Click(edit, textLeft + extent.cx - 1, 11);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{0}));
    Pump();
    // Sent straight to the edit, because a second Click so soon could count as a double-click.
    SendMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(textLeft + 1, 11));
    SendMessageA(edit, WM_LBUTTONUP, 0, MAKELPARAM(textLeft + 1, 11));
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{8}, DWORD{8}));
}

TEST_F(EditTest, LongTextScrollsSoTheCaretStaysVisible) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL, 80);
    const std::string text = "abcdefghijklmnopqrstuvwxyz0123456789";
    Type(text);
    EXPECT_EQ(Text(edit), text);
    // The end of the text is in view: a click at the right edge lands near it.
    Click(edit, 74, 11);
    // The text has 36 characters, so the click must land at 33 or later. Without scrolling it
    // would hit one of the early letters.
    EXPECT_GE(Selection(edit).first, text.size() - 3);
    Press(VK_HOME);
    Click(edit, 4, 11);
    EXPECT_LE(Selection(edit).first, 1u) << "Home scrolled back to the start";
}

TEST_F(EditTest, WithoutAutoScrollTypingStopsAtTheRightEdge) {
    // A style of 0 leaves out ES_AUTOHSCROLL, so the width of the field limits the text.
    HWND edit = MakeEdit(0, 60);
    Type("abcdefghijklmnopqrstuvwxyz");
    const std::string kept = Text(edit);
    EXPECT_LT(kept.size(), 26u);
    EXPECT_GT(kept.size(), 3u);
    const std::vector<WORD> commands = Commands();
    // EN_MAXTEXT is how the parent learns that a key was turned away.
    EXPECT_NE(std::find(commands.begin(), commands.end(), EN_MAXTEXT), commands.end());

    // A paste keeps the longest start that fits. (Typed keys are judged one
    // by one, so a narrow letter may still squeeze in after a wide one failed.)
    SetWindowTextA(edit, "");
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
    SetClipboardText(alphabet.c_str());
    Press('V', display::ModControl);
    const std::string pasted = Text(edit);
    EXPECT_GT(pasted.size(), 3u);
    EXPECT_EQ(alphabet.substr(0, pasted.size()), pasted);
    // Typed text may hold a later narrow letter after the first one refused, so only its start is
    // compared with the paste.
    EXPECT_EQ(kept.substr(0, pasted.size()), pasted);
}

TEST_F(EditTest, ProgramCallsSetTextSelectionAndLimit) {
    HWND edit = MakeEdit();
    // Drops the EN_SETFOCUS from MakeEdit, so the list below holds only what SetWindowTextA
    // caused.
    ClearNotices();
    SetWindowTextA(edit, "from program");
    EXPECT_EQ(Commands(), (std::vector<WORD>{EN_CHANGE})) << "as Windows does";
    EXPECT_FALSE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{0}));

    // From 0 to -1 selects everything, here 12 bytes.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{12}));
    // An end beyond the text is cut back to its length, so 500 becomes 12 and the next call
    // replaces "program".
    SendMessageA(edit, EM_SETSEL, 5, 500);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{5}, DWORD{12}));
    SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("!"));
    EXPECT_EQ(Text(edit), "from !");

    // "from !" has 6 bytes, so a limit of 8 lets in only "ab" of the six letters typed.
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

namespace controls_test {
namespace {

TEST_F(EditTest, BackgroundShowsWhetherTheFieldTakesInput) {
    struct Case {
        const char* what;
        DWORD style;
        bool enabled;
        int colour;
    };
    for (const Case& c : {Case{"editable", 0, true, COLOR_WINDOW}, Case{"read-only", ES_READONLY, true, COLOR_BTNFACE},
                          Case{"disabled", 0, false, COLOR_BTNFACE}}) {
        HWND edit = Create(WC_EDIT, "", c.style, 10, 10, 100, 22, WS_EX_CLIENTEDGE);
        EnableWindow(edit, c.enabled);
        Pump();
        // The point is in the middle of an empty field, away from border and caret, so it shows
        // the bare background.
        EXPECT_EQ(Pixel(edit, 50, 11), Rgb(GetSysColor(c.colour))) << c.what;
        EXPECT_NE(Pixel(edit, 0, 0), Pixel(edit, 50, 11)) << c.what << ": the sunken border";
        // The next case puts its edit in the same place, so this one has to be gone.
        DestroyWindow(edit);
    }
}

TEST_F(EditTest, CaretBlinksOnlyWhileFocused) {
    // Made with Create rather than MakeEdit, which would give it the focus before the first check.
    HWND edit = Create(WC_EDIT, "", ES_AUTOHSCROLL, 10, 10, 100, 22, WS_EX_CLIENTEDGE);
    HWND other = Create(WC_BUTTON, "other", BS_PUSHBUTTON, 10, 50, 60, 22);
    // The caret is a vertical line at the text's start, 2 px border + 2 px margin in.
    const DWORD background = Rgb(GetSysColor(COLOR_WINDOW));
    auto caretShown = [&] { return Pixel(edit, 4, 11) != background; };
    EXPECT_FALSE(caretShown());
    Focus(edit);
    // Shown, hidden and shown again proves a full blink; a caret that merely appears would pass
    // the first wait alone.
    EXPECT_TRUE(win::testing::PumpUntil(caretShown, 2000));
    EXPECT_TRUE(win::testing::PumpUntil([&] { return !caretShown(); }, 2000)) << "it blinks";
    EXPECT_TRUE(win::testing::PumpUntil(caretShown, 2000));
    Focus(other);
    EXPECT_FALSE(caretShown());
    // Here the condition must stay false, so a passing test waits the full 700 ms.
    EXPECT_FALSE(win::testing::PumpUntil(caretShown, 700)) << "no caret without the focus";
}

}  // namespace
}  // namespace controls_test

namespace controls_test {
namespace {

TEST_F(EditTest, UndoTakesBackARunOfTypingAndUndoingAgainRedoes) {
    HWND edit = MakeEdit();
    Type("abc");
    // Moving the caret ends the first run of typing, so "xy" becomes a step of its own and the
    // undo below leaves "abc" alone.
    Press(VK_HOME);
    Type("xy");
    EXPECT_EQ(Text(edit), "xyabc");
    Press('Z', display::ModControl);
    EXPECT_EQ(Text(edit), "abc") << "the run typed at the start goes as one step";
    // There is one step of history: a second undo reverses the first instead of going back to
    // before "abc".
    Press('Z', display::ModControl);
    EXPECT_EQ(Text(edit), "xyabc");
    SetWindowTextA(edit, "fresh");
    EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0)) << "new text starts a new history";
}

TEST_F(EditTest, RightClickMenuCutsTheSelection) {
    HWND edit = MakeEdit();
    Type("hello");
    Press('A', display::ModControl);
    // Queued before the click because the menu may hold control until it is closed. The key goes
    // to whatever top-level window is active by then, and T picks the entry that cuts.
    RunSoon([] { win::testing::PressKey(win::testing::ActiveTopLevel(), 'T'); });
    const POINT pt = InParent(edit, 20, 11);
    // Button 3 is the right one.
    win::testing::MouseDown(m_parent, pt.x, pt.y, 3);
    win::testing::MouseUp(m_parent, pt.x, pt.y, 3);
    EXPECT_TRUE(win::testing::PumpUntil([&] { return Text(edit).empty(); }, 3000));
    char buffer[32] = {};
    int needed = 0;
    ASSERT_TRUE(GetClipboardText(buffer, sizeof buffer, &needed));
    EXPECT_STREQ(buffer, "hello");
}

}  // namespace
}  // namespace controls_test

namespace controls_test {
namespace {

TEST_F(EditTest, DoubleClickSelectsAWordAndDraggingPastTheEdgeKeepsSelecting) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL, 80);
    Type("one two three four five six seven");
    Press(VK_HOME);
    // At x 6 the pointer is on "one", so bytes 0 to 3 are selected, without the blank after the
    // word.
    SendMessageA(edit, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(6, 11));
    SendMessageA(edit, WM_LBUTTONUP, 0, MAKELPARAM(6, 11));
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{3}));

    const POINT start = InParent(edit, 5, 11);
    const POINT beyond = InParent(edit, 120, 11);
    win::testing::MouseDown(m_parent, start.x, start.y);
    // The field is 80 pixels wide, so 120 is outside it. The pointer moves only once: the
    // selection must go on growing by itself until it reaches byte 33, the end of the text.
    win::testing::MouseMove(m_parent, beyond.x, beyond.y);
    // Held beyond the right edge, the selection grows to the end of the text.
    EXPECT_TRUE(win::testing::PumpUntil([&] { return Selection(edit).second == 33; }, 5000));
    win::testing::MouseUp(m_parent, beyond.x, beyond.y);
    Pump();
    EXPECT_EQ(Selection(edit).first, 0u);
    // A capture left behind would keep sending the mouse to this edit.
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
}  // namespace controls_test

namespace controls_test {
namespace {

using EditPicture = std::vector<std::vector<DWORD>>;

// Where two pictures of an edit differ: how many pixels in each row, and
// in how many columns.
struct Differences {
    // Pixels that differ, one count per row of the picture.
    std::vector<int> inRow;
    // Each column appears once, however many of its pixels differ: a blinked caret is one column
    // but adds one to several rows.
    std::vector<int> columns;
};

// Both pictures must have the same size, since the second is read at the first one's positions.
Differences Compare(const EditPicture& a, const EditPicture& b) {
    Differences d;
    d.inRow.assign(a.size(), 0);
    for (std::size_t y = 0; y < a.size(); ++y)
        for (std::size_t x = 0; x < a[y].size(); ++x)
            if (a[y][x] != b[y][x]) {
                ++d.inRow[y];
                if (std::find(d.columns.begin(), d.columns.end(), int(x)) == d.columns.end())
                    d.columns.push_back(int(x));
            }
    return d;
}

class EditCompositionTest : public EditTest {
protected:
    // The 22 rows and 120 columns match the default size of MakeEdit. Pumping first lets pending
    // painting finish.
    EditPicture Shot(HWND edit) {
        Pump();
        EditPicture rows(22);
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 120; ++x) rows[std::size_t(y)].push_back(Pixel(edit, x, y));
        return rows;
    }
};

TEST_F(EditCompositionTest, TheComposedWordShowsAtTheCaretUnderlinedAndItsCommitInsertsIt) {
    HWND edit = MakeEdit();
    Type("abcd");
    // Two steps left put the caret between "ab" and "cd", so the composed word has text on both
    // sides.
    Press(VK_LEFT);
    Press(VK_LEFT);
    ClearNotices();
    win::testing::Compose(m_parent, "mn", 2);
    const EditPicture composing = Shot(edit);
    // Until it is committed, the word is no text of the edit's.
    EXPECT_EQ(Text(edit), "abcd");
    EXPECT_TRUE(Commands().empty());

    // An empty composition ends the running one. The committed word then arrives as ordinary
    // typing and moves the caret from 2 to 4.
    win::testing::Compose(m_parent, "", 0);
    Type("mn");
    EXPECT_EQ(Text(edit), "abmncd");
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{4}, DWORD{4}));

    // The composed word was drawn where the committed one is: the pictures
    // differ only by the line under the word and the caret's column (which
    // may have blinked between them).
    const Differences d = Compare(composing, Shot(edit));
    // The underline's row is not fixed but found as the row with the most differing pixels.
    const auto underline = std::max_element(d.inRow.begin(), d.inRow.end()) - d.inRow.begin();
    EXPECT_GE(d.inRow[underline], 8) << "the line under the composed word";
    for (int y = 0; y < 22; ++y) {
        if (y == underline) continue;
        // One pixel is allowed for the caret, which is a single column wide. Letters drawn
        // elsewhere would change more.
        EXPECT_LE(d.inRow[y], 1) << "row " << y;
    }
}

TEST_F(EditCompositionTest, LosingTheFocusEndsTheCompositionAndAReadOnlyEditShowsNone) {
    HWND edit = MakeEdit();
    Type("ab");
    HWND other = Create(WC_BUTTON, "other", BS_PUSHBUTTON, 10, 50, 60, 22);
    Focus(other);
    // Taken without the focus, so no caret can blink in it and the later comparison can demand
    // equal pictures.
    const EditPicture unfocused = Shot(edit);
    Focus(edit);
    win::testing::Compose(m_parent, "mn", 2);
    // The caret alone accounts for one column; more than four need the word itself.
    EXPECT_GT(Compare(Shot(edit), unfocused).columns.size(), 4u) << "the composed word shows";
    Focus(other);
    EXPECT_EQ(Shot(edit), unfocused) << "the word went with the focus";

    // The edit can still take the focus and show a caret when read-only, so the picture to compare
    // with is taken after focusing it.
    SendMessageA(edit, EM_SETREADONLY, TRUE, 0);
    Focus(edit);
    const EditPicture readOnly = Shot(edit);
    win::testing::Compose(m_parent, "mn", 2);
    EXPECT_LE(Compare(Shot(edit), readOnly).columns.size(), 1u) << "at most the caret blinked";
    EXPECT_EQ(Text(edit), "ab");
}

}  // namespace
}  // namespace controls_test
