// Modal dialogs: the owner is disabled while the nested loop runs, EndDialog's
// result comes back, modal dialogs nest, and a quit request stays pending.
#include <signal.h>

#include <string>

#include "DialogTestSupport.h"
#include "platform/system/ExitDeadline.h"
#include "platform/win/QuitSignals.h"
#include "platform/system/Testing.h"

namespace dialog_tests {
namespace {

// A modal call does not return until its dialog ends, so a test that has to look at the open
// dialog or end it queues that work with RunSoon before making the call. The work then runs inside
// the nested loop, while the test's locals are still in scope for the captures by reference.
class ModalDialogTest : public DialogTest {};

// OK comes first and is the default button, Cancel is the second tab stop. The tests lean on this
// order: Enter gives IDOK, and Tab moves the focus from OK to Cancel. The template is returned by
// value, so a test can add styles to its own copy.
DialogTemplate SmallDialog() {
    return DialogWith({
        Item(IDOK, WC_BUTTON, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 5, 5, 50, 14),
        Item(IDCANCEL, WC_BUTTON, "Cancel", WS_TABSTOP, 60, 5, 50, 14),
    });
}

TEST_F(ModalDialogTest, TheOwnerIsDisabledWhileItRunsAndTheResultComesBack) {
    Watchdog watchdog;
    HWND owner = MakeOwner();
    DialogTemplate tmpl = SmallDialog();
    // Kept outside the lambda so that the handle can be checked again once the dialog has ended.
    HWND seen = nullptr;
    RunSoon([&] {
        seen = GetTopModalWindow();
        ASSERT_NE(seen, nullptr);
        EXPECT_TRUE(IsWindowVisible(seen));
        EXPECT_FALSE(IsWindowEnabled(owner));
        EXPECT_EQ(GetWindow(seen, GW_OWNER), owner);
        EXPECT_EQ(win::testing::ActiveTopLevel(), seen);
        // 42 is the id of neither button, so this value can only have come through EndDialog.
        EndDialog(seen, 42);
    });
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &tmpl, owner, nullptr, 0), 42);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_EQ(GetTopModalWindow(), nullptr);
    // Activation returns to the owner, which is possible only if it has been enabled again by
    // then.
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(ModalDialogTest, KeysEndAModalDialogThroughItsButtons) {
    struct Case {
        UINT key;
        INT_PTR result;
    };
    // Enter stands for the default button and Escape for IDCANCEL. With VK_RETURN the recorder is
    // told to end on IDOK, so the dialog call has to return IDOK.
    for (Case c : {Case{VK_RETURN, IDOK}, Case{VK_ESCAPE, IDCANCEL}}) {
        SCOPED_TRACE(c.key);
        Watchdog watchdog;
        Recorder recorder;
        recorder.endOnCommand = static_cast<int>(c.result);
        DialogTemplate tmpl = SmallDialog();
        // No button is clicked and no command is sent by hand; the key has to become a command in
        // the modal loop.
        RunSoon([&] { win::testing::PressKey(GetTopModalWindow(), c.key); });
        EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &tmpl, nullptr, RecordingProc, reinterpret_cast<LPARAM>(&recorder)),
                  c.result);
    }
}

