// The link label in a small dialog of its own: its colours and underline as
// pixels, its fit to the caption, and what a click opens, with the shell and
// the launcher observed instead of starting anything.
#include <gtest/gtest.h>

#include <glib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/LinkLabel.h"
#include "platform/system/ProcessLaunch.h"
#include "platform/system/Registry.h"
#include "platform/system/Shell.h"
#include "platform/win/Controls.h"
#include "platform/win/Resources.h"
#include "platform/win/Testing.h"
#include "platform/win/ToolTipTesting.h"
#include "support/DialogSession.h"
#include "support/base/ScopedEnv.h"
#include "support/base/ScratchFolder.h"
#include "platform/system/Testing.h"

namespace {

using sys::testing::LaunchRecord;

// SetUp registers the template under this id and the LinkDialog constructor asks for it by the
// same id, so the two must agree.
constexpr int kTemplateId = 9302;
constexpr int kLink = 10, kCentre = 11, kRight = 12, kCentreImage = 13, kEmpty = 14;
// Four labels show this text and none of them gets a target at creation, so it is also the target
// their first click is expected to open. CaptionWidth measures it too, so that helper holds only
// for labels that still show it.
constexpr const char* kCaption = "https://example.com/";
constexpr const char* kPresetTarget = "https://www.example.com/preset";

// Template rectangles, in dialog units, of the labels that fit to text.
constexpr RECT kLinkRect{10, 10, 110, 30};
constexpr RECT kCentreRect{10, 35, 110, 47};
constexpr RECT kRightRect{10, 50, 110, 62};
// A line of text is about 8 vertical dialog units high, so 30 units leave room above and below it.
// That makes a label centred vertically land elsewhere than one kept at the top.
constexpr RECT kCentreImageRect{120, 10, 180, 40};

// The rectangles hold edges but a template item wants position and size: kCentreRect {10, 35, 110,
// 47} becomes x 10, y 35, width 100, height 12. The casts are needed because LONG does not narrow
// to short inside braces.
DialogItemTemplate Item(int id, const char* text, DWORD style, const RECT& r) {
    return {id,
            WC_STATIC,
            text,
            style | WS_GROUP,
            0,
            static_cast<short>(r.left),
            static_cast<short>(r.top),
            static_cast<short>(r.right - r.left),
            static_cast<short>(r.bottom - r.top)};
}

// The template is built on the first call and then lives until the process ends, so the address
// that every SetUp registers stays valid from test to test.
const DialogTemplate& LinkTemplate() {
    static const DialogTemplate tmpl = [] {
        DialogTemplate t;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
        t.cx = 200;
        t.cy = 100;
        t.caption = "links";
        t.items = {
            Item(kLink, kCaption, SS_LEFT, kLinkRect),
            Item(kCentre, kCaption, SS_CENTER, kCentreRect),
            Item(kRight, kCaption, SS_RIGHT, kRightRect),
            Item(kCentreImage, kCaption, SS_LEFT | SS_CENTERIMAGE, kCentreImageRect),
            Item(kEmpty, "", SS_LEFT, RECT{120, 60, 180, 70}),
        };
        return t;
    }();
    return tmpl;
}

class LinkDialog : public CDialog {
public:
    // The target is set while the label has no window yet. Its text in the template is empty, and
    // the cursor test expects the window to show this target once the dialog is up.
    LinkDialog() : CDialog(kTemplateId) { empty.SetTarget(kPresetTarget); }
    LinkLabel link, centre, right, centreImage, empty;

protected:
    // Ties each member to the window created from the template item with the same id. Until this
    // has run, the labels have no window handle to measure, click or capture.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, kLink, link);
        DDX_Control(pDX, kCentre, centre);
        DDX_Control(pDX, kRight, right);
        DDX_Control(pDX, kCentreImage, centreImage);
        DDX_Control(pDX, kEmpty, empty);
    }
};

// A COLORREF keeps red in its lowest byte while the framebuffer has it in the third, so the bytes
// are swapped: RGB(85, 26, 139) is 0x8B1A55 as a COLORREF and 0x551A8B here.
DWORD Pixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

