// A CWnd takes over a plain window: PreSubclassWindow runs before the
// framework's procedure is installed, mapped messages reach their handlers,
// the rest reaches the window's own procedure, and the window is handed back
// by UnsubclassWindow or when it is destroyed.
#include <algorithm>

#include "AfxTestSupport.h"

namespace afx_tests {
namespace {

// Three private messages for three routes: one mapped in both probe classes, one mapped in the
// base alone, and one whose handler calls Default().
constexpr UINT kMappedMessage = WM_APP + 1;
constexpr UINT kBaseOnlyMessage = WM_APP + 2;
constexpr UINT kDefaultingMessage = WM_APP + 3;

// Looks through the messages recorded by the plain window's own procedure. The record keeps
// growing, so clear it before the step whose messages matter.
bool sawInPlainProc(UINT msg) {
    auto& seen = PlainProcMessages();
    return std::find(seen.begin(), seen.end(), msg) != seen.end();
}

class BaseProbe : public CWnd {
public:
    WNDPROC procDuringPreSubclass = nullptr;
    int preSubclassCalls = 0;
    int postNcDestroyCalls = 0;

protected:
    // Notes which procedure the window has at the moment of the call, which lets a test prove that
    // the hook runs before AfxWndProc is put in place.
    void PreSubclassWindow() override {
        ++preSubclassCalls;
        procDuringPreSubclass = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC));
    }
    // Counts and does not delete the object: the tests keep their probes on the stack.
    void PostNcDestroy() override { ++postNcDestroyCalls; }
    LRESULT OnMapped(WPARAM, LPARAM) { return 1; }
    // Each handler returns a number of its own (1, 2, and 10 in DerivedProbe), so the result of
    // SendMessage tells which one ran.
    LRESULT OnBaseOnly(WPARAM, LPARAM) { return 2; }
    // Passes the message on and reports what the window's procedure said.
    LRESULT OnDefaulting(WPARAM, LPARAM) { return Default() + 1; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseProbe, CWnd)
ON_MESSAGE(kMappedMessage, &BaseProbe::OnMapped)
ON_MESSAGE(kBaseOnlyMessage, &BaseProbe::OnBaseOnly)
ON_MESSAGE(kDefaultingMessage, &BaseProbe::OnDefaulting)
END_MESSAGE_MAP()

class DerivedProbe : public BaseProbe {
protected:
    // Handles the message that BaseProbe maps to OnMapped; the derived map is searched first, so
    // 10 comes back and not 1.
    LRESULT OnMappedAgain(WPARAM, LPARAM) { return 10; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedProbe, BaseProbe)
ON_MESSAGE(kMappedMessage, &DerivedProbe::OnMappedAgain)
END_MESSAGE_MAP()

class SubclassTest : public AfxTest {};

TEST_F(SubclassTest, SubclassedWindowRoutesMappedMessagesToHandlersAndTheRestToItsOldProc) {
    HWND hwnd = CreatePlainWindow();
    // Read before subclassing, as this is the value that both the hook and the restored window are
    // compared with later.
    auto oldProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
    BaseProbe probe;
    ASSERT_TRUE(probe.SubclassWindow(hwnd));

    EXPECT_EQ(probe.preSubclassCalls, 1);
    EXPECT_EQ(probe.procDuringPreSubclass, oldProc) << "PreSubclassWindow must run before the proc is replaced";
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC)), &AfxWndProc);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), &probe);
    // With a permanent object attached, FromHandle returns that object and makes no temporary
    // wrapper.
    EXPECT_EQ(CWnd::FromHandle(hwnd), &probe);

    PlainProcMessages().clear();
    EXPECT_EQ(SendMessageA(hwnd, kMappedMessage, 0, 0), 1);
    EXPECT_FALSE(sawInPlainProc(kMappedMessage)) << "a mapped message is not passed on";
    EXPECT_EQ(SendMessageA(hwnd, kPlainAnswerMessage, 0, 0), kPlainAnswer);
    // The plain procedure answers 0 to this message and OnDefaulting adds 1, so a result of 1
    // shows that the handler ran, and the record checked next shows that the old procedure did
    // too.
    EXPECT_EQ(SendMessageA(hwnd, kDefaultingMessage, 0, 0), 1) << "Default() reaches the old proc";
    EXPECT_TRUE(sawInPlainProc(kDefaultingMessage));

    EXPECT_EQ(probe.UnsubclassWindow(), hwnd);
    EXPECT_EQ(probe.m_hWnd, nullptr);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC)), oldProc);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
    // Cleared so that the record can hold kMappedMessage only from the send below, now that no
    // handler stands in front of the procedure.
    PlainProcMessages().clear();
    SendMessageA(hwnd, kMappedMessage, 0, 0);
    EXPECT_TRUE(sawInPlainProc(kMappedMessage));
}

TEST_F(SubclassTest, DerivedMapOverridesItsBaseAndFallsBackToItForOtherMessages) {
    HWND hwnd = CreatePlainWindow();
    DerivedProbe probe;
    ASSERT_TRUE(probe.SubclassWindow(hwnd));
    EXPECT_EQ(SendMessageA(hwnd, kMappedMessage, 0, 0), 10);
    // DerivedProbe has no entry for this message, so the search goes on to the map of BaseProbe,
    // which answers 2.
    EXPECT_EQ(SendMessageA(hwnd, kBaseOnlyMessage, 0, 0), 2);
    EXPECT_EQ(SendMessageA(hwnd, kPlainAnswerMessage, 0, 0), kPlainAnswer);
}

