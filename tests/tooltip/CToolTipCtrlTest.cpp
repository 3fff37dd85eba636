// The framework's tooltip object over the window system's tooltip: the tools
// it keys by window and id, and the window it makes.
#include <gtest/gtest.h>

#include "platform/afx/Afx.h"
#include "platform/win/Testing.h"
#include "platform/win/ToolTipTesting.h"
#include "support/loop/RunSoon.h"
#include "support/loop/Watchdog.h"
#include "platform/afx/CWinApp.h"

namespace {

class CToolTipCtrlTest : public ::testing::Test {
protected:
    // The platform must run before a window can be made, and the button needs m_top as its parent.
    // A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        std::string failure;
        ASSERT_TRUE(AfxStartPlatform(&failure)) << failure;
        ASSERT_TRUE(m_top.CreateEx(0, nullptr, "tips", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 40, 40, 300, 200,
                                   nullptr, nullptr));
        ASSERT_TRUE(m_button.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 40}, &m_top, 1001));
        SetActiveWindow(m_top);
        win::testing::PumpIdle();
    }
    void TearDown() override {
        win::testing::PumpIdle();
        DropPendingSteps();
    }

    // The pointer over the button and the button's move relayed, as the
    // button's PreTranslateMessage does.
    void PointerOverButton(CToolTipCtrl& tip, int x, int y) {
        // The button's client area starts at (10, 10) in m_top, so the offset turns button
        // coordinates into those of the top-level: (95, 25) becomes (105, 35).
        win::testing::MouseMove(m_top, 10 + x, 10 + y);
        win::testing::PumpIdle();
        // m_button is a plain CWnd that relays nothing itself, so the message is built by hand, in
        // the button's own client coordinates.
        MSG msg{m_button.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y), 0, POINT{}};
        tip.RelayEvent(&msg);
    }

    // Members are destroyed in reverse order, so the button object goes before its parent.
    CWnd m_top;
    CWnd m_button;
    Watchdog m_watchdog{30 * 1000};
};

TEST_F(CToolTipCtrlTest, ToolsAreKeyedByWindowAndIdAndAnIdToolCoversTheClientRectangle) {
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&m_button));
    EXPECT_EQ(::GetParent(tip.GetSafeHwnd()), m_top.GetSafeHwnd()) << "owned by the button's top-level window";
    EXPECT_FALSE(tip.IsWindowVisible());
    // Without a TTDT_ kind the value is the initial delay and the others follow from it: autopop
    // becomes ten times as long, 20 * 10 = 200.
    tip.SetDelayTime(20);
    EXPECT_EQ(tip.GetDelayTime(TTDT_AUTOPOP), 200) << "one delay sets them all";
    // Raised again because a tip that ends after 200 ms could be gone before the checks below read
    // it.
    tip.SetDelayTime(TTDT_AUTOPOP, 30000);

    EXPECT_TRUE(tip.AddTool(&m_button, "Open", nullptr, 1));
    EXPECT_TRUE(tip.AddTool(&m_button, "whole window"));
    EXPECT_EQ(tip.GetToolCount(), 2);
    // Without an id this names the whole-window tool, not every tool of the button.
    tip.DelTool(&m_button);
    EXPECT_EQ(tip.GetToolCount(), 1) << "the whole-window tool went, tool 1 stayed";

    tip.UpdateTipText("Open a MIDI file", &m_button, 1);
    // The button is 100 by 30, so (95, 25) is inside only if tool 1, added with a null rectangle,
    // covers the whole client area.
    PointerOverButton(tip, 95, 25);  // near the far corner of the client rectangle
    EXPECT_TRUE(win::testing::PumpUntil([] { return win::testing::VisibleToolTip().has_value(); }, 5000));
    EXPECT_EQ(win::testing::VisibleToolTipText(), "Open a MIDI file");

    tip.Pop();
    EXPECT_FALSE(win::testing::VisibleToolTip());
    tip.DelTool(&m_button, 1);
    EXPECT_EQ(tip.GetToolCount(), 0);
}

TEST_F(CToolTipCtrlTest, ADestroyedObjectTakesItsTipWindowWithIt) {
    HWND window = nullptr;
    {
        CToolTipCtrl tip;
        ASSERT_TRUE(tip.Create(&m_button));
        window = tip.GetSafeHwnd();
        // The call returns the previous width; -1 means that none was set, and the next call gets
        // the 400 back.
        EXPECT_EQ(tip.SetMaxTipWidth(400), -1);
        EXPECT_EQ(tip.SetMaxTipWidth(300), 400);
    }
    EXPECT_FALSE(IsWindow(window));
    CToolTipCtrl uncreated;
    EXPECT_EQ(uncreated.GetToolCount(), 0) << "an object without a window answers without one";
    uncreated.Activate(FALSE);
}

}  // namespace