const DWORD kLinkColour = Pixel(RGB(0, 0, 238));
const DWORD kVisitedColour = Pixel(RGB(85, 26, 139));
const DWORD kHoverColour = Pixel(RGB(255, 0, 0));

RECT RectInParent(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    // A null source window means screen coordinates, and the count of 2 makes the call convert the
    // RECT as its two corner points. The result is in the parent's client pixels, the system that
    // Framebuffer indexing and the mouse helpers use.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// What a label shows: which of the three link colours its fully covered
// pixels have, and the longest horizontal run of ink (an underline spans
// the whole caption, letters do not).
struct Look {
    // The flags are independent, since a label caught with two colours sets both. Tests therefore
    // check that the other colours are absent as well as that the expected one is present.
    bool link = false, visited = false, hover = false;
    int longestRun = 0;
};

// Pending paints are pumped through before the framebuffer is fetched, so a look taken right after
// a mouse move or a mode change shows its result. Calling this in a polling loop also keeps
// messages flowing.
Look LookOf(HWND dlg, HWND label) {
    win::testing::PumpIdle();
    int w = 0, h = 0, stride = 0;
    const DWORD* frame = win::testing::Framebuffer(dlg, &w, &h, &stride);
    const DWORD face = Pixel(GetSysColor(COLOR_BTNFACE));
    RECT area = RectInParent(label);
    area.bottom += 3;  // an underline may sit just below a tight label
    Look look;
    for (int y = area.top; y < area.bottom && y < h; ++y) {
        // The run starts afresh on every row, so ink at the end of one row never joins ink at the
        // start of the next.
        int run = 0;
        for (int x = area.left; x < area.right && x < w; ++x) {
            // Rows are stride pixels apart, which need not equal the width. The mask drops the top
            // byte, which the expected colours leave at zero.
            const DWORD p = frame[y * stride + x] & 0xFFFFFF;
            look.link |= p == kLinkColour;
            look.visited |= p == kVisitedColour;
            look.hover |= p == kHoverColour;
            // Anything that is not the dialog's face colour counts as ink, including blended edge
            // pixels that match none of the three link colours.
            run = p != face ? run + 1 : 0;
            look.longestRun = std::max(look.longestRun, run);
        }
    }
    return look;
}

int CaptionWidth(LinkLabel& label) {
    CClientDC dc(&label);
    // A new device context starts with a default font, so the label's own has to be selected for
    // the width to match what is drawn. The old font goes back before the context is destroyed.
    CFont* old = dc.SelectObject(label.GetFont());
    const int width = dc.GetTextExtent(kCaption, static_cast<int>(std::strlen(kCaption))).cx;
    dc.SelectObject(old);
    return width;
}

// Nine tenths of the caption is enough, so a line slightly shorter than the measured text still
// counts: for a width of 101 the limit is 101 * 9 / 10 = 90 pixels in integer arithmetic.
bool Underlined(HWND dlg, LinkLabel& label) { return LookOf(dlg, label).longestRun >= CaptionWidth(label) * 9 / 10; }

// Worked out again on every call from the label's current rectangle, because a label is resized to
// fit its caption and the template's rectangle no longer tells where it is.
POINT CentreInDialog(HWND control) {
    const RECT r = RectInParent(control);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Every test drives the dialog through Run and reads what happened from two lists that grow during
// the test: session.boxes for message boxes and launched for launches. Neither is emptied between
// steps, so a test either clears launched or counts from a size it noted earlier.
class LinkLabelTest : public ::testing::Test {
protected:
    void SetUp() override { win::resources::RegisterDialog(kTemplateId, &LinkTemplate()); }
    void TearDown() override {
        sys::testing::SetLaunchObserver(nullptr);
        // Tests swap in their own classes root with SetClassesRoot and do not put the former one
        // back themselves.
        sys::testing::RestoreClassesRoot();
    }

    // The dialog is modal, so act runs from inside session.Run while the dialog is open, and
    // Escape then closes it to let session.Run return. A failed ASSERT within act leaves just act,
    // so Escape is still pressed and the dialog does not hang.
    void Run(const std::function<void(LinkDialog&, HWND)>& act) {
        LinkDialog dlg;
        session.Run(dlg, [&](CDialog& d) {
            act(dlg, d.GetSafeHwnd());
            win::testing::PressKey(d.GetSafeHwnd(), VK_ESCAPE);
        });
        EXPECT_FALSE(session.timedOut);
    }

    // Every launch is recorded; the shell answers `shellCode` and a started
    // program `execCode`.
    void Answer(int shellCode, int execCode) {
        // The lambda keeps a pointer to the fixture and copies of both codes. A later call changes
        // the answers for the launches that follow, which lets one test open a link first and then
        // make the next open fail. As with ShellExecute, codes above 32 mean success.
        sys::testing::SetLaunchAnswer([this, shellCode, execCode](const LaunchRecord& r) {
            launched.push_back(r);
            return r.kind == LaunchRecord::Kind::Open ? shellCode : execCode;
        });
    }

    // boxesAfter is the total number of boxes since the session began, not the number this click
    // adds. With a total already reached, such as 0, the wait ends at once and PumpIdle alone lets
    // the click be handled; callers that expect a new box pass the old count plus one.
    void Click(HWND dlg, HWND label, std::size_t boxesAfter) {
        const POINT p = CentreInDialog(label);
        win::testing::MouseDown(dlg, p.x, p.y);
        win::testing::MouseUp(dlg, p.x, p.y);
        win::testing::PumpUntil([&] { return session.boxes.size() >= boxesAfter; }, 5000);
        win::testing::PumpIdle();
    }

    // The pointer leaves the label and the hover timer has seen it outside.
    static void LeaveAndWaitForTheTimer(HWND dlg, LinkLabel& label) {
        // This point lies outside the labels, whose rectangles begin at 10 dialog units from the
        // left and the top.
        win::testing::MouseMove(dlg, 2, 2);
        // The loss of the hover colour is the sign that the timer has fired. If that takes more
        // than 5 seconds the wait just ends, and the caller's next check has to notice.
        win::testing::PumpUntil([&] { return !LookOf(dlg, label).hover; }, 5000);
    }

    DialogSession session;
    std::vector<LaunchRecord> launched;
};

}  // namespace

TEST_F(LinkLabelTest, TheCaptionIsLinkColouredThenHoverColouredThenVisitedAfterASuccessfulOpen) {
    // Both codes are above 32, so the open succeeds. The shell answers first, and a success there
    // leaves nothing for a browser command to do, hence the single launch expected below.
    Answer(42, 33);
    Run([&](LinkDialog& dlg, HWND h) {
        Look look = LookOf(h, dlg.link);
        EXPECT_TRUE(look.link && !look.hover && !look.visited) << "before: the link colour only";

        const POINT p = CentreInDialog(dlg.link);
        win::testing::MouseMove(h, p.x, p.y);
        look = LookOf(h, dlg.link);
        EXPECT_TRUE(look.hover && !look.link) << "under the pointer: the hover colour";

        // The pointer stays on the label after the click, so the next look also shows that the
        // visited colour wins over the hover colour.
        Click(h, dlg.link, 0);
        look = LookOf(h, dlg.link);
        EXPECT_TRUE(look.visited && !look.hover && !look.link) << "after the open: the visited colour";
        // This has to be an ASSERT, because the lines after it index the first record.
        ASSERT_EQ(1u, launched.size());
        EXPECT_EQ(LaunchRecord::Kind::Open, launched[0].kind);
        EXPECT_EQ(kCaption, launched[0].target) << "a label whose target was never set opens its caption";
    });
    EXPECT_TRUE(session.boxes.empty());
}

// Each case first makes the link visited by a successful open, then repeats the click with a
// failing answer and compares the box, the bell, the colour and the number of launches with what
// was noted in between. A failed ASSERT leaves the whole lambda, so the remaining cases are not
// run.
TEST_F(LinkLabelTest, EveryFailedOpenBeepsShowsItsExplanationAndTakesBackTheVisitedLook) {
    const std::string head = "Unable to open hyperlink:\n\n";
    const struct {
        // One table of explanations serves both codes: 0 from the shell and 0 from the browser's
        // command give the same text.
        int shellCode;
        bool browser;  // a browser is registered, and the launcher answers execCode
        int execCode;
        std::string explanation;
    } cases[] = {
        {0, false, 0, "The operating system is out\nof memory or resources."},
        {SE_ERR_FNF, false, 0, "The specified file was not found."},
        {SE_ERR_PNF, false, 0, "The specified path was not found."},
        {SE_ERR_ACCESSDENIED, false, 0, "The operating system denied\naccess to the specified file."},
        {SE_ERR_OOM, false, 0, "There was not enough memory to complete the operation."},
        {SE_ERR_SHARE, false, 0, "A sharing violation occurred. "},
        {SE_ERR_ASSOCINCOMPLETE, false, 0, "The filename association is\nincomplete or invalid."},
        {28, false, 0, "The DDE transaction could not\nbe completed because the request timed out."},
        {29, false, 0, "The DDE transaction failed."},
        {30, false, 0,
         "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
        {SE_ERR_NOASSOC, false, 0, "There is no application associated\nwith the given filename extension."},
        {32, false, 0, "The specified dynamic-link library was not found."},
        {4, false, 0, "Unknown Error (4) occurred."},
        // The desktop has a handler that could not be started: nothing is
        // started by hand instead, the browser's command is not tried.
        {SE_ERR_ASSOCINCOMPLETE, true, 33, "The filename association is\nincomplete or invalid."},
        {0, true, 33, "The operating system is out\nof memory or resources."},
        // The desktop has nothing for it, the browser's command failed too:
        // its code is told.
        {SE_ERR_NOASSOC, true, 0, "The operating system is out\nof memory or resources."},
        {SE_ERR_NOASSOC, true, 2, "The specified file was not found."},
        {SE_ERR_NOASSOC, true, 3, "The specified path was not found."},
        {SE_ERR_NOASSOC, true, 11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
    };
    Run([&](LinkDialog& dlg, HWND h) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.explanation);
            if (c.browser) {
                // The browser is found in two steps: .htm names a class, and that class's open
                // command is the program to start. An empty root breaks the first step.
                sys::testing::SetClassesRoot(
                    {{".htm", "browser.desktop"}, {"browser.desktop\\shell\\open\\command", "browse %1"}});
            } else {
                sys::testing::SetClassesRoot({});
            }
            // Visited first, so that the failure has a look to take back.
            Answer(42, 33);
            // The current count is already reached, so this click does not wait for a box.
            Click(h, dlg.link, session.boxes.size());
            LeaveAndWaitForTheTimer(h, dlg.link);
            ASSERT_TRUE(LookOf(h, dlg.link).visited);

            // Both counts are taken after the successful click, so what they are compared with
            // comes from the failing one alone.
            const std::size_t boxes = session.boxes.size();
            const int bells = win::testing::BellCount();
            launched.clear();
            Answer(c.shellCode, c.execCode);
            Click(h, dlg.link, boxes + 1);
            // Without the new box, back() would be the box of an earlier case, or would read an
            // empty list in the first one.
            ASSERT_EQ(boxes + 1, session.boxes.size());
            EXPECT_EQ(head + c.explanation, session.boxes.back().text);
            EXPECT_TRUE(session.boxes.back().type & MB_ICONEXCLAMATION);
            EXPECT_GT(win::testing::BellCount(), bells);
            // The pointer is still on the label after the click, and the hover colour would hide
            // whether the link went back to unvisited.
            LeaveAndWaitForTheTimer(h, dlg.link);
            const Look look = LookOf(h, dlg.link);
            EXPECT_TRUE(look.link && !look.visited) << "a failure shows the link colour again";
            // Just one shell code leads on to the browser: SE_ERR_NOASSOC with a browser gives two
            // launches, while 0 with the same browser gives one and the shell's own explanation.
            const bool fallsBack = c.browser && c.shellCode == SE_ERR_NOASSOC;
            EXPECT_EQ(fallsBack ? 2u : 1u, launched.size())
                << "the shell, then the browser when there is one and the desktop has nothing";
        }
    });
}

