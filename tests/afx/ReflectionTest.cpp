// A control's notifications: the parent's map gets them by control id, but
// the control's own class is offered them first (reflection) and, when it
// handles one, the parent does not see it.
#include "AfxTestSupport.h"

namespace afx_tests {
namespace {

// The ids tell the child windows apart in the messages the tests send, and some expected log lines
// spell them out, such as "parent notify from 201", so a changed id needs those texts changed too.
constexpr int kPlainId = 201;
constexpr int kReflectingId = 202;
constexpr int kPassingId = 203;
constexpr int kOwnerDrawId = 204;
constexpr UINT kCustomNotify = 0x0777;

struct Log {
    std::vector<std::string> events;
    void Add(std::string event) { events.push_back(std::move(event)); }
};
// One log is shared by the child and parent handlers, because the tests compare the order in which
// different objects ran. It is global and outlives each test, so SetUp has to empty it.
Log g_log;

class ReflectingChild : public CWnd {
protected:
    afx_msg void OnClickedReflect() { g_log.Add("child clicked"); }
    // The value put in *result goes back to the sender of WM_NOTIFY: 77 here against 55 from the
    // parent, so the return value alone shows who answered.
    afx_msg void OnNotifyReflect(NMHDR*, LRESULT* result) {
        g_log.Add("child notify");
        *result = 77;
    }
    // A brush that is not null settles the request and keeps it from the parent. WM_CTLCOLORSTATIC
    // arrives here as kind CTLCOLOR_STATIC.
    afx_msg HBRUSH CtlColor(CDC*, UINT kind) {
        g_log.Add(kind == CTLCOLOR_STATIC ? "child ctlcolor static" : "child ctlcolor other");
        return GetSysColorBrush(COLOR_WINDOW);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectingChild, CWnd)
ON_CONTROL_REFLECT(BN_CLICKED, &ReflectingChild::OnClickedReflect)
ON_NOTIFY_REFLECT(kCustomNotify, &ReflectingChild::OnNotifyReflect)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

// Sees its notification and lets the parent have it too; leaves colours to
// the parent by answering with no brush.
class PassingChild : public CWnd {
protected:
    // Under the _EX map entry the return value decides the routing: FALSE lets the click go on to
    // the parent, TRUE would end it here.
    afx_msg BOOL OnClickedReflect() {
        g_log.Add("passing child clicked");
        return FALSE;
    }
    afx_msg HBRUSH CtlColor(CDC*, UINT) {
        g_log.Add("passing child ctlcolor");
        return nullptr;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PassingChild, CWnd)
ON_CONTROL_REFLECT_EX(BN_CLICKED, &PassingChild::OnClickedReflect)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class OwnerDrawButton : public CButton {
public:
    // Takes the id from the structure, so the sender must fill in CtlID; the parent's OnDrawItem
    // logs its id argument instead.
    void DrawItem(LPDRAWITEMSTRUCT dis) override { g_log.Add("button draws item " + std::to_string(dis->CtlID)); }
};

class Parent : public CWnd {
protected:
    afx_msg void OnPlainClicked() { g_log.Add("parent plain clicked"); }
    // Mapped, yet expected in no test: its line would turn up in the log if a click the child had
    // handled were still passed on.
    afx_msg void OnReflectingClicked() { g_log.Add("parent reflecting clicked"); }
    afx_msg void OnPassingClicked() { g_log.Add("parent passing clicked"); }
    afx_msg void OnMenuCommand() { g_log.Add("parent menu command"); }
    afx_msg void OnPlainNotify(NMHDR* header, LRESULT* result) {
        g_log.Add("parent notify from " + std::to_string(header->idFrom));
        *result = 55;
    }
    afx_msg void OnReflectingNotify(NMHDR*, LRESULT*) { g_log.Add("parent reflecting notify"); }
    // Logs the id of the control that asked, or -1 when no window object comes with the request.
    afx_msg HBRUSH OnCtlColor(CDC*, CWnd* wnd, UINT) {
        g_log.Add("parent ctlcolor for " + std::to_string(wnd ? wnd->GetDlgCtrlID() : -1));
        return GetSysColorBrush(COLOR_BTNFACE);
    }
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT) { g_log.Add("parent draws item " + std::to_string(id)); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Parent, CWnd)
ON_BN_CLICKED(kPlainId, &Parent::OnPlainClicked)
ON_BN_CLICKED(kReflectingId, &Parent::OnReflectingClicked)
ON_BN_CLICKED(kPassingId, &Parent::OnPassingClicked)
ON_COMMAND(9001, &Parent::OnMenuCommand)
ON_NOTIFY(kCustomNotify, kPlainId, &Parent::OnPlainNotify)
ON_NOTIFY(kCustomNotify, kReflectingId, &Parent::OnReflectingNotify)
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

class ReflectionTest : public AfxTest {
protected:
    // The parent has to exist before the children, which are created inside its handle. Each child
    // is then subclassed, since reflection needs a C++ object behind the control's handle to offer
    // the message to.
    void SetUp() override {
        AfxTest::SetUp();
        g_log.events.clear();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
        plain.SubclassWindow(CreatePlainWindow(parent.m_hWnd, kPlainId));
        reflecting.SubclassWindow(CreatePlainWindow(parent.m_hWnd, kReflectingId));
        passing.SubclassWindow(CreatePlainWindow(parent.m_hWnd, kPassingId));
        ownerDraw.SubclassWindow(CreatePlainWindow(parent.m_hWnd, kOwnerDrawId));
    }
    // Destroying the parent window destroys its child windows too, while the member objects
    // attached to them are still alive.
    void TearDown() override {
        parent.DestroyWindow();
        AfxTest::TearDown();
    }

