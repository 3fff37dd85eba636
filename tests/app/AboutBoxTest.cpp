// The About box, from the About button and from the window's own menu.
#include <string>

#include "app/AppFixture.h"
#include "app/TopModal.h"
#include "platform/win/Testing.h"
#include "res/ProductLinks.h"
#include "res/ResourceIds.h"

namespace {

// Asks the control for the font it really uses. The structure starts zeroed, so a font that cannot
// be read counts as not underlined.
bool FontUnderlined(HWND control) {
    LOGFONTA lf{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    return lf.lfUnderline != 0;
}

// What a person sees of the box.
struct Seen {
    std::string caption, home, contact;
    bool homeUnderlined = false, contactUnderlined = false;
    RECT frame{};
    bool operator==(const Seen&) const = default;
};

}  // namespace

TEST_F(AppTest, TheAboutButtonAndTheWindowMenuOpenTheSameBoxWithBothLinksUnderlinedAndOkClosesIt) {
    home.CreateMusicFolder();
    const struct {
        const char* way;
        std::function<void(HWND)> open;
    } ways[] = {
        {"the About button", [](HWND dlg) { win::testing::ClickCenter(GetDlgItem(dlg, IDC_ABOUT)); }},
        {"the window menu",
         [](HWND dlg) {
             // Queued before Alt+Space is pressed, because the open menu waits for input of its
             // own; the A then goes to whichever top-level window is active.
             RunSoon([] { win::testing::PressKey(win::testing::ActiveTopLevel(), 'A'); });
             win::testing::PressKey(dlg, VK_SPACE, display::ModAlt);
         }},
    };
    std::vector<Seen> seen;
    RunDialog([&](ConverterDialog& dlg) {
        HWND h = dlg.GetSafeHwnd();
        for (const auto& w : ways) {
            SCOPED_TRACE(w.way);
            bool shown = false;
            // The step has to be waiting before the box is opened, since it does the looking and
            // presses OK while the box is up.
            WhenTopModalIs("About SONOVELD", [&](HWND about) {
                shown = true;
                win::testing::PumpIdle();
                Seen s;
                s.caption = CaptionOf(about);
                s.home = CaptionOf(GetDlgItem(about, IDC_LINK_HOME));
                s.contact = CaptionOf(GetDlgItem(about, IDC_LINK_CONTACT));
                s.homeUnderlined = FontUnderlined(GetDlgItem(about, IDC_LINK_HOME));
                s.contactUnderlined = FontUnderlined(GetDlgItem(about, IDC_LINK_CONTACT));
                GetWindowRect(about, &s.frame);
                seen.push_back(s);
                win::testing::ClickCenter(GetDlgItem(about, IDOK));
            });
            w.open(h);
            // The main dialog is already the top modal window before the box appears, so without
            // shown this wait could end at once.
            win::testing::PumpUntil([&] { return shown && GetTopModalWindow() == h; }, 5000);
            // A step that never ran would still refer to shown, which ends with this turn of the
            // loop.
            DropPendingSteps();
            EXPECT_TRUE(shown);
            EXPECT_EQ(h, GetTopModalWindow()) << "OK closed the box";
        }
        win::testing::PressKey(h, VK_ESCAPE);
    });
    // Stops the test here if a box was missed, as the lines below index both entries.
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(seen[0], seen[1]) << "one dialog, whichever way it was opened";
    EXPECT_EQ(kMakerHomePage, seen[0].home);
    EXPECT_EQ("Support Email: Click here", seen[0].contact);
    EXPECT_TRUE(seen[0].homeUnderlined && seen[0].contactUnderlined) << "both links underlined from the start";
}