// The command is split into arguments up to its placeholder, the rest is dropped and the target is
// added last. So browse --new %1 --tail yields browse, --new and the target, without --tail. A
// command with no placeholder, browse -a, gets the target at its end too.
TEST_F(LinkLabelTest, TheBrowsersCommandIsCutBeforeItsPlaceholderAndGetsTheTargetAsOneArgument) {
    // Spaces and quotes are in the target so that a second round of splitting or quoting would
    // show up as a different argument list.
    const std::string target = "https://example.com/a b \"c\"";
    const struct {
        std::string command;
        std::vector<std::string> argv;
    } cases[] = {
        {"\"/opt/My Browser/browse\" --new \"%1\" --tail", {"/opt/My Browser/browse", "--new", target}},
        {"browse --new %1 --tail", {"browse", "--new", target}},
        {"browse -a", {"browse", "-a", target}},
    };
    Run([&](LinkDialog& dlg, HWND) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.command);
            // The class is named with a capital B and its key is written with a small one, so the
            // command is found only if the lookup ignores case.
            sys::testing::SetClassesRoot(
                {{".htm", "Browser.desktop"}, {"browser.desktop\\shell\\open\\command", c.command}});
            launched.clear();
            Answer(SE_ERR_NOASSOC, 33);
            // OpenTarget is called directly, so the code it returns can be checked without a click
            // or a message box.
            EXPECT_GT(dlg.link.OpenTarget(target.c_str(), SW_SHOW), 32);
            // The first record is the shell's refusal and the second the started program, whose
            // arguments are compared below.
            ASSERT_EQ(2u, launched.size());
            EXPECT_EQ(LaunchRecord::Kind::Exec, launched[1].kind);
            EXPECT_EQ(c.argv, launched[1].argv);
        }

        // Without a web-page class, or without its command, the shell's code stands.
        for (const std::map<std::string, std::string>& root :
             {std::map<std::string, std::string>{}, std::map<std::string, std::string>{{".htm", "browser.desktop"}}}) {
            sys::testing::SetClassesRoot(root);
            launched.clear();
            Answer(SE_ERR_SHARE, 33);
            EXPECT_EQ(SE_ERR_SHARE, dlg.link.OpenTarget(target.c_str(), SW_SHOW));
            EXPECT_EQ(1u, launched.size()) << "nothing is started";
        }
    });
}

