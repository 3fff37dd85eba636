// MessageBoxA: a real modal dialog with the caption, the wrapped text, the
// icon and the buttons, answered by keys and clicks.
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "platform/win/MessageBoxTesting.h"

namespace dialog_tests {
namespace {

class MessageBoxTest : public DialogTest {};

constexpr int kTextId = 0xFFFF;

// Text beyond 511 bytes is cut off.
std::string TextOf(HWND hwnd) {
    char buffer[512] = {};
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}

// Goes through the direct children and returns the first button whose text equals the label
// exactly, or null. The class is compared too, since a static control could carry the same text.
HWND FindButton(HWND box, const char* label) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char cls[32] = {};
        GetClassNameA(child, cls, sizeof cls);
        if (std::string(cls) == WC_BUTTON && TextOf(child) == label) return child;
    }
    return nullptr;
}

TEST_F(MessageBoxTest, ShowsCaptionTextAndIconAndTellsTheObserver) {
    Watchdog watchdog;
    HWND owner = MakeOwner();
    win::testing::MessageBoxInfo seen;
    bool hadIcon = false;
    bool hadOk = false;
    // The observer runs while MessageBoxA has yet to return. What must happen in the open box is
    // therefore left to RunSoon, which runs it from the box's own loop, and the handle is copied
    // because info belongs to the observer's call.
    win::testing::SetMessageBoxObserver([&](const win::testing::MessageBoxInfo& info) {
        seen = info;
        hadIcon = SendDlgItemMessageA(info.box, 20, STM_GETICON, 0, 0) != 0;
        hadOk = FindButton(info.box, "OK") != nullptr;
        RunSoon([box = info.box] {
            EXPECT_TRUE(IsWindowVisible(box));
            EXPECT_EQ(TextOf(box), "Conversion");
            // Without SS_NOPREFIX a static control takes & as the mark of a mnemonic and does not
            // draw it. The window text would still hold it, so the style is checked as well.
            EXPECT_EQ(TextOf(GetDlgItem(box, kTextId)), "Could not open the file & go on.");
            EXPECT_EQ(
                GetDlgItem(box, kTextId) ? (GetWindowLongPtrA(GetDlgItem(box, kTextId), GWL_STYLE) & SS_NOPREFIX) : 0,
                static_cast<LONG_PTR>(SS_NOPREFIX));
            win::testing::PressKey(box, VK_RETURN);
        });
    });
    // The counter keeps running across boxes, so only the increase tells something.
    int bells = win::testing::BellCount();
    EXPECT_EQ(MessageBoxA(owner, "Could not open the file & go on.", "Conversion", MB_OK | MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(seen.caption, "Conversion");
    EXPECT_EQ(seen.text, "Could not open the file & go on.");
    EXPECT_EQ(seen.type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(seen.owner, owner);
    EXPECT_TRUE(hadIcon);
    EXPECT_TRUE(hadOk);
    EXPECT_GE(win::testing::BellCount(), bells + 1);
    // By the time the call returns the box must be gone and the owner, disabled while a modal box
    // is open, must take input again.
    EXPECT_FALSE(IsWindow(seen.box));
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(MessageBoxTest, EveryWayOfAnsweringGivesTheRightButton) {
    enum class Answer { Enter, Escape, ClickOk, Close };
    struct Case {
        const char* what;
        UINT type;
        Answer answer;
        int result;
    };
    // A lone OK is also the answer to Escape and the close box. Where there is a Cancel button,
    // both give IDCANCEL instead. Enter takes the default button, which is the first one here, so
    // Yes/No gives IDYES.
    const Case cases[] = {
        {"Enter on OK", MB_OK, Answer::Enter, IDOK},
        {"Escape on a lone OK", MB_OK, Answer::Escape, IDOK},
        {"a click on OK", MB_OK | MB_ICONHAND, Answer::ClickOk, IDOK},
        {"the close box of a lone OK", MB_OK, Answer::Close, IDOK},
        {"Escape with Cancel", MB_OKCANCEL, Answer::Escape, IDCANCEL},
        {"the close box with Cancel", MB_OKCANCEL | MB_ICONQUESTION, Answer::Close, IDCANCEL},
        {"Enter on Yes/No", MB_YESNO, Answer::Enter, IDYES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Watchdog watchdog;
        win::testing::SetMessageBoxObserver([&](const win::testing::MessageBoxInfo& info) {
            // Both values are copied, because the step runs after the observer has returned.
            RunSoon([box = info.box, answer = c.answer] {
                switch (answer) {
                case Answer::Enter:
                    win::testing::PressKey(box, VK_RETURN);
                    break;
                case Answer::Escape:
                    win::testing::PressKey(box, VK_ESCAPE);
                    break;
                case Answer::ClickOk:
                    win::testing::ClickCenter(FindButton(box, "OK"));
                    break;
                case Answer::Close:
                    win::testing::RequestClose(box);
                    break;
                }
            });
        });
        EXPECT_EQ(MessageBoxA(nullptr, "Text", "Caption", c.type), c.result);
    }
}

TEST_F(MessageBoxTest, LongTextWrapsWithinTwoThirdsOfTheScreenAndKeepsLineBreaks) {
    Watchdog watchdog;
    RECT longText{}, twoLines{}, oneLine{};
    // One observer measures all three boxes. Each call below first points target at the rectangle
    // to fill, so it must be set before the box opens.
    RECT* target = nullptr;
    win::testing::SetMessageBoxObserver([&](const win::testing::MessageBoxInfo& info) {
        // A client rectangle starts at 0, 0, so right and bottom are the width and height of the
        // text control.
        GetClientRect(GetDlgItem(info.box, kTextId), target);
        EndDialog(info.box, IDOK);
    });
    std::string words;
    // 660 characters with a space after each word, so the text can wrap between words.
    for (int i = 0; i < 60; ++i) words += "conversion ";
    target = &longText;
    MessageBoxA(nullptr, words.c_str(), "Long", MB_OK);
    target = &oneLine;
    MessageBoxA(nullptr, "First line", "Short", MB_OK);
    target = &twoLines;
    MessageBoxA(nullptr, "First line\nSecond line", "Short", MB_OK);

    // On a screen 1024 pixels wide, for example, the text may take up to 682.
    EXPECT_LE(longText.right, GetSystemMetrics(SM_CXSCREEN) * 2 / 3);
    EXPECT_GE(longText.bottom, 3 * oneLine.bottom) << "the long text wraps onto several lines";
    // The one-line box gives the height of a line, so the test does not depend on the font.
    // Exactly twice that height shows that the line break was kept and nothing else wrapped.
    EXPECT_EQ(twoLines.bottom, 2 * oneLine.bottom);
}

TEST_F(MessageBoxTest, TheProgramsSinkHearsOfEachBoxBeforeATestsObserverAndCanAnswerIt) {
    // A conversion from the command line answers its boxes through the sink
    // while the driver (or a test) watches the same boxes.
    Watchdog watchdog;
    std::vector<std::string> heard;
    win::SetMessageBoxSink([&](const win::MessageBoxReport& box) {
        heard.push_back("sink " + box.caption + ": " + box.text);
        // Posted, not sent: the box handles the command in its own loop, after the observer has
        // been told of it too. Sending it would answer the box at once.
        PostMessageA(box.box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    win::testing::SetMessageBoxObserver([&](const win::testing::MessageBoxInfo& box) {
        heard.push_back("observer " + box.caption);
        // Only the second box is answered here. The first has to be closed by the sink's command
        // alone.
        if (box.text == "After") RunSoon([b = box.box] { win::testing::PressKey(b, VK_RETURN); });
    });
    EXPECT_EQ(MessageBoxA(nullptr, "Cannot open the file.", "Error", MB_OKCANCEL), IDOK);
    // With the sink removed the second box reaches the observer only, which is why the list below
    // holds three entries and not four.
    win::SetMessageBoxSink(nullptr);
    EXPECT_EQ(MessageBoxA(nullptr, "After", "Note", MB_OK), IDOK);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"sink Error: Cannot open the file.", "observer Error", "observer Note"}));
}

}  // namespace
}  // namespace dialog_tests
