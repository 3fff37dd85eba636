/*
 * Tests a trackbar control from the outside: the cases send it messages, mouse input and keys,
 * then compare its position and the notices that were collected. The shared fixture builds a 200
 * by 30 bar with the range 0 to 100, on which the expected numbers rest. The mouse tests pump
 * pending messages before they read the thumb's rectangle, since the points they aim at come from
 * it. The last test needs no window and checks the geometry arithmetic alone.
 */
#include "ControlTestWindow.h"

#include "platform/win/controls/TrackbarGeometry.h"

namespace controls_test {
namespace {

using win::testing::MouseDown;
using win::testing::MouseMove;
using win::testing::MouseUp;

class TrackbarTest : public ControlTest {
protected:
    HWND MakeTrackbar() {
        HWND bar = Create(TRACKBAR_CLASS, "", TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, 10, 10, 200, 30);
        SendMessageA(bar, TBM_SETRANGE, TRUE, MAKELONG(0, 100));
        return bar;
    }
    int Position(HWND bar) const { return static_cast<int>(SendMessageA(bar, TBM_GETPOS, 0, 0)); }
    RECT Thumb(HWND bar) const {
        RECT rc;
        SendMessageA(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&rc));
        return rc;
    }
};

TEST_F(TrackbarTest, ProgramSettersClampAndNeverNotify) {
    HWND bar = MakeTrackbar();
    struct Case {
        UINT msg;
        LPARAM value;
        int position;
    };
    // The cases run in order on one bar, each starting from what the last one left. Position 500
    // is cut to 100 and -4 to 0; raising the minimum to 10 then pushes the position from 0 to 10,
    // and lowering the maximum to 60 pulls it from 70 to 60.
    for (const Case& c : {Case{TBM_SETPOS, 50, 50}, Case{TBM_SETPOS, 500, 100}, Case{TBM_SETPOS, -4, 0},
                          Case{TBM_SETRANGEMIN, 10, 10}, Case{TBM_SETPOS, 70, 70}, Case{TBM_SETRANGEMAX, 60, 60}}) {
        SendMessageA(bar, c.msg, TRUE, c.value);
        EXPECT_EQ(Position(bar), c.position) << c.msg << " " << c.value;
    }
    EXPECT_EQ(SendMessageA(bar, TBM_GETRANGEMIN, 0, 0), 10);
    EXPECT_EQ(SendMessageA(bar, TBM_GETRANGEMAX, 0, 0), 60);
    // The range is 10 to 60 by now, so a fifth of 50 is 10.
    EXPECT_EQ(SendMessageA(bar, TBM_GETPAGESIZE, 0, 0), 10) << "a fifth of the range";
    EXPECT_TRUE(Notices(WM_HSCROLL).empty());
}

TEST_F(TrackbarTest, DraggingTheThumbTracksThenEndsAndReleasesCapture) {
    HWND bar = MakeTrackbar();
    Pump();
    const RECT thumb = Thumb(bar);
    const int y = (thumb.top + thumb.bottom) / 2;
    const POINT start = InParent(bar, (thumb.left + thumb.right) / 2, y);
    MouseDown(m_parent, start.x, start.y);
    Pump();
    EXPECT_EQ(GetCapture(), bar);
    MouseMove(m_parent, start.x + 40, start.y);
    MouseMove(m_parent, start.x + 400, start.y + 30);  // far beyond the end
    Pump();
    EXPECT_EQ(Position(bar), 100);
    MouseUp(m_parent, start.x + 400, start.y + 30);
    Pump();
    EXPECT_EQ(GetCapture(), nullptr);

    std::vector<Notice> seen;
    for (const Notice& n : Notices(WM_HSCROLL)) seen.push_back(n);
    // The press itself sends no scroll notice: two moves, the final position and the end of
    // tracking make four.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].code, TB_THUMBTRACK);
    // Where 40 pixels lead depends on the channel's width, so only a move away from 0 is asked
    // for.
    EXPECT_GT(seen[0].position, 0);
    EXPECT_EQ(seen[1], Scroll(TB_THUMBTRACK, 100));
    EXPECT_EQ(seen[2], Scroll(TB_THUMBPOSITION, 100));
    EXPECT_EQ(seen[3], Scroll(TB_ENDTRACK));
    EXPECT_EQ(Notices(WM_NOTIFY), (std::vector<Notice>{Notify(kId, NM_RELEASEDCAPTURE)}));
}

TEST_F(TrackbarTest, PressInTheChannelPagesTowardsThePoint) {
    HWND bar = MakeTrackbar();
    SendMessageA(bar, TBM_SETPOS, TRUE, 50);
    Pump();
    const RECT thumb = Thumb(bar);
    Click(bar, thumb.right + 30, 15);
    // One press moves by a page, a fifth of 100, so 50 becomes 70.
    EXPECT_EQ(Position(bar), 70);
    EXPECT_EQ(Notices(WM_HSCROLL), (std::vector<Notice>{Scroll(TB_PAGEDOWN), Scroll(TB_ENDTRACK)}));
    EXPECT_EQ(Notices(WM_NOTIFY), (std::vector<Notice>{Notify(kId, NM_RELEASEDCAPTURE)}));
}

TEST_F(TrackbarTest, KeysStepAndEndTrackOnRelease) {
    HWND bar = MakeTrackbar();
    SendMessageA(bar, TBM_SETPOS, TRUE, 50);
    Focus(bar);
    struct Case {
        unsigned key;
        WORD code;
        int position;
    };
    // Each key continues from the previous position: 49 plus a page of 20 is 69, and a page back
    // is 49 again. The last Left at 0 cannot move the thumb, yet still sends both its notices.
    for (const Case& c : {Case{VK_RIGHT, TB_LINEDOWN, 51}, Case{VK_LEFT, TB_LINEUP, 50}, Case{VK_UP, TB_LINEUP, 49},
                          Case{VK_NEXT, TB_PAGEDOWN, 69}, Case{VK_PRIOR, TB_PAGEUP, 49}, Case{VK_END, TB_BOTTOM, 100},
                          Case{VK_HOME, TB_TOP, 0}, Case{VK_LEFT, TB_LINEUP, 0}}) {
        ClearNotices();
        Press(c.key);
        EXPECT_EQ(Position(bar), c.position) << c.key;
        EXPECT_EQ(Notices(WM_HSCROLL), (std::vector<Notice>{Scroll(c.code), Scroll(TB_ENDTRACK)})) << c.key;
    }
    EXPECT_EQ(SendMessageA(bar, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

TEST(TrackbarGeometryTest, EveryPositionMapsToItsOwnThumbAndBack) {
    for (const RECT client : {RECT{0, 0, 200, 30}, RECT{0, 0, 60, 24}, RECT{0, 0, 1000, 30}}) {
        // The pair 3, 3 is a range of one position, and 0 to 1000 has more steps than a narrow
        // channel has pixels; the round trip is skipped there.
        for (const auto& [low, high] : {std::pair{0, 100}, std::pair{-5, 5}, std::pair{0, 1000}, std::pair{3, 3}}) {
            win::controls::TrackbarGeometry geo{client, low, high};
            const RECT channel = geo.ChannelRect();
            for (int pos = low; pos <= high; ++pos) {
                const RECT thumb = geo.ThumbRect(pos);
                ASSERT_GE(geo.ThumbCentreX(pos), channel.left);
                ASSERT_LT(geo.ThumbCentreX(pos), channel.right);
                ASSERT_GE(thumb.left, client.left);
                ASSERT_LE(thumb.right, client.right);
                // Where there is a pixel per step, the thumb's centre gives its position back.
                if (channel.right - channel.left - 1 >= high - low) {
                    ASSERT_EQ(geo.PositionAtX(geo.ThumbCentreX(pos)), pos) << pos << " in " << low << ".." << high;
                }
            }
            EXPECT_EQ(geo.PositionAtX(-1000), low);
            EXPECT_EQ(geo.PositionAtX(5000), high);
        }
    }
}

}  // namespace
}  // namespace controls_test