TEST_F(LinkLabelTest, ALabelFitsItsCaptionKeepingTheEdgeOrCentreItsStyleNames) {
    Run([&](LinkDialog& dlg, HWND h) {
        const int width = CaptionWidth(dlg.link);
        // The height is needed as well as the width, and CaptionWidth returns the width alone.
        CSize extent;
        {
            CClientDC dc(&dlg.link);
            CFont* old = dc.SelectObject(dlg.link.GetFont());
            extent = dc.GetTextExtent(kCaption, static_cast<int>(std::strlen(kCaption)));
            dc.SelectObject(old);
        }
        // The enumerators index the arrays left and top further down, so their order must match
        // the order of the values there.
        enum Across { Left, Centre, Right };
        enum Down { Top, Middle };
        const struct {
            LinkLabel* label;
            RECT units;
            Across across;
            Down down;
        } cases[] = {
            {&dlg.link, kLinkRect, Left, Top},
            {&dlg.centre, kCentreRect, Centre, Top},
            {&dlg.right, kRightRect, Right, Top},
            {&dlg.centreImage, kCentreImageRect, Left, Middle},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.label->GetDlgCtrlID());
            RECT before = c.units;
            // Template rectangles are in dialog units, which depend on the dialog's font. They
            // have to become pixels before they can be compared with the fitted label.
            MapDialogRect(h, &before);
            const RECT after = RectInParent(c.label->GetSafeHwnd());
            EXPECT_EQ(width, after.right - after.left);
            EXPECT_EQ(extent.cy, after.bottom - after.top);
            // The three places for a label that started from 20 to 220 and shrank to a width of
            // 120 are 20 for the left edge, 20 + (200 - 120) / 2 = 60 for the centre and 220 - 120
            // = 100 for the right edge.
            const int left[] = {before.left, before.left + (before.right - before.left - width) / 2,
                                before.right - width};
            // Vertically the label keeps its top or its middle: from 20 to 80 with text 16 high,
            // the middle case starts at 20 + (60 - 16) / 2 = 42.
            const int top[] = {before.top, before.top + (before.bottom - before.top - extent.cy) / 2};
            EXPECT_EQ(left[c.across], after.left);
            EXPECT_EQ(top[c.down], after.top);
        }
    });
}

