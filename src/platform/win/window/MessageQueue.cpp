/*
 * Holds the message queues and joins them to GLib's main loop. RetrieveMessage fixes the order:
 * posted messages, then input, then painting, then timers. Two paths draw on it: the GLib source
 * takes one message per dispatch and hands it to DispatchFromLoop, while PeekMessageA and
 * GetMessageA give messages to a caller with its own loop. Posting takes a lock and works from
 * other threads; sending is a direct call and is confined to the GUI thread.
 */
#include "platform/win/window/MessageQueue.h"

#include <glib.h>

#include <deque>
#include <mutex>

#include "platform/system/DebugLog.h"
#include "platform/win/window/InputRouting.h"
#include "platform/win/window/Painting.h"
#include "platform/win/window/Timers.h"
#include "platform/win/window/WindowHooks.h"
#include "platform/win/window/WindowTable.h"

namespace win::core {
namespace {

struct RawInput {
    HWND top = nullptr;
    display::InputEvent event;
};

std::mutex g_postedMutex;
std::deque<MSG> g_posted;    // guarded by g_postedMutex
std::deque<RawInput> g_raw;  // GUI thread only
std::deque<MSG> g_cooked;    // input already turned into messages

POINT g_messagePos;

// Both bounds zero means no filter; otherwise both ends are included.
bool InRange(UINT message, UINT min, UINT max) { return (min == 0 && max == 0) || (message >= min && message <= max); }

// A null filter also lets through messages that have no window.
bool MatchesWindow(HWND msgHwnd, HWND filter) { return !filter || msgHwnd == filter || IsChild(filter, msgHwnd); }

// Takes the oldest match and leaves those it skipped in their order. The lock ends with this
// function, so a window procedure that handles the message can post without a deadlock.
bool TakePosted(MSG* msg, HWND filter, UINT min, UINT max, bool remove) {
    std::lock_guard lock(g_postedMutex);
    for (auto it = g_posted.begin(); it != g_posted.end(); ++it) {
        if (MatchesWindow(it->hwnd, filter) && InRange(it->message, min, max)) {
            *msg = *it;
            if (remove) {
                g_posted.erase(it);
            }
            return true;
        }
    }
    return false;
}

bool TakeInput(MSG* msg, HWND filter, UINT min, UINT max, bool remove) {
    // Input becomes messages only when it is taken, so that capture, focus
    // and enabling set by earlier messages decide where it goes.
    while (g_cooked.empty() && !g_raw.empty()) {
        RawInput raw = std::move(g_raw.front());
        // Removed before it is cooked, because CookInput runs window procedures, and one that
        // pumps messages would otherwise meet the same event again.
        g_raw.pop_front();
        // An event may yield no message, and then the next one is tried. It may also yield
        // several: the text "ab" leaves two WM_CHAR messages, and later events wait until both are
        // taken.
        CookInput(raw.top, raw.event, g_cooked);
    }
    for (auto it = g_cooked.begin(); it != g_cooked.end(); ++it) {
        if (MatchesWindow(it->hwnd, filter) && InRange(it->message, min, max)) {
            *msg = *it;
            if (remove) {
                g_cooked.erase(it);
            }
            return true;
        }
    }
    return false;
}

bool IsKeyboardMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP || message == WM_SYSCHAR;
}

// A timeout of 0 means do not sleep. Otherwise the loop sleeps at most until the next timer is
// due.
gboolean SourcePrepare(GSource*, gint* timeout) {
    if (AnythingReady()) {
        *timeout = 0;
        return TRUE;
    }
    *timeout = MsUntilNextTimer();
    return FALSE;
}

gboolean SourceCheck(GSource*) { return AnythingReady(); }

// True while GetMessageA waits, so the source can end the wait without taking the message meant
// for that caller.
bool g_dispatchSuspended = false;

gboolean SourceDispatch(GSource*, GSourceFunc, gpointer) {
    if (g_dispatchSuspended) {
        return G_SOURCE_CONTINUE;
    }
    MSG msg;
    // One message per dispatch, so the other sources on the same context get their turn in
    // between.
    if (RetrieveMessage(&msg, nullptr, 0, 0, true)) {
        DispatchFromLoop(msg);
    }
    return G_SOURCE_CONTINUE;
}

GSourceFuncs g_sourceFuncs = {SourcePrepare, SourceCheck, SourceDispatch, nullptr, nullptr, nullptr};

}  // namespace