    // Builds the message a real button sends: id in the low word, BN_CLICKED in the high word, and
    // the child's handle in lParam, which marks it as coming from a control.
    LRESULT Clicked(CWnd& child) {
        return parent.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(child.GetDlgCtrlID()), BN_CLICKED),
                                  reinterpret_cast<LPARAM>(child.m_hWnd));
    }
    // The header can live on the stack because SendMessage returns after the handlers have
    // finished with it.
    LRESULT Notify(CWnd& child) {
        NMHDR header;
        header.hwndFrom = child.m_hWnd;
        header.idFrom = static_cast<UINT_PTR>(child.GetDlgCtrlID());
        header.code = kCustomNotify;
        return parent.SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    }
    LRESULT CtlColor(CWnd& child) {
        // Holds the device context until the message has been answered and releases it on return.
        CClientDC dc(&parent);
        return parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.m_hDC),
                                  reinterpret_cast<LPARAM>(child.m_hWnd));
    }

    Parent parent;
    CWnd plain;
    ReflectingChild reflecting;
    PassingChild passing;
    OwnerDrawButton ownerDraw;
};

TEST_F(ReflectionTest, CommandsReachTheParentUnlessTheChildHandlesThemFirst) {
    struct Case {
        CWnd* child;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {&plain, {"parent plain clicked"}},
        {&reflecting, {"child clicked"}},
        {&passing, {"passing child clicked", "parent passing clicked"}},
    };
    for (const Case& c : cases) {
        // Emptied for each control, so that the comparison covers the handlers of one click, their
        // number and order included.
        g_log.events.clear();
        Clicked(*c.child);
        EXPECT_EQ(g_log.events, c.expected) << "control " << c.child->GetDlgCtrlID();
    }
    g_log.events.clear();
    // A zero lParam means that no control sent the command, so there is no child to reflect to and
    // ON_COMMAND gets it.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(9001, 0), 0);
    EXPECT_EQ(g_log.events, std::vector<std::string>{"parent menu command"});
}

TEST_F(ReflectionTest, NotificationsAreReflectedAndCarryTheHandlersResult) {
    EXPECT_EQ(Notify(plain), 55);
    EXPECT_EQ(Notify(reflecting), 77);
    // The log runs over both calls: one line for each shows that 201 went to the parent alone and
    // 202 to the child alone.
    EXPECT_EQ(g_log.events, (std::vector<std::string>{"parent notify from 201", "child notify"}));
}

TEST_F(ReflectionTest, ColourRequestsGoToTheChildFirstAndToTheParentWhenItGivesNoBrush) {
    EXPECT_EQ(CtlColor(reflecting), reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW)));
    // The null brush from the child sends the request on, so the answer is the parent's
    // COLOR_BTNFACE brush and the log holds a line from each of them.
    EXPECT_EQ(CtlColor(passing), reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE)));
    EXPECT_EQ(CtlColor(plain), reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE)));
    EXPECT_EQ(g_log.events, (std::vector<std::string>{"child ctlcolor static", "passing child ctlcolor",
                                                      "parent ctlcolor for 203", "parent ctlcolor for 201"}));
}

TEST_F(ReflectionTest, OwnerDrawnButtonPaintsItselfAndOtherItemsGoToTheParent) {
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = kOwnerDrawId;
    dis.hwndItem = ownerDraw.m_hWnd;
    EXPECT_EQ(parent.SendMessage(WM_DRAWITEM, kOwnerDrawId, reinterpret_cast<LPARAM>(&dis)), TRUE);
    // The same structure now names a plain CWnd, which has no drawing of its own, so the item
    // falls to the parent.
    dis.CtlID = kPlainId;
    dis.hwndItem = plain.m_hWnd;
    parent.SendMessage(WM_DRAWITEM, kPlainId, reinterpret_cast<LPARAM>(&dis));
    EXPECT_EQ(g_log.events, (std::vector<std::string>{"button draws item 204", "parent draws item 201"}));
}

}  // namespace
}  // namespace afx_tests