TEST_F(LinkLabelTest, TheUnderlineFollowsItsModeAndOnHoverLastsUntilTheTimerFindsThePointerOutside) {
    const struct {
        int mode;
        bool before, over, after;
    } cases[] = {
        {LinkLabel::UnderlineOnHover, false, true, false},
        {LinkLabel::UnderlineAlways, true, true, true},
        {LinkLabel::UnderlineNever, false, false, false},
    };
    Run([&](LinkDialog& dlg, HWND h) {
        // The cases share one label and rely on each other's ending: the pointer is moved off the
        // label at the end of a case, so the next one starts without hover.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.mode);
            dlg.link.SetUnderlineMode(c.mode);
            EXPECT_EQ(c.before, Underlined(h, dlg.link));

            const POINT p = CentreInDialog(dlg.link);
            win::testing::MouseMove(h, p.x, p.y);
            EXPECT_EQ(c.over, Underlined(h, dlg.link));
            // Ticks that find the pointer still over the label change nothing.
            win::testing::MouseMove(h, p.x + 1, p.y);
            // The condition is never true, so this pumps messages for the full three timer periods
            // and gives the timer several chances to end the hover wrongly.
            win::testing::PumpUntil([] { return false; }, 3 * LinkLabel::kHoverPeriodMs);
            EXPECT_EQ(c.over, Underlined(h, dlg.link));

            // This waits for the hover colour to go, not the underline, so it also works for the
            // modes in which the underline never changes.
            LeaveAndWaitForTheTimer(h, dlg.link);
            EXPECT_EQ(c.after, Underlined(h, dlg.link));
        }
    });
}