// Called from every entry point that may come first, also from other threads through PostMessageA,
// hence the once flag.
void EnsureMessageSource() {
    static std::once_flag once;
    std::call_once(once, [] {
        GSource* source = g_source_new(&g_sourceFuncs, sizeof(GSource));
        // Modal loops run inside a dispatch of this source.
        g_source_set_can_recurse(source, TRUE);
        g_source_set_name(source, "tonecast window messages");
        g_source_attach(source, nullptr);
        // The context holds its own reference after the attach, so the source lives on.
        g_source_unref(source);
    });
}

// A sleeping loop does not notice a push into a queue; it has to be woken. GLib allows this call
// from any thread.
void WakeLoop() { g_main_context_wakeup(nullptr); }

void SuspendLoopDispatch(bool suspended) { g_dispatchSuspended = suspended; }

// `g_raw` has no lock, so this belongs to the GUI thread.
void PushInput(HWND top, const display::InputEvent& event) {
    EnsureMessageSource();
    g_raw.push_back(RawInput{top, event});
    WakeLoop();
}

// Compares exact handles, so messages for children stay unless this is called for them too.
void PurgeMessagesFor(HWND hwnd) {
    {
        std::lock_guard lock(g_postedMutex);
        std::erase_if(g_posted, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
    }
    std::erase_if(g_cooked, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
    std::erase_if(g_raw, [hwnd](const RawInput& r) { return r.top == hwnd; });
    KillTimersOf(hwnd);
}

bool RetrieveMessage(MSG* msg, HWND filter, UINT min, UINT max, bool remove) {
    *msg = MSG{};
    if (TakePosted(msg, filter, min, max, remove) || TakeInput(msg, filter, min, max, remove)) {
        return true;
    }
    if (InRange(WM_PAINT, min, max)) {
        // WM_PAINT is never stored: it is made up from a window's update region, whatever `remove`
        // says, and keeps coming back until that region is validated.
        if (HWND paint = FirstWindowNeedingPaint(filter)) {
            msg->hwnd = paint;
            msg->message = WM_PAINT;
            msg->time = GetTickCount();
            return true;
        }
    }
    if (InRange(WM_TIMER, min, max)) {
        return TakeDueTimer(msg, filter, remove);
    }
    return false;
}

// Must look at the same sources as RetrieveMessage. If it missed one, the loop would sleep on
// waiting work; if it reported something that cannot be taken, the loop would spin.
bool AnythingReady() {
    {
        std::lock_guard lock(g_postedMutex);
        if (!g_posted.empty()) {
            return true;
        }
    }
    if (!g_raw.empty() || !g_cooked.empty() || FirstWindowNeedingPaint(nullptr)) {
        return true;
    }
    return MsUntilNextTimer() == 0;
}

void DispatchFromLoop(const MSG& taken) {
    MSG msg = taken;
    // The hook gets a local copy that it may alter, and what it leaves there is what gets
    // dispatched if it returns false.
    if (Hooks().preTranslate && Find(msg.hwnd) && Hooks().preTranslate(&msg)) {
        return;
    }
    if (IsKeyboardMessage(msg.message) && Find(msg.hwnd) && Hooks().dialogKeyboard) {
        // Changes made by the keyboard hook stay in this second copy. The window is looked up
        // again above because the first hook may have destroyed it.
        MSG copy = msg;
        if (Hooks().dialogKeyboard(RootOf(msg.hwnd), &copy)) {
            return;
        }
    }
    if (msg.message != WM_PAINT) {
        DispatchMessageA(&msg);
        return;
    }
    WindowRecord* w = Find(msg.hwnd);
    // Compared with the region after the dispatch: if the two are equal, nothing was painted. A
    // window that validated only a part has a different region and is simply asked again.
    Region before = w ? w->update : Region{};
    DispatchMessageA(&msg);
    // A window proc that answers WM_PAINT without BeginPaint would be asked
    // again and again; take its update region away so that the loop goes on.
    w = Find(msg.hwnd);
    if (w && !w->update.empty() && w->update == before) {
        sys::DebugLogF("win", "window %p did not validate its update region in WM_PAINT", static_cast<void*>(msg.hwnd));
        ValidateRect(msg.hwnd, nullptr);
    }
}

void NoteMessageInfo(POINT screenPt) { g_messagePos = screenPt; }

}  // namespace win::core

using namespace win::core;

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!OnGuiThread()) {
        // Sent messages are direct calls; another thread must post instead.
        sys::DebugLogF("win", "SendMessageA called outside the GUI thread; message %u dropped", msg);
        return 0;
    }
    WindowRecord* w = Find(hwnd);
    if (!w || !w->proc) {
        return 0;
    }
    // Runs before this function returns, so pointers to the sender's locals are valid in lParam.
    // The window may be destroyed by the time the call comes back.
    return w->proc(hwnd, msg, wParam, lParam);
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    bool gui = OnGuiThread();
    // The window table belongs to the GUI thread: from another thread the
    // handle is checked when the message is dispatched.
    if (gui && hwnd && !Find(hwnd)) {
        return FALSE;
    }
    EnsureMessageSource();
    MSG m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    {
        std::lock_guard lock(g_postedMutex);
        g_posted.push_back(m);
    }
    WakeLoop();
    return TRUE;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessageA(item, msg, wParam, lParam) : 0;
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg) {
        return FALSE;
    }
    bool remove = (removeFlags & PM_REMOVE) != 0;
    if (RetrieveMessage(msg, hwnd, filterMin, filterMax, remove)) {
        return TRUE;
    }
    int exitCode = 0;
    // Quit comes last: it is reported when nothing else was found and no message range was asked
    // for. Peeking without PM_REMOVE leaves it pending.
    if (IsQuitPending(&exitCode) && (filterMin == 0 && filterMax == 0)) {
        *msg = MSG{};
        msg->message = WM_QUIT;
        msg->wParam = static_cast<WPARAM>(exitCode);
        if (remove) {
            ConsumeQuit();
        }
        return TRUE;
    }
    return FALSE;
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg) {
        return -1;
    }
    EnsureMessageSource();
    for (;;) {
        if (PeekMessageA(msg, hwnd, filterMin, filterMax, PM_REMOVE)) {
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        // Wait for something to arrive without letting the window system's
        // source dispatch it: this caller does.
        SuspendLoopDispatch(true);
        // Sleeps until some source is ready. Other GLib sources run as usual, and then the queue
        // is tried again, since the wake-up may have had nothing to do with messages.
        g_main_context_iteration(nullptr, TRUE);
        SuspendLoopDispatch(false);
    }
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg) {
        return 0;
    }
    // A timer with a callback carries the function's address in lParam, and that function is
    // called in place of the window procedure. If it named a window that has since gone, the tick
    // is dropped.
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        if (msg->hwnd && !Find(msg->hwnd)) {
            return 0;
        }
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    WindowRecord* w = Find(msg->hwnd);
    if (!w || !w->proc) {
        return 0;
    }
    return w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessagePos() {
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(g_messagePos.x), static_cast<WORD>(g_messagePos.y)));
}

// Microseconds to milliseconds, cut to 32 bits, so the count wraps after about 49.7 days. Compare
// two values by unsigned subtraction, not by which is larger.
DWORD GetTickCount() { return static_cast<DWORD>(g_get_monotonic_time() / 1000); }