TEST_F(ModalDialogTest, AModalDialogInsideAModalDialog) {
    Watchdog watchdog;
    HWND owner = MakeOwner();
    DialogTemplate tmpl = SmallDialog();
    INT_PTR innerResult = 0;
    RunSoon([&] {
        HWND outer = GetTopModalWindow();
        ASSERT_NE(outer, nullptr);
        // Queued before the inner dialog is opened, because the call below blocks this lambda
        // until something ends that dialog.
        RunSoon([&, outer] {
            HWND inner = GetTopModalWindow();
            EXPECT_NE(inner, outer);
            EXPECT_FALSE(IsWindowEnabled(outer));
            EXPECT_FALSE(IsWindowEnabled(owner));
            EndDialog(inner, 7);
        });
        // The owner given is a button inside the outer dialog, not the dialog itself. The outer
        // dialog must still be the window that is disabled, and enabled again afterwards.
        innerResult = DialogBoxIndirectParamA(nullptr, &tmpl, GetDlgItem(outer, IDOK), nullptr, 0);
        EXPECT_EQ(GetTopModalWindow(), outer);
        EXPECT_TRUE(IsWindowEnabled(outer));
        // The inner dialog gives back only the window it disabled. The first owner stays disabled
        // until the outer dialog ends too.
        EXPECT_FALSE(IsWindowEnabled(owner));
        EndDialog(outer, 8);
    });
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &tmpl, owner, nullptr, 0), 8);
    EXPECT_EQ(innerResult, 7);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(ModalDialogTest, AQuitRequestEndsTheLoopAndStaysPending) {
    Watchdog watchdog;
    HWND owner = MakeOwner();
    DialogTemplate tmpl = SmallDialog();
    HWND seen = nullptr;
    RunSoon([&] {
        seen = GetTopModalWindow();
        PostQuitMessage(3);
    });
    // Nothing calls EndDialog here. The quit request alone ends the loop, and -1 tells the caller
    // that no result was chosen.
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &tmpl, owner, nullptr, 0), -1);
    int code = 0;
    // The nested loop must not swallow the request: the loop outside it still needs to see the
    // quit and its exit code, 3.
    EXPECT_TRUE(IsQuitPending(&code));
    EXPECT_EQ(code, 3);
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_TRUE(IsWindowEnabled(owner));
    // Takes the request away so that it does not outlast this test.
    ConsumeQuit();
}

TEST_F(ModalDialogTest, EndDialogDuringInitDialogNeverShowsTheDialog) {
    Watchdog watchdog;
    DialogTemplate tmpl = SmallDialog();
    // The lambda captures nothing, so it converts to a plain dialog procedure. No other work is
    // queued to end the dialog, so the call returns 5 only if an EndDialog made before the loop
    // starts is honoured.
    auto proc = [](HWND dialog, UINT msg, WPARAM, LPARAM) -> INT_PTR {
        if (msg == WM_INITDIALOG) EndDialog(dialog, 5);
        return msg == WM_INITDIALOG;
    };
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &tmpl, nullptr, proc, 0), 5);
}

// What a program's dialog does: Cancel ends it, as CDialog::OnCancel does,
// and WM_CLOSE is where a program would save its settings.
struct Ending {
    // Ids of the clicked buttons in the order they arrived, so a second cancel would show as a
    // second entry.
    std::vector<int> commands;
    int closes = 0;
};
// The Ending passed as the creation parameter is stored in DWLP_USER at WM_INITDIALOG, and later
// messages find it there.
INT_PTR EndingProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    auto* ending = reinterpret_cast<Ending*>(GetWindowLongPtrA(dialog, DWLP_USER));
    // Messages sent before WM_INITDIALOG, such as WM_SETFONT, find no pointer yet and are left to
    // the default handling.
    if (!ending) return msg == WM_INITDIALOG;
    // Counted but not handled: the procedure returns FALSE for it, so the default handling of
    // WM_CLOSE still follows.
    if (msg == WM_CLOSE) ++ending->closes;
    if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        ending->commands.push_back(LOWORD(wParam));
        if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return msg == WM_INITDIALOG;
}

// A name longer than 31 characters is cut. For a window that is gone the buffer stays zeroed and
// the result is empty.
std::string ClassOf(HWND hwnd) {
    char cls[32] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    return cls;
}

