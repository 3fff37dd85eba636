// Files dropped on a window: the drop goes to the window under it that
// accepts files, or to its nearest ancestor that does, as a posted
// WM_DROPFILES whose drop tells the files and where they fell. While a drag
// moves, the display asks the same question to show it with the pointer.
#include <string>
#include <vector>

#include "platform/win/DropFiles.h"
#include "platform/win/window/WindowTable.h"
#include "window/RecordingWindow.h"

namespace window_test {
namespace {

using DropFilesTest = RecordingWindowTest;

const std::vector<std::string> kFiles = {"/home/me/m\xC3\xBCsic/tune.mid", "/tmp/b.mid"};

// The drop of the first WM_DROPFILES, read while its handler runs, as a
// program reads it.
struct SeenDrop {
    HWND to = nullptr;
    UINT count = 0;
    std::vector<std::string> files;
    UINT firstLength = 0;
    std::string cut;  // the first file into a buffer of 8
    UINT cutCopied = 0;
    POINT point{-1, -1};
    BOOL inClient = FALSE;
    HDROP drop = nullptr;
};

// What the display hears when it asks whether a drag would be taken there.
bool DragTakenAt(HWND top, int x, int y) { return win::core::Find(top)->frame->sink->AcceptsDrop(x, y); }

void ReadDropsInto(SeenDrop& seen) {
    g_handler = [&seen](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_DROPFILES) return std::nullopt;
        auto drop = reinterpret_cast<HDROP>(w);
        seen.to = h;
        seen.drop = drop;
        seen.count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < seen.count; ++i) {
            char buffer[260] = {};
            DragQueryFileA(drop, i, buffer, sizeof buffer);
            seen.files.emplace_back(buffer);
        }
        seen.firstLength = DragQueryFileA(drop, 0, nullptr, 0);
        char small[8];
        seen.cutCopied = DragQueryFileA(drop, 0, small, sizeof small);
        seen.cut = small;
        seen.inClient = DragQueryPoint(drop, &seen.point);
        DragFinish(drop);
        return 0;
    };
}

TEST_F(DropFilesTest, ADropOnAChildGoesToTheAncestorThatAcceptsFilesWithItsFilesAndPoint) {
    HWND top = MakeTop(WS_OVERLAPPED | WS_VISIBLE, 200, 150);
    HWND panel = MakeChild(top, 20, 10, 150, 100);
    HWND button = MakeChild(panel, 30, 40, 60, 20);
    DragAcceptFiles(panel, TRUE);
    SeenDrop seen;
    ReadDropsInto(seen);
    EXPECT_TRUE(DragTakenAt(top, 60, 55)) << "over the button on the panel";
    EXPECT_FALSE(DragTakenAt(top, 5, 5)) << "over the top-level itself, which takes no files";

    win::testing::DropFiles(top, 60, 55, kFiles);
    PumpFor(20);

    EXPECT_EQ(panel, seen.to) << "the button does not accept files; the panel it lies on does";
    EXPECT_TRUE(Got(WM_DROPFILES, button).empty());
    EXPECT_TRUE(Got(WM_DROPFILES, top).empty());
    EXPECT_EQ(2u, seen.count);
    EXPECT_EQ(kFiles, seen.files);
    EXPECT_EQ(kFiles[0].size(), seen.firstLength) << "a length in bytes: the u with umlaut takes two";
    EXPECT_EQ("/home/m", seen.cut) << "a short buffer holds what fits, zero-ended";
    EXPECT_EQ(7u, seen.cutCopied);
    EXPECT_EQ(40, seen.point.x) << "in the panel's client coordinates";
    EXPECT_EQ(45, seen.point.y);
    EXPECT_TRUE(seen.inClient);

    // Once finished, the drop is gone: a stale handle reads as nothing.
    EXPECT_EQ(0u, DragQueryFileA(seen.drop, 0xFFFFFFFF, nullptr, 0));
    POINT point{};
    EXPECT_FALSE(DragQueryPoint(seen.drop, &point));
}

TEST_F(DropFilesTest, NothingArrivesWhereNoWindowAcceptsFilesOrTheTopLevelIsDisabled) {
    HWND top = MakeTop(WS_OVERLAPPED | WS_VISIBLE, 200, 150);
    SeenDrop seen;
    ReadDropsInto(seen);
    const struct {
        const char* what;
        BOOL accepts;
        BOOL enabled;
        bool arrives;
    } cases[] = {
        {"accepting and enabled", TRUE, TRUE, true},
        {"no longer accepting", FALSE, TRUE, false},
        {"accepting, but a modal dialog disables it", TRUE, FALSE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearLog();
        DragAcceptFiles(top, c.accepts);
        EnableWindow(top, c.enabled);
        EXPECT_EQ(c.arrives, DragTakenAt(top, 50, 50));
        win::testing::DropFiles(top, 50, 50, {"/tmp/a.mid"});
        PumpFor(20);
        EXPECT_EQ(c.arrives ? 1u : 0u, Got(WM_DROPFILES).size());
    }
    EnableWindow(top, TRUE);
}

}  // namespace
}  // namespace window_test
