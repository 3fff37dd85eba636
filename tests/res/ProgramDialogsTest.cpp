// The program's dialogs as a person meets them when the bare templates are
// shown, before any of the program's code runs: where Tab goes, what the
// controls say, and where they sit relative to each other. What the program
// hides or disables at start is tested with the program (tests/app).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/Resources.h"
#include "platform/win/Testing.h"
#include "res/ProductLinks.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"
#include "platform/start/Start.h"

namespace {

const HINSTANCE kProgram = reinterpret_cast<HINSTANCE>(0x400000);

class ProgramDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string failure;
        ASSERT_TRUE(platform::Start(&failure)) << failure;
        RegisterProgramResources();
    }
    void TearDown() override {
        if (m_dialog) DestroyWindow(m_dialog);
        win::testing::PumpIdle();
    }

    // The template shown modeless and active, as it would appear.
    HWND Show(int templateId) {
        const DialogTemplate* found = FindDialogTemplate(kProgram, MAKEINTRESOURCE(templateId));
        EXPECT_NE(found, nullptr);
        if (!found) return nullptr;
        DialogTemplate shown = *found;
        shown.style |= WS_VISIBLE;
        m_dialog = CreateDialogIndirectParamA(kProgram, &shown, nullptr, nullptr, 0);
        EXPECT_NE(m_dialog, nullptr);
        win::testing::PumpIdle();
        return m_dialog;
    }

    // The ids that have the focus as Tab (or Shift+Tab) is pressed `count`
    // times.
    std::vector<int> Walk(int count, bool backwards = false) const {
        std::vector<int> ids;
        for (int i = 0; i < count; ++i) {
            win::testing::PressKey(m_dialog, VK_TAB, backwards ? unsigned(display::ModShift) : 0u);
            win::testing::PumpIdle();
            ids.push_back(GetDlgCtrlID(GetFocus()));
        }
        return ids;
    }

    std::string Text(int id) const {
        char buffer[512] = {};
        GetWindowTextA(id ? GetDlgItem(m_dialog, id) : m_dialog, buffer, sizeof buffer);
        return buffer;
    }

    // In the dialog's client coordinates, as it is drawn (a closed list is
    // only as tall as its box).
    RECT Place(int id) const {
        RECT r{};
        GetWindowRect(GetDlgItem(m_dialog, id), &r);
        MapWindowPoints(nullptr, m_dialog, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    // Side by side from left to right, and on one line: each one's middle
    // lies within the height of the one before it.
    void ExpectRow(const std::vector<int>& ids) const {
        for (size_t i = 1; i < ids.size(); ++i) {
            SCOPED_TRACE(std::to_string(ids[i - 1]) + " then " + std::to_string(ids[i]));
            const RECT before = Place(ids[i - 1]), after = Place(ids[i]);
            EXPECT_LE(before.right, after.left);
            const int middle = (after.top + after.bottom) / 2;
            EXPECT_GE(middle, before.top);
            EXPECT_LE(middle, before.bottom);
        }
    }

    void ExpectAbove(int upper, int lower) const {
        EXPECT_LE(Place(upper).bottom, Place(lower).top) << upper << " above " << lower;
    }

    HWND m_dialog = nullptr;
};

TEST_F(ProgramDialogs, TabWalksTheMainDialogFromTheOutputBoxThroughTheButtonsListsAndVolume) {
    ASSERT_NE(Show(IDD_CONVERTER_DIALOG), nullptr);
    ASSERT_EQ(GetDlgCtrlID(GetFocus()), IDC_OUTPUT_EDIT) << "the first tab stop has the focus";
    // Labels are not tab stops; after the last stop Tab comes round again.
    const std::vector<int> forwards = {IDC_CONVERT,     IDC_OPEN,       IDC_STOP,       IDC_PLAY,     IDC_DEVICE_LIST,
                                       IDC_LINE_LIST,   IDC_VOLUME,     IDC_BROWSE,     IDC_HOMEPAGE, IDC_ABOUT,
                                       IDC_HELP_BUTTON, IDC_CLOSE_CLIP, IDC_OUTPUT_EDIT};
    EXPECT_EQ(Walk(static_cast<int>(forwards.size())), forwards);
    EXPECT_EQ(Walk(2, true), (std::vector<int>{IDC_CLOSE_CLIP, IDC_HELP_BUTTON}));
}

TEST_F(ProgramDialogs, TheMainDialogReadsAsRowsOfCommandsAboveTheStatusLine) {
    ASSERT_NE(Show(IDD_CONVERTER_DIALOG), nullptr);
    EXPECT_EQ(Text(0), "SONOVELD");

    // The three big commands across the top, in the order of the work.
    ExpectRow({IDC_OPEN, IDC_CONVERT, IDC_STOP});
    EXPECT_EQ(Text(IDC_OPEN), "Open");
    EXPECT_EQ(Text(IDC_CONVERT), "Convert");
    EXPECT_EQ(Text(IDC_STOP), "Stop");
    // Below them the input line and the device, then the volume from its
    // label to "Max".
    ExpectAbove(IDC_OPEN, IDC_LINE_LIST);
    ExpectRow({IDC_LINE_LIST, IDC_DEVICE_LIST});
    ExpectAbove(IDC_LINE_LIST, IDC_VOLUME);
    ExpectRow({IDC_VOLUME_LABEL, IDC_VOLUME, IDC_MAX_LABEL});
    EXPECT_EQ(Text(IDC_VOLUME_LABEL), "Volume:");
    EXPECT_EQ(Text(IDC_MAX_LABEL), "Max");
    // The output box under its label, with Browse and Play beside it.
    ExpectAbove(IDC_VOLUME, IDC_OUTPUT_LABEL);
    ExpectAbove(IDC_OUTPUT_LABEL, IDC_OUTPUT_EDIT);
    EXPECT_EQ(Place(IDC_OUTPUT_LABEL).left, Place(IDC_OUTPUT_EDIT).left);
    EXPECT_EQ(Text(IDC_OUTPUT_LABEL), "Output:");
    ExpectRow({IDC_OUTPUT_EDIT, IDC_BROWSE, IDC_PLAY});
    EXPECT_EQ(Text(IDC_OUTPUT_EDIT), "");
    EXPECT_EQ(Text(IDC_BROWSE), "Browse");
    EXPECT_EQ(Text(IDC_PLAY), "Play");
    // Then the links out of the program, and last the status line, as wide
    // as the rows above it.
    ExpectAbove(IDC_OUTPUT_EDIT, IDC_HOMEPAGE);
    ExpectRow({IDC_HOMEPAGE, IDC_ABOUT, IDC_HELP_BUTTON});
    EXPECT_EQ(Text(IDC_HOMEPAGE), "Homepage");
    EXPECT_EQ(Text(IDC_ABOUT), "About");
    EXPECT_EQ(Text(IDC_HELP_BUTTON), "Help");
    ExpectAbove(IDC_HOMEPAGE, IDC_STATUS);
    EXPECT_EQ(Text(IDC_STATUS), "Status : Ready");
    EXPECT_EQ(Place(IDC_STATUS).left, Place(IDC_OPEN).left);
    EXPECT_EQ(Place(IDC_STATUS).right, Place(IDC_STOP).right);
}

TEST_F(ProgramDialogs, NoControlCoversAnotherAndAllLieInsideTheWindow) {
    struct Dialog {
        int id;
        const char* name;
    };
    for (const Dialog d :
         {Dialog{IDD_CONVERTER_DIALOG, "main"}, Dialog{IDD_ABOUTBOX, "about"}, Dialog{IDD_INPUT_HINT, "input hint"}}) {
        SCOPED_TRACE(d.name);
        ASSERT_NE(Show(d.id), nullptr);
        RECT client;
        GetClientRect(m_dialog, &client);
        std::vector<std::pair<HWND, RECT>> placed;
        for (HWND c = GetWindow(m_dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            RECT r;
            GetWindowRect(c, &r);
            MapWindowPoints(nullptr, m_dialog, reinterpret_cast<POINT*>(&r), 2);
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom)
                << GetDlgCtrlID(c) << " leaves the window";
            for (const auto& [other, o] : placed) {
                const bool overlap = r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom;
                EXPECT_FALSE(overlap) << GetDlgCtrlID(c) << " covers " << GetDlgCtrlID(other);
            }
            placed.emplace_back(c, r);
        }
        EXPECT_GE(placed.size(), 5u);
        DestroyWindow(m_dialog);
        m_dialog = nullptr;
    }
}

TEST_F(ProgramDialogs, TheAboutBoxShowsTheProgramsIconVersionAndLinksAndOnlyOkTakesTheFocus) {
    ASSERT_NE(Show(IDD_ABOUTBOX), nullptr);
    EXPECT_EQ(Text(0), "About SONOVELD");
    std::vector<std::string> texts;
    bool icon = false;
    for (HWND c = GetWindow(m_dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        icon = icon || SendMessageA(c, STM_GETICON, 0, 0) != 0;
        char buffer[256] = {};
        GetWindowTextA(c, buffer, sizeof buffer);
        texts.emplace_back(buffer);
    }
    EXPECT_TRUE(icon) << "the program's icon is shown";
    EXPECT_NE(std::find(texts.begin(), texts.end(), "SONOVELD Version 2.21"), texts.end());
    EXPECT_EQ(Text(IDC_LINK_HOME), kMakerHomePage);
    EXPECT_EQ(Text(IDC_LINK_CONTACT), "Support Email: Click here");
    ExpectAbove(IDC_LINK_HOME, IDC_LINK_CONTACT);
    ExpectAbove(IDC_LINK_CONTACT, IDOK);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDOK);
    EXPECT_EQ(Walk(1), std::vector<int>{IDOK}) << "OK is the only tab stop";
}

TEST_F(ProgramDialogs, TheInputHintNamesTheLoopBackLineAndOffersToStaySilent) {
    ASSERT_NE(Show(IDD_INPUT_HINT), nullptr);
    EXPECT_EQ(Text(0), "How to select an input device");
    bool namesTheLine = false;
    for (HWND c = GetWindow(m_dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char buffer[512] = {};
        GetWindowTextA(c, buffer, sizeof buffer);
        namesTheLine = namesTheLine || std::string(buffer).find("\"Wave Out Mix\"") != std::string::npos;
    }
    EXPECT_TRUE(namesTheLine);
    EXPECT_EQ(Text(IDC_DONT_SHOW_AGAIN), "Do not show the message in the future");
    EXPECT_EQ(SendDlgItemMessageA(m_dialog, IDC_DONT_SHOW_AGAIN, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    ExpectAbove(IDC_DONT_SHOW_AGAIN, IDOK);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDOK);
    EXPECT_EQ(Walk(2), (std::vector<int>{IDC_DONT_SHOW_AGAIN, IDOK}));
    // Space on the box ticks it, as a person does it from the keyboard.
    Walk(1);
    win::testing::PressKey(m_dialog, VK_SPACE);
    win::testing::PumpIdle();
    EXPECT_EQ(SendDlgItemMessageA(m_dialog, IDC_DONT_SHOW_AGAIN, BM_GETCHECK, 0, 0), BST_CHECKED);
}

}  // namespace