TEST_F(ModalDialogTest, AQuitSignalCancelsTheDialogAsEscapeDoesAndEndsWhatRunsAboveIt) {
    // Must come before the first raise, since the default action of these signals is to end the
    // process.
    EndProgramOnQuitSignals();
    enum class Above { Nothing, MessageBox, SystemMenu };
    struct Case {
        const char* what;
        int signal;
        Above above;
    };
    const Case cases[] = {
        {"SIGTERM, nothing above", SIGTERM, Above::Nothing},
        {"SIGINT, a Yes/No box that Escape cannot end", SIGINT, Above::MessageBox},
        {"SIGHUP, the system menu", SIGHUP, Above::SystemMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Watchdog watchdog;
        Ending ending;
        DialogTemplate tmpl = SmallDialog();
        tmpl.style |= WS_MINIMIZEBOX;
        HWND dialog = nullptr;
        HWND activeAtSignal = nullptr;
        std::string activeClass;
        int boxResult = 0;
        RunSoon([&] {
            dialog = GetTopModalWindow();
            // Queued before the box or the menu is opened, because MessageBoxA blocks this lambda.
            // The delay lets the window above come up first, so the signal arrives while that
            // window's own loop is running.
            RunSoon(
                [&] {
                    activeAtSignal = win::testing::ActiveTopLevel();
                    activeClass = ClassOf(activeAtSignal);
                    // raise returns only after the handler has run, so the deadline already exists
                    // when it is forgotten on the next line.
                    raise(c.signal);
                    // The signal armed the program's exit deadline; this
                    // process goes on with further cases.
                    sys::testing::ForgetExitDeadline();
                },
                50);
            // A Yes/No box has no Cancel button, so the IDCANCEL expected below can only come from
            // the signal ending it.
            if (c.above == Above::MessageBox) boxResult = MessageBoxA(dialog, "Stop?", "Question", MB_YESNO);
            if (c.above == Above::SystemMenu) win::testing::PressKey(dialog, VK_SPACE, display::ModAlt);
        });
        EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &tmpl, nullptr, EndingProc, reinterpret_cast<LPARAM>(&ending)),
                  IDCANCEL);
        // Exactly one cancel, even when a box or a menu had to end first.
        EXPECT_EQ(ending.commands, std::vector<int>{IDCANCEL});
        EXPECT_EQ(ending.closes, 0) << "the dialog is cancelled, not closed";
        // The dialog ended through its own Cancel, not through a quit request that broke its loop.
        EXPECT_FALSE(IsQuitPending());
        switch (c.above) {
        case Above::Nothing:
            EXPECT_EQ(activeAtSignal, dialog);
            break;
        case Above::MessageBox:
            EXPECT_NE(activeAtSignal, dialog);
            EXPECT_EQ(activeClass, WC_DIALOG);
            EXPECT_EQ(boxResult, IDCANCEL);
            break;
        case Above::SystemMenu:
            // "#32768" is the window class that Windows gives to menus.
            EXPECT_EQ(activeClass, "#32768");
            break;
        }
        // With nothing above, this is the dialog itself; otherwise it is the box or the menu.
        EXPECT_FALSE(IsWindow(activeAtSignal));
        EXPECT_EQ(GetTopModalWindow(), nullptr);
    }
}

// The framework's way: no dialog procedure, the window subclassed by the
// create hook, DefDlgProcA called for what the subclass leaves.
struct Subclassed {
    HWND hwnd = nullptr;
    std::vector<int> commands;
};
// A window procedure receives no context argument, so FrameworkProc reaches the test's record
// through this pointer. While it is null, commands go to DefDlgProcA like the other messages.
Subclassed* g_subclassed = nullptr;
// Commands are recorded and go no further, so IDCANCEL does not end the dialog here.
LRESULT FrameworkProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && g_subclassed) {
        g_subclassed->commands.push_back(LOWORD(wParam));
        return 0;
    }
    return DefDlgProcA(hwnd, msg, wParam, lParam);
}
// Runs while the window is being created and puts FrameworkProc in place of its window procedure.
void AttachFramework(HWND hwnd, void* context) {
    static_cast<Subclassed*>(context)->hwnd = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FrameworkProc));
}

TEST_F(ModalDialogTest, ADialogWithoutProcedureWorksThroughTheCreateHook) {
    Subclassed framework;
    g_subclassed = &framework;
    // Has to be set before the dialog is created, as it applies to the next window made.
    SetNextWindowCreateHook(AttachFramework, &framework);
    DialogTemplate tmpl = SmallDialog();
    tmpl.style |= WS_VISIBLE;
    HWND dialog = CreateDialogIndirectParamA(nullptr, &tmpl, nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    m_windows.push_back(dialog);
    EXPECT_EQ(framework.hwnd, dialog);
    EXPECT_NE(SendMessageA(dialog, WM_GETFONT, 0, 0), 0);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));

    win::testing::PressKey(dialog, VK_TAB);
    win::testing::PumpIdle();
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDCANCEL));
    // The close request reaches DefDlgProcA through FrameworkProc and comes back as WM_COMMAND
    // with IDCANCEL, which FrameworkProc records.
    win::testing::RequestClose(dialog);
    win::testing::PumpIdle();
    EXPECT_EQ(framework.commands, std::vector<int>{IDCANCEL}) << "closing a dialog is its Cancel button";
    g_subclassed = nullptr;
}

}  // namespace
}  // namespace dialog_tests
