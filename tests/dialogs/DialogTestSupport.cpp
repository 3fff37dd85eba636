/*
 * Builds dialogs from templates made in code and shows them modeless, with a procedure that notes
 * the commands they receive in a Recorder owned by the test. Show passes the Recorder as the init
 * parameter, and RecordingProc keeps it in the dialog's user data. Windows made through the
 * fixture are listed in m_windows, which TearDown empties of live windows before it clears what a
 * test may leave in the message queue.
 */
#include "DialogTestSupport.h"
#include "platform/start/Start.h"
#include "platform/win/MessageBoxTesting.h"

namespace dialog_tests {

DialogItemTemplate Item(int id, const char* cls, const char* text, DWORD style, short x, short y, short cx, short cy) {
    DialogItemTemplate item;
    item.id = id;
    item.className = cls;
    item.text = text;
    item.style = style;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    return item;
}

DialogTemplate DialogWith(std::vector<DialogItemTemplate> items, DWORD extraStyle) {
    DialogTemplate tmpl;
    tmpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | extraStyle;
    tmpl.cx = 200;
    tmpl.cy = 120;
    tmpl.caption = "Test dialog";
    tmpl.items = std::move(items);
    return tmpl;
}

INT_PTR RecordingProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        return TRUE;
    }
    // Null for messages that arrive before WM_INITDIALOG and for dialogs shown without a Recorder,
    // hence the tests below.
    auto* recorder = reinterpret_cast<Recorder*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (msg == WM_SYSCOMMAND && recorder) {
        // The system uses the low four bits itself, so 0xF063 is noted as 0xF060, SC_CLOSE.
        recorder->sysCommands.push_back(static_cast<UINT>(wParam & 0xFFF0));
        return FALSE;  // the defaults still move, close, or open the menu
    }
    if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && recorder) {
        recorder->commands.push_back(LOWORD(wParam));
        recorder->commandSenders.push_back(reinterpret_cast<HWND>(lParam));
        if (recorder->endOnCommand && LOWORD(wParam) == recorder->endOnCommand) EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

void DialogTest::SetUp() {
    std::string failure;
    ASSERT_TRUE(platform::Start(&failure)) << failure;
    win::testing::SetMessageBoxObserver(nullptr);
}

void DialogTest::TearDown() {
    // Newest first. Destroying a window also destroys those it owns, and tests may close their
    // own, so each handle is checked first.
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
        if (IsWindow(*it)) DestroyWindow(*it);
    }
    // An observer usually captures locals of the test that set it.
    win::testing::SetMessageBoxObserver(nullptr);
    win::testing::PumpIdle();
    // A WM_QUIT left in the queue would end the next test's first message loop.
    if (IsQuitPending()) ConsumeQuit();
    DropPendingSteps();
}

HWND DialogTest::Show(const DialogTemplate& tmpl, Recorder* recorder) {
    DialogTemplate visible = tmpl;
    visible.style |= WS_VISIBLE;
    HWND dialog =
        CreateDialogIndirectParamA(nullptr, &visible, nullptr, RecordingProc, reinterpret_cast<LPARAM>(recorder));
    EXPECT_NE(dialog, nullptr);
    if (dialog) m_windows.push_back(dialog);
    win::testing::PumpIdle();
    return dialog;
}

HWND DialogTest::MakeOwner() {
    static bool registered = false;
    // A window class lasts as long as the process, and registering the same name twice fails.
    if (!registered) {
        WNDCLASSA wc;
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "DialogTestOwner";
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        registered = RegisterClassA(&wc) != 0;
    }
    HWND owner = CreateWindowExA(0, "DialogTestOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300,
                                 nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(owner, nullptr);
    if (owner) m_windows.push_back(owner);
    win::testing::PumpIdle();
    return owner;
}

}  // namespace dialog_tests
