// CDialog run modally from a template in the resources: data exchange
// attaches the controls before OnInitDialog's code runs, moves text both
// ways, Enter goes through OnOK and Escape through OnCancel, and the object
// is free again when DoModal returns.
#include "AfxTestSupport.h"
#include "platform/system/DebugLog.h"
#include "platform/win/Testing.h"
#include "support/loop/BoxAnswerer.h"
#include "platform/system/Testing.h"

namespace afx_tests {
namespace {

constexpr int kDialogId = 30100;
constexpr int kMissingTemplateId = 30199;
constexpr int kNameEdit = 1101;
constexpr int kCountEdit = 1102;
// No item of the template has this id, so attaching to it has to fail.
constexpr int kAbsentControl = 1199;

// Built once and kept in a static, so the address given to RegisterDialog stays valid for the
// whole run.
const DialogTemplate& testTemplate() {
    static const DialogTemplate tmpl = [] {
        DialogTemplate t;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
        t.cx = 200;
        t.cy = 90;
        t.caption = "Framework dialog";
        t.items = {
            {kNameEdit, WC_EDIT, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 5, 5, 120, 14},
            {kCountEdit, WC_EDIT, "", WS_TABSTOP | WS_BORDER, 0, 5, 25, 60, 14},
            {IDOK, WC_BUTTON, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 5, 60, 50, 14},
            {IDCANCEL, WC_BUTTON, "Cancel", WS_TABSTOP, 0, 60, 60, 50, 14},
        };
        return t;
    }();
    return tmpl;
}

// Runs `script` once the dialog's loop is running.
class ScriptedDialog : public CDialog {
public:
    ScriptedDialog() : CDialog(kDialogId) {}

    // These two values are what the edits show at first, and what must still be here after a
    // cancelled or refused exchange.
    CString m_name = "initial";
    int m_count = 7;
    CEdit m_nameEdit;
    CWnd m_absent;
    std::function<void(ScriptedDialog&)> script;

    bool controlAttachedAtInit = false;
    CString nameEditTextAtInit;
    int okCalls = 0;

protected:
    // Runs in both directions: into the controls from CDialog::OnInitDialog, and back into the
    // members when OnOK saves. The absent control is asked for each time, so every test also shows
    // that a failed attach does not stop the text exchange after it.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, kNameEdit, m_nameEdit);
        DDX_Control(dx, kAbsentControl, m_absent);
        DDX_Text(dx, kNameEdit, m_name);
        DDX_Text(dx, kCountEdit, m_count);
    }
    BOOL OnInitDialog() override {
        // The base call performs the first exchange. Before it m_nameEdit has no window, and both
        // readings below would be empty.
        CDialog::OnInitDialog();
        controlAttachedAtInit = m_nameEdit.m_hWnd == ::GetDlgItem(m_hWnd, kNameEdit) && m_nameEdit.m_hWnd != nullptr;
        m_nameEdit.GetWindowText(nameEditTextAtInit);
        // Each DoModal schedules the script anew, which is how the second run in the Escape test
        // gets closed.
        if (script) RunSoon([this] { script(*this); });
        return TRUE;
    }
    void OnOK() override {
        // Counted before the base call, so an attempt whose values are refused counts as well.
        ++okCalls;
        CDialog::OnOK();
    }
};

class DialogTest : public AfxTest {
protected:
    static void SetUpTestSuite() { win::resources::RegisterDialog(kDialogId, &testTemplate()); }
};

TEST_F(DialogTest, EnterSavesTheControlsThroughOnOKAndReturnsIDOK) {
    Watchdog watchdog;
    ScriptedDialog dlg;
    dlg.script = [](ScriptedDialog& d) {
        d.SetDlgItemText(kNameEdit, "typed name");
        // The blanks are there on purpose: " 42 " has to be read as the number 42.
        d.SetDlgItemText(kCountEdit, " 42 ");
        win::testing::PressKey(d.m_hWnd, VK_RETURN);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.controlAttachedAtInit) << "DDX_Control attaches before OnInitDialog's own code";
    EXPECT_EQ(dlg.nameEditTextAtInit, "initial") << "DDX_Text fills the control";
    EXPECT_EQ(dlg.okCalls, 1);
    EXPECT_EQ(dlg.m_name, "typed name");
    EXPECT_EQ(dlg.m_count, 42);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_nameEdit.m_hWnd, nullptr) << "the controls are let go with the dialog";
}

TEST_F(DialogTest, EscapeReturnsIDCANCELWithoutSavingAndTheObjectRunsAgain) {
    Watchdog watchdog;
    ScriptedDialog dlg;
    dlg.script = [](ScriptedDialog& d) {
        d.SetDlgItemText(kNameEdit, "discarded");
        win::testing::PressKey(d.m_hWnd, VK_ESCAPE);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_name, "initial");
    EXPECT_EQ(dlg.okCalls, 0);
    // The script is still set and presses Escape again. This run fills the edit from m_name once
    // more, so finding "initial" there shows that "discarded" survived in neither the member nor
    // the control.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL) << "a dialog object can be run again";
    EXPECT_EQ(dlg.nameEditTextAtInit, "initial");
}

TEST_F(DialogTest, RefusedNumberKeepsTheDialogOpenAfterAMessageBox) {
    Watchdog watchdog;
    BoxAnswerer answerer;
    ScriptedDialog dlg;
    dlg.script = [](ScriptedDialog& d) {
        d.SetDlgItemText(kNameEdit, "kept out");
        // Begins with digits but is no number. It has to be refused as a whole, leaving m_count at
        // 7 and not at 12.
        d.SetDlgItemText(kCountEdit, "12abc");
        win::testing::PressKey(d.m_hWnd, VK_RETURN);
        // The delay leaves time for the key to be handled and the box answered. EndDialog then
        // closes the dialog without another save, which would only be refused again and keep
        // DoModal from returning.
        RunSoon(
            [&d] {
                EXPECT_TRUE(IsWindow(d.m_hWnd)) << "the dialog stays open after a refused value";
                d.EndDialog(IDCANCEL);
            },
            50);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.okCalls, 1);
    EXPECT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(dlg.m_count, 7) << "a refused value leaves the member alone";
}

TEST_F(DialogTest, MissingControlIsLoggedAndMissingTemplateFails) {
    // Capturing starts before DoModal because the missing control is reported during the exchange
    // at start-up.
    sys::testing::CaptureDebugLog(true);
    ScriptedDialog dlg;
    // EndDialog sets the result directly and does not pass through OnOK, so IDOK comes back here
    // without a save.
    dlg.script = [](ScriptedDialog& d) { d.EndDialog(IDOK); };
    Watchdog watchdog;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_absent.m_hWnd, nullptr);
    bool logged = false;
    for (const std::string& line : sys::testing::CapturedDebugLines()) {
        // Just the value of kAbsentControl is looked for, which leaves the wording of the log line
        // free.
        if (line.find("1199") != std::string::npos) logged = true;
    }
    sys::testing::CaptureDebugLog(false);
    EXPECT_TRUE(logged) << "DDX_Control reports a control the dialog does not have";

    // Nothing here registers a template under this id, so DoModal has no dialog to run and returns
    // -1, which is neither IDOK nor IDCANCEL.
    CDialog missing(kMissingTemplateId);
    EXPECT_EQ(missing.DoModal(), -1);
}

}  // namespace
}  // namespace afx_tests