TEST_F(SubclassTest, AWindowBelongsToOneObjectAtATime) {
    HWND hwnd = CreatePlainWindow();
    BaseProbe first, second;
    ASSERT_TRUE(first.SubclassWindow(hwnd));
    // The refusal must leave both sides as they were: the second object stays without a handle and
    // the window still belongs to the first.
    EXPECT_FALSE(second.SubclassWindow(hwnd));
    EXPECT_EQ(second.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), &first);
    EXPECT_FALSE(first.SubclassWindow(CreatePlainWindow())) << "an object holds one window";
}

TEST_F(SubclassTest, DestroyingTheWindowDetachesTheObject) {
    HWND hwnd = CreatePlainWindow();
    BaseProbe probe;
    ASSERT_TRUE(probe.SubclassWindow(hwnd));
    // The global function is called, not a member of the probe, so the object learns of the end
    // through the window's last messages. They clear its handle and call PostNcDestroy once.
    DestroyWindow(hwnd);
    EXPECT_EQ(probe.m_hWnd, nullptr);
    EXPECT_EQ(probe.postNcDestroyCalls, 1);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
    EXPECT_EQ(CWnd::FromHandle(hwnd), nullptr) << "a dead handle has no wrapper";
}

TEST_F(SubclassTest, ObjectGoingAwayHandsTheWindowBack) {
    HWND hwnd = CreatePlainWindow();
    auto oldProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
    {
        // The inner scope ends the probe while the window lives on; its destructor has to put the
        // old procedure back, or the window would go on calling into an object that is gone.
        BaseProbe probe;
        ASSERT_TRUE(probe.SubclassWindow(hwnd));
    }
    EXPECT_TRUE(IsWindow(hwnd)) << "a subclassed window outlives its object";
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC)), oldProc);
    EXPECT_EQ(SendMessageA(hwnd, kPlainAnswerMessage, 0, 0), kPlainAnswer);
}

TEST_F(SubclassTest, TemporaryWrapperIsStableUntilReleasedAndNeverDestroysItsWindow) {
    HWND hwnd = CreatePlainWindow();
    CWnd* wrapper = CWnd::FromHandle(hwnd);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->m_hWnd, hwnd);
    EXPECT_EQ(CWnd::FromHandle(hwnd), wrapper);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
    // Frees the temporary wrappers, so the wrapper pointer must not be used from here on; the
    // checks below go through the window handle.
    AfxReleaseTemporaryObjects();
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_TRUE(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC)) != &AfxWndProc)
        << "a temporary wrapper never takes the window's messages";
}

// A window created through the object is the object's from its first
// message on, and dies with it.
class CreatedProbe : public CWnd {
public:
    bool sawCreate = false;

protected:
    // Runs while CreateEx is still working, so the flag proves that the object was attached before
    // WM_CREATE arrived. The base result is passed on, because -1 would cancel the creation.
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        sawCreate = true;
        return CWnd::OnCreate(cs);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CreatedProbe, CWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(SubclassTest, CreateExAttachesBeforeTheFirstMessageAndTheObjectDestroysItsWindow) {
    HWND hwnd = nullptr;
    {
        // The opposite of a subclassed window: here the object made the window, so leaving the
        // scope destroys it. The handle is copied out first to be tested afterwards.
        CreatedProbe probe;
        ASSERT_TRUE(probe.CreateEx(0, nullptr, "created", WS_OVERLAPPEDWINDOW, 0, 0, 100, 60, nullptr, nullptr));
        hwnd = probe.m_hWnd;
        EXPECT_TRUE(probe.sawCreate);
        EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), &probe);
    }
    EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
}  // namespace afx_tests

namespace afx_tests {
namespace {

// Keeps the temporary wrapper it makes while handling a message.
class WrapperMaker : public CWnd {
public:
    HWND target = nullptr;
    CWnd* made = nullptr;

protected:
    // FromHandle makes a temporary wrapper here, which lasts until this message has been handled;
    // the pointer kept in made is stale after that.
    LRESULT OnMake(WPARAM, LPARAM) {
        made = CWnd::FromHandle(target);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(WrapperMaker, CWnd)
ON_MESSAGE(kMappedMessage, &WrapperMaker::OnMake)
END_MESSAGE_MAP()

TEST_F(SubclassTest, WrappersMadeInAHandlerGoWhenItsMessageEndsAndOthersStay) {
    HWND outsideTarget = CreatePlainWindow();
    HWND insideTarget = CreatePlainWindow();
    WrapperMaker maker;
    ASSERT_TRUE(maker.SubclassWindow(CreatePlainWindow()));
    maker.target = insideTarget;

    // Made before the message is sent, and so outside its handling: the cleanup at the end of that
    // message must spare this wrapper.
    CWnd* heldOutside = CWnd::FromHandle(outsideTarget);
    maker.SendMessage(kMappedMessage);
    // Shows that the handler ran. The pointer may be compared with null but not followed, as its
    // wrapper is already freed.
    ASSERT_NE(maker.made, nullptr);
    EXPECT_EQ(heldOutside->m_hWnd, outsideTarget) << "a message sent meanwhile leaves the caller's wrapper alone";
    EXPECT_EQ(CWnd::FromHandle(outsideTarget), heldOutside);
    // The handler's wrapper was freed; a new one stands for the window now
    // (its address may or may not be reused, so only its handle is checked).
    EXPECT_EQ(CWnd::FromHandle(insideTarget)->m_hWnd, insideTarget);
}

}  // namespace
}  // namespace afx_tests
