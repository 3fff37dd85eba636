// The hint on choosing the loop-back line: when it comes, what its answers
// store, and that the stored answer holds in the next run.
#include <filesystem>

#include "app/AppFixture.h"
#include "app/TopModal.h"
#include "platform/win/Testing.h"
#include "res/ResourceIds.h"

namespace {

constexpr const char* kHintCaption = "How to select an input device";

class InputHintTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        home.CreateMusicFolder();
    }
    void TearDown() override {
        DropPendingSteps();
        AppTest::TearDown();
    }

    static std::string Stored() {
        return AfxGetApp()->GetProfileString(settings::kSection, settings::kOnlyOnce, "absent").GetString();
    }

    // Picks the next entry of the line list with the keyboard, as a person
    // does where the list is shown (on this one-device card it is hidden
    // once the loop-back line is known). `answer` acts in the hint if it
    // comes; returns whether it came.
    // With `byMouse` the list is dropped by a click and the entry clicked
    // in it, the focus first elsewhere.
    static bool ChangeLine(ConverterDialog& dlg, const std::function<void(HWND)>& answer, bool byMouse = false) {
        bool came = false;
        WhenTopModalIs(kHintCaption, [&](HWND hint) {
            came = true;
            answer(hint);
        });
        HWND dialog = dlg.GetSafeHwnd();
        HWND list = GetDlgItem(dialog, IDC_LINE_LIST);
        ShowWindow(list, SW_SHOW);
        const LRESULT before = SendMessageA(list, CB_GETCURSEL, 0, 0);
        if (byMouse) {
            SetFocus(GetDlgItem(dialog, IDC_OPEN));
            win::testing::ClickCenter(list);
            win::testing::PumpIdle();
            RECT box{};
            GetWindowRect(list, &box);
            // The rows are as tall as the box's own text line.
            const int row = box.bottom - box.top - 6;
            const int target = before < 2 ? static_cast<int>(before) + 1 : 0;
            // The dropped list opens under the box.
            POINT at{(box.left + box.right) / 2, box.bottom + 1 + target * row + row / 2};
            ScreenToClient(dialog, &at);
            win::testing::MouseDown(dialog, at.x, at.y);
            win::testing::MouseUp(dialog, at.x, at.y);
        } else {
            SetFocus(list);
            win::testing::PressKey(dialog, before < 2 ? VK_DOWN : VK_UP);
        }
        win::testing::PumpIdle();
        EXPECT_NE(before, SendMessageA(list, CB_GETCURSEL, 0, 0)) << "the line changed";
        EXPECT_EQ(dlg.GetSafeHwnd(), GetTopModalWindow()) << "the hint has been answered";
        DropPendingSteps();
        return came;
    }
};

void PressOk(HWND hint) { win::testing::ClickCenter(GetDlgItem(hint, IDOK)); }

}  // namespace

TEST_F(InputHintTest, NeverAtStartUp) {
    RunDialog([&](ConverterDialog& dlg) {
        EXPECT_EQ(dlg.GetSafeHwnd(), GetTopModalWindow());
        EXPECT_EQ(0, dlg.m_bOnlyOnce) << "the hint may come at the first change";
        win::testing::PressKey(dlg.GetSafeHwnd(), VK_ESCAPE);
    });
    EXPECT_EQ("absent", Stored());
}

TEST_F(InputHintTest, OkStoresTheBoxAndOnlyATickedBoxKeepsItAwayEscapeStoresNothing) {
    const struct {
        const char* answer;
        std::function<void(HWND)> act;
        std::string stored;
        bool comesAgain;
    } cases[] = {
        {"OK with the box ticked", PressOk, "1", false},
        {"OK with the box unticked",
         [](HWND hint) {
             win::testing::ClickCenter(GetDlgItem(hint, IDC_DONT_SHOW_AGAIN));
             PressOk(hint);
         },
         "0", true},
        {"Escape", [](HWND hint) { win::testing::PressKey(hint, VK_ESCAPE); }, "absent", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        std::filesystem::remove(home.SettingsPath());
        RunDialog([&](ConverterDialog& dlg) {
            bool ticked = false;
            EXPECT_TRUE(ChangeLine(dlg, [&](HWND hint) {
                ticked = IsDlgButtonChecked(hint, IDC_DONT_SHOW_AGAIN) == BST_CHECKED;
                c.act(hint);
            }));
            EXPECT_TRUE(ticked) << "the box starts ticked";
            EXPECT_EQ(c.stored, Stored());
            EXPECT_EQ(c.comesAgain, ChangeLine(dlg, c.act)) << "at the next change";
            win::testing::PressKey(dlg.GetSafeHwnd(), VK_ESCAPE);
        });
        RunDialog([&](ConverterDialog& dlg) {
            EXPECT_EQ(c.comesAgain, ChangeLine(dlg, c.act)) << "in the next run";
            win::testing::PressKey(dlg.GetSafeHwnd(), VK_ESCAPE);
        });
        EXPECT_EQ(c.stored, Stored());
    }
}

TEST_F(InputHintTest, TheFocusGoesBackToTheChangedListWhenTheHintCloses) {
    const struct {
        const char* answer;
        std::function<void(HWND)> act;
    } cases[] = {
        {"OK", PressOk},
        {"Escape", [](HWND hint) { win::testing::PressKey(hint, VK_ESCAPE); }},
    };
    for (const auto& c : cases)
        for (bool byMouse : {false, true}) {
            SCOPED_TRACE(c.answer);
            SCOPED_TRACE(byMouse ? "picked with the mouse" : "picked with the keys");
            std::filesystem::remove(home.SettingsPath());
            RunDialog([&](ConverterDialog& dlg) {
                EXPECT_TRUE(ChangeLine(dlg, c.act, byMouse));
                EXPECT_EQ(GetDlgItem(dlg.GetSafeHwnd(), IDC_LINE_LIST), GetFocus()) << "the list the user changed";
                win::testing::PressKey(dlg.GetSafeHwnd(), VK_ESCAPE);
            });
        }
}