TEST_F(LinkLabelTest, AnEmptyCaptionShowsTheTargetAndTheDesktopsHandIsTheCursor) {
    Run([&](LinkDialog& dlg, HWND) {
        CString text;
        dlg.empty.GetWindowText(text);
        EXPECT_STREQ(kPresetTarget, text);

        // The message is sent by hand with the label as the window under the pointer, so the real
        // pointer need not be there. A true result says the label set the cursor itself and
        // default handling is to leave it alone.
        EXPECT_TRUE(dlg.link.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(dlg.link.GetSafeHwnd()),
                                         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
        const char* theme = win::resources::SystemCursorThemeName(GetCursor());
        ASSERT_NE(nullptr, theme);
        EXPECT_STREQ("pointer", theme);
    });
}

TEST_F(LinkLabelTest, TheTooltipShowsTheTargetAndANewTargetReplacesIt) {
    Run([&](LinkDialog& dlg, HWND h) {
        // The tip is made to disappear first, otherwise the wait for a visible one would be met by
        // the tip from the previous call. When none appears in time the placeholder text is
        // returned, so the comparison fails with a readable value.
        const auto tipAfterResting = [&] {
            win::testing::MouseMove(h, 2, 2);
            win::testing::PumpUntil([] { return !win::testing::VisibleToolTip(); }, 5000);
            const POINT p = CentreInDialog(dlg.link);
            win::testing::MouseMove(h, p.x, p.y);
            win::testing::PumpUntil([] { return win::testing::VisibleToolTip().has_value(); }, 5000);
            return win::testing::VisibleToolTipText().value_or("(no tip)");
        };
        EXPECT_EQ(kCaption, tipAfterResting());
        dlg.link.SetTarget("https://example.com/other");
        EXPECT_EQ("https://example.com/other", tipAfterResting());
    });
}

namespace {

// A desktop of its own for a click that really opens: a scratch XDG data
// folder with one application, the default for web pages, started from a
// script that records its arguments and where its standard output goes; a
// PATH with nothing but a stand-in for a terminal emulator (GIO looks for
// xterm among others), which records how it was asked to run the program and
// runs it on a file of its own, as a terminal runs it on its own terminal.
class LinkLauncherTest : public LinkLabelTest {
protected:
    void SetUp() override {
        LinkLabelTest::SetUp();
        // The folder none stays empty and stands in for the system-wide XDG folders, which keeps
        // applications installed on the machine out of the lookup.
        for (const char* folder : {"data", "data/applications", "config", "none", "bin"})
            std::filesystem::create_directories(scratch / folder);
        // These have to be set before GLib first asks for its folders, since it keeps the answer
        // for the life of the process.
        for (const auto& [name, value] : {std::pair<const char*, std::string>{"XDG_DATA_HOME", scratch / "data"},
                                          {"XDG_CONFIG_HOME", scratch / "config"},
                                          {"XDG_DATA_DIRS", scratch / "none"},
                                          {"XDG_CONFIG_DIRS", scratch / "none"},
                                          {"PATH", scratch / "bin"}})
            environment.push_back(std::make_unique<ScopedEnv>(name, value));
        // GLib reads these folders once in a process; a process that has read
        // them already cannot show this desktop (ctest runs every test alone).
        if (scratch / "data" != g_get_user_data_dir() || scratch / "config" != g_get_user_config_dir())
            GTEST_SKIP() << "GLib read the XDG folders before this test; run it in a process of its own";

        // Its standard output is read before the record is written: inside
        // the redirection the shell's own would be the record.
        WriteScript("bin/fakeview", "out=$(readlink /proc/$$/fd/1)\n"
                                    "printf '%s\\n' \"$out\" \"$@\" > \"$0.tmp\"\n"
                                    "mv \"$0.tmp\" " +
                                        scratch / "handler.rec" + "\n");
        std::ofstream(scratch / "config/mimeapps.list") << "[Default Applications]\ntext/html=fakeview.desktop\n";
    }
    // The entry declares text/html and no URL scheme, so a web address reaches it only as the
    // handler for web pages. Terminal decides whether it needs a terminal emulator to run.
    void WriteHandler(bool terminal) {
        std::ofstream(scratch / "data/applications/fakeview.desktop")
            << "[Desktop Entry]\nType=Application\nName=Fake viewer\nExec=" << scratch / "bin/fakeview"
            << " %u\nMimeType=text/html;\nTerminal=" << (terminal ? "true" : "false") << "\n";
    }
    void WriteTerminal() {
        // The arguments are recorded before the final exec, which replaces the shell and never
        // returns. A leading -e is dropped so that the rest is the program and its arguments, and
        // its output goes to terminal.out, which is what the handler then records as its standard
        // output.
        WriteScript("bin/xterm", "printf '%s\\n' \"$@\" > \"$0.tmp\"\nmv \"$0.tmp\" " + scratch / "terminal.rec" +
                                     "\n[ \"$1\" = -e ] && shift\nexec \"$@\" > " + scratch / "terminal.out" +
                                     " 2>&1 < /dev/null\n");
    }
    void WriteScript(const std::string& name, const std::string& body) {
        const std::string path = scratch / name;
        // The test's PATH holds nothing but the scratch bin folder, so the script sets its own to
        // find mv and readlink. The temporary stream closes at the end of the statement, so the
        // file is complete before it becomes executable.
        std::ofstream(path) << "#!/bin/sh\nPATH=/usr/bin:/bin\n" << body;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }

    // The lines a script wrote, once it has; empty when it never did.
    std::vector<std::string> Record(const char* name, int timeoutMs) {
        const std::string path = scratch / name;
        // The handler is a separate process that may still be starting when the click returns, so
        // its file is awaited while messages are pumped. On a timeout the file cannot be opened
        // and the list stays empty.
        win::testing::PumpUntil([&] { return std::filesystem::exists(path); }, timeoutMs);
        std::vector<std::string> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    static std::string OurStandardOutput() {
        // Gives the same form as the script's readlink, so the two can be compared as text. A
        // failed read yields null, which becomes an empty string and which g_free accepts.
        gchar* link = g_file_read_link("/proc/self/fd/1", nullptr);
        std::string target = link != nullptr ? link : "";
        g_free(link);
        return target;
    }

    // Declared before the environment list and so destroyed after it: the folder outlives the
    // variables that point into it.
    ScratchFolder scratch{"tonecast-links"};
    std::vector<std::unique_ptr<ScopedEnv>> environment;
};

constexpr const char* kPage = "https://example.com/page?a=1";

// Matches whole lines, so an address with something added or cut off does not count.
bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

}  // namespace

TEST_F(LinkLauncherTest, AWebPageHandlerThatRunsInATerminalIsStartedInOneNeverOnOurStreams) {
    WriteHandler(true);
    WriteTerminal();
    Run([&](LinkDialog& dlg, HWND h) {
        dlg.link.SetTarget(kPage);
        // No box is expected, so the click does not wait for the launch; the Record calls below
        // do.
        Click(h, dlg.link, 0);
        const std::vector<std::string> terminal = Record("terminal.rec", 10000);
        const std::vector<std::string> handler = Record("handler.rec", 10000);
        EXPECT_FALSE(handler.empty()) << "the handler was started";
        // The first line the handler wrote is its standard output. The check for an empty record
        // keeps a handler that never started from being indexed.
        EXPECT_NE(OurStandardOutput(), handler.empty() ? "" : handler[0])
            << "the handler does not write to our standard output";
        EXPECT_TRUE(Contains(handler, kPage)) << "it got the page";
        EXPECT_TRUE(Contains(terminal, scratch / "bin/fakeview")) << "a terminal emulator ran it";
        LeaveAndWaitForTheTimer(h, dlg.link);
        EXPECT_TRUE(LookOf(h, dlg.link).visited) << "something opened: the link is visited";
        EXPECT_TRUE(session.boxes.empty());

        // Without a terminal emulator the handler cannot be shown: nothing is
        // started, the user is told, and the link is not visited.
        std::filesystem::remove(scratch / "bin/xterm");
        // The record of the first run would otherwise satisfy the later check at once and look
        // like a second start.
        std::filesystem::remove(scratch / "handler.rec");
        Click(h, dlg.link, 1);
        ASSERT_EQ(1u, session.boxes.size());
        EXPECT_EQ("Unable to open hyperlink:\n\nThe filename association is\nincomplete or invalid.",
                  session.boxes[0].text);
        LeaveAndWaitForTheTimer(h, dlg.link);
        EXPECT_FALSE(LookOf(h, dlg.link).visited);
        // That nothing starts can only be shown by waiting, so this takes the full second when the
        // test passes.
        EXPECT_TRUE(Record("handler.rec", 1000).empty()) << "the handler was never started";

        // An address the desktop has nothing for falls back to the browser's
        // command, which a handler that runs in a terminal does not have.
        dlg.link.SetTarget("mailto:someone@example.com");
        // The box from the previous click is still in the list, so the new one brings the total to
        // two.
        Click(h, dlg.link, 2);
        ASSERT_EQ(2u, session.boxes.size());
        EXPECT_EQ("Unable to open hyperlink:\n\nThere is no application associated\nwith the given filename extension.",
                  session.boxes[1].text);
        EXPECT_TRUE(Record("handler.rec", 1000).empty()) << "the handler was not started by hand";
    });
}

TEST_F(LinkLauncherTest, AWebAddressWithoutAHandlerOfItsOwnOpensInTheDesktopsWebPageHandler) {
    // No terminal emulator is written here, because a handler with Terminal=false is started
    // directly.
    WriteHandler(false);
    Run([&](LinkDialog& dlg, HWND h) {
        dlg.link.SetTarget(kPage);
        Click(h, dlg.link, 0);
        EXPECT_TRUE(Contains(Record("handler.rec", 10000), kPage)) << "the web page handler got the page";
        LeaveAndWaitForTheTimer(h, dlg.link);
        EXPECT_TRUE(LookOf(h, dlg.link).visited);
        EXPECT_TRUE(session.boxes.empty());
    });
}
