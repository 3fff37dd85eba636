// The tooltip control. Its tools are rectangles of windows (or whole windows,
// TTF_IDISHWND); the tools' windows relay their mouse messages, and the tip
// follows them through four phases:
//   Idle     the pointer is over no tool
//   Waiting  over a tool, the show timer runs; every move restarts it, so the
//            tip comes only once the pointer rests
//   Shown    the tip is on the screen until the pointer leaves the tool, a
//            button goes down, or the autopop delay ends
//   Spent    hidden by a click or by autopop; as Windows does, the tip stays
//            away until the pointer has left the tool
// The relayed messages stop once the pointer is off the tool's window, so a
// timer checks where the pointer is while a tool is under it.
#include "platform/win/controls/ToolTipControl.h"

#include <algorithm>
#include <vector>

#include "platform/win/Resources.h"
#include "platform/win/controls/ControlSupport.h"
#include "platform/win/controls/ToolTipGeometry.h"

namespace win::controls {

namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kAutopopTimer = 2;
constexpr UINT_PTR kLeaveCheckTimer = 3;
constexpr UINT kLeaveCheckMs = 100;

constexpr int kDefaultInitialMs = 500;
constexpr int kDefaultAutopopMs = 5000;
constexpr int kDefaultReshowMs = 100;
// Wrapping wants room for a word at least.
constexpr int kNarrowestWrapWidth = 8;

// A tool is identified by hwnd and id together, so one window can hold several tools with
// different ids. With TTF_IDISHWND the id is itself the window handle.
struct Tool {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT flags = 0;
    RECT rect;  // in hwnd's client coordinates; unused with TTF_IDISHWND
    std::string text;

    bool Is(HWND window, UINT_PTR toolId) const { return hwnd == window && id == toolId; }
    // The window the tool lies in and its area there.
    HWND Window() const { return (flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(id) : hwnd; }
    // A whole-window tool's area is read at each call, so it follows the window when that is
    // resized.
    RECT Area() const { return (flags & TTF_IDISHWND) ? ClientRectOf(Window()) : rect; }
};

struct Delays {
    int initial = kDefaultInitialMs;
    int autopop = kDefaultAutopopMs;
    int reshow = kDefaultReshowMs;
};

class ToolTipControl {
public:
    // The style is taken once, at creation; the checks for TTS_ALWAYSTIP and TTS_NOPREFIX use this
    // copy.
    ToolTipControl(HWND hwnd, const CREATESTRUCTA& cs) : m_hwnd(hwnd), m_style(static_cast<DWORD>(cs.style)) {}

    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

    bool IsShown() const { return m_phase == Phase::Shown && IsWindowVisible(m_hwnd); }
    std::string ShownText() const;
    // Matches by window alone and ignores rectangles, so the first tool added for a window
    // answers. The pointer is good only until the tool list or that text changes.
    const std::string* TextFor(HWND window) const {
        for (const Tool& tool : m_tools)
            if (tool.Window() == window) return &tool.text;
        return nullptr;
    }

private:
    enum class Phase { Idle, Waiting, Shown, Spent };

    // ---- the tools
    BOOL AddTool(const TOOLINFOA* info);
    void DelTool(const TOOLINFOA* info);
    void UpdateTipText(const TOOLINFOA* info);
    Tool* FindTool(HWND hwnd, UINT_PTR id);
    Tool* CurrentTool();
    // The tool under a point of `window`'s client area.
    Tool* ToolAt(HWND window, POINT pt);
    bool PointerIsOver(const Tool& tool) const;
    bool MayShowFor(const Tool& tool) const;

    // ---- what drives the tip
    void Relay(const MSG* msg);
    void OnPointerOver(HWND window, POINT pt);
    void OnButtonDown();
    void OnTimer(UINT_PTR id);
    void StartWaiting(int delayMs);
    void ShowTip();
    void Spend();
    void LeaveTool();
    void Activate(bool active);
    void SetDelayTime(DWORD which, int ms);
    int DelayTime(DWORD which) const;

    // ---- the window
    HFONT Font() const;
    SIZE TextExtent(const Tool& tool) const;
    UINT TextFormat() const;
    void PlaceAndShow(const Tool& tool);
    void HideWindow();
    void Paint(HDC dc);
    void PaintBackground(HDC dc, const RECT& client) const;
    void PaintText(HDC dc, const RECT& client) const;

    HWND m_hwnd;
    DWORD m_style;
    std::vector<Tool> m_tools;
    bool m_active = true;
    Phase m_phase = Phase::Idle;
    // Kept as a key rather than a pointer, because adding or erasing tools can move the elements
    // of m_tools. A null window means there is no current tool.
    HWND m_currentWindow = nullptr;  // the current tool's key: its hwnd and id
    UINT_PTR m_currentId = 0;
    // The delay the current wait began with, so a move restarts the same wait: 100 after a change
    // between tools, 500 for a first tool, with the defaults.
    int m_waitMs = kDefaultInitialMs;
    POINT m_pointer;  // screen; where the pointer was last seen over the tool
    // Negative means one unwrapped line per line of text; 0 and above turn wrapping on.
    int m_maxWidth = -1;
    Delays m_delays;
    HFONT m_font = nullptr;
};

StateTable<ToolTipControl>& ToolTips() {
    static StateTable<ToolTipControl> table;
    return table;
}

std::vector<HWND>& ToolTipWindows() {
    static std::vector<HWND> windows;
    return windows;
}

LRESULT ToolTipProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The list is what the two search functions at the end walk, so a handle is entered at
    // creation and has to leave it at the window's last message.
    if (msg == WM_CREATE) ToolTipWindows().push_back(hwnd);
    if (msg == WM_NCDESTROY) std::erase(ToolTipWindows(), hwnd);
    return DispatchToControl(ToolTips(), hwnd, msg, wParam, lParam);
}

const TOOLINFOA* InfoFrom(LPARAM lParam) { return reinterpret_cast<const TOOLINFOA*>(lParam); }

LRESULT ToolTipControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        return 0;
    case WM_DESTROY:
        KillTimer(m_hwnd, kShowTimer);
        KillTimer(m_hwnd, kAutopopTimer);
        KillTimer(m_hwnd, kLeaveCheckTimer);
        return 0;
    case WM_PAINT:
        return PaintBetweenBeginAndEnd(m_hwnd, [this](HDC dc) { Paint(dc); });
    // Paint fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        // A click on the tip must not activate it: MayShowFor compares the active window with the
        // tool's top-level window.
        return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // The pointer reached the tip itself: it gets out of the way.
        Spend();
        return 0;
    case WM_TIMER:
        OnTimer(static_cast<UINT_PTR>(wParam));
        return 0;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        if (IsShown()) {
            if (Tool* tool = CurrentTool()) PlaceAndShow(*tool);
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case TTM_ADDTOOLA:
        return AddTool(InfoFrom(lParam));
    case TTM_DELTOOLA:
        DelTool(InfoFrom(lParam));
        return 0;
    case TTM_UPDATETIPTEXTA:
        UpdateTipText(InfoFrom(lParam));
        return 0;
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(m_tools.size());
    case TTM_RELAYEVENT:
        Relay(reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_ACTIVATE:
        Activate(wParam != 0);
        return 0;
    case TTM_SETMAXTIPWIDTH: {
        const int previous = m_maxWidth;
        // Any negative width is stored as -1, and the caller gets the former limit back.
        m_maxWidth = static_cast<int>(lParam) < 0 ? -1 : static_cast<int>(lParam);
        return previous;
    }
    case TTM_GETMAXTIPWIDTH:
        return m_maxWidth;
    case TTM_SETDELAYTIME:
        // The low word is read as signed, so 0xFFFF becomes -1 and asks for the default; the
        // longest delay that can be set is 32767.
        SetDelayTime(static_cast<DWORD>(wParam), static_cast<short>(LOWORD(lParam)));
        return 0;
    case TTM_GETDELAYTIME:
        return DelayTime(static_cast<DWORD>(wParam));
    case TTM_POP:
        Spend();
        return 0;
    default:
        return DefWindowProcA(m_hwnd, msg, wParam, lParam);
    }
}

// ---- the tools -------------------------------------------------------------

BOOL ToolTipControl::AddTool(const TOOLINFOA* info) {
    // The hwnd and id pair must be unique, since FindTool returns the first match; a repeated pair
    // is refused and the existing tool stays as it was.
    if (!info || !info->hwnd || FindTool(info->hwnd, info->uId)) return FALSE;
    Tool tool;
    tool.hwnd = info->hwnd;
    tool.id = info->uId;
    tool.flags = info->uFlags;
    tool.rect = info->rect;
    tool.text = info->lpszText ? info->lpszText : "";
    m_tools.push_back(std::move(tool));
    return TRUE;
}

void ToolTipControl::DelTool(const TOOLINFOA* info) {
    if (!info) return;
    // Leaving comes before erasing, so the tip is hidden and its timers stopped while the key
    // still names an existing tool.
    if (info->hwnd == m_currentWindow && info->uId == m_currentId) LeaveTool();
    std::erase_if(m_tools, [info](const Tool& tool) { return tool.Is(info->hwnd, info->uId); });
}

void ToolTipControl::UpdateTipText(const TOOLINFOA* info) {
    if (!info) return;
    Tool* tool = FindTool(info->hwnd, info->uId);
    if (!tool) return;
    std::string text = info->lpszText ? info->lpszText : "";
    // Owners may send the same text repeatedly; returning here spares a visible tip from being
    // placed and repainted each time.
    if (text == tool->text) return;
    tool->text = std::move(text);
    if (IsShown() && tool == CurrentTool()) PlaceAndShow(*tool);
}

Tool* ToolTipControl::FindTool(HWND hwnd, UINT_PTR id) {
    auto it = std::find_if(m_tools.begin(), m_tools.end(), [&](const Tool& tool) { return tool.Is(hwnd, id); });
    return it == m_tools.end() ? nullptr : &*it;
}

Tool* ToolTipControl::CurrentTool() { return m_currentWindow ? FindTool(m_currentWindow, m_currentId) : nullptr; }

// Where areas overlap, the tool added first wins. PtInRect leaves out the right and bottom edges,
// so adjoining rectangles do not share a point.
Tool* ToolTipControl::ToolAt(HWND window, POINT pt) {
    for (Tool& tool : m_tools) {
        if (tool.Window() != window) continue;
        const RECT area = tool.Area();
        if (PtInRect(&area, pt)) return &tool;
    }
    return nullptr;
}

bool ToolTipControl::PointerIsOver(const Tool& tool) const {
    const HWND window = tool.Window();
    if (!IsWindow(window) || !IsWindowVisible(window)) return false;
    POINT pt;
    GetCursorPos(&pt);
    const HWND under = WindowFromPoint(pt);
    // A child of the tool's window still counts as the tool, but another window lying over it does
    // not, even when the point is inside the area.
    if (under != window && !IsChild(window, under)) return false;
    ScreenToClient(window, &pt);
    const RECT area = tool.Area();
    return PtInRect(&area, pt) != FALSE;
}

// As on Windows, a tip shows only for the active window unless asked to
// show always.
bool ToolTipControl::MayShowFor(const Tool& tool) const {
    if (m_style & TTS_ALWAYSTIP) return true;
    const HWND active = GetActiveWindow();
    // The active window is a top-level one, so a tool in a nested child is compared through its
    // root. With no active window nothing shows.
    return active && active == GetAncestor(tool.Window(), GA_ROOT);
}

// ---- what drives the tip ---------------------------------------------------

void ToolTipControl::Relay(const MSG* msg) {
    if (!msg || !m_active) return;
    switch (msg->message) {
    case WM_MOUSEMOVE:
        OnPointerOver(msg->hwnd, PointFromLParam(msg->lParam));
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
        OnButtonDown();
        return;
    case WM_MOUSELEAVE: {
        const Tool* tool = CurrentTool();
        // A leave message from a window other than the current tool's is ignored, as it may arrive
        // after the pointer has already entered the next tool.
        if (tool && tool->Window() == msg->hwnd) LeaveTool();
        return;
    }
    default:
        return;
    }
}

void ToolTipControl::OnPointerOver(HWND window, POINT pt) {
    Tool* tool = ToolAt(window, pt);
    if (!tool || !MayShowFor(*tool)) {
        LeaveTool();
        return;
    }
    // Recorded on every move over a tool, before the same-tool test, so the tip appears where the
    // pointer came to rest and a later text change places it by the latest position.
    m_pointer = pt;
    ClientToScreen(window, &m_pointer);
    // Shown and Spent pass through unchanged: moving within the tool neither shifts a visible tip
    // nor brings back one that was hidden.
    if (tool->Is(m_currentWindow, m_currentId)) {
        // Still over the same tool: only a tip that is waiting for rest cares.
        if (m_phase == Phase::Waiting) StartWaiting(m_waitMs);
        return;
    }
    // Only a tip still on screen earns the short delay. After a click, or a gap between tools that
    // led to LeaveTool, the next tool waits the initial delay.
    const bool wasShown = m_phase == Phase::Shown;
    HideWindow();
    KillTimer(m_hwnd, kAutopopTimer);
    m_currentWindow = tool->hwnd;
    m_currentId = tool->id;
    // From one tool to the next, the tip moves over after the short delay.
    StartWaiting(wasShown ? m_delays.reshow : m_delays.initial);
    SetTimer(m_hwnd, kLeaveCheckTimer, kLeaveCheckMs, nullptr);
}

void ToolTipControl::OnButtonDown() {
    if (m_phase == Phase::Waiting || m_phase == Phase::Shown) Spend();
}

void ToolTipControl::OnTimer(UINT_PTR id) {
    switch (id) {
    case kShowTimer:
        // Windows timers repeat until killed, so the show and autopop timers are stopped on their
        // first tick to act once.
        KillTimer(m_hwnd, kShowTimer);
        if (m_phase == Phase::Waiting) ShowTip();
        return;
    case kAutopopTimer:
        KillTimer(m_hwnd, kAutopopTimer);
        if (m_phase == Phase::Shown) Spend();
        return;
    case kLeaveCheckTimer: {
        const Tool* tool = CurrentTool();
        // Besides a departed pointer, this catches a deleted or hidden tool and a change of active
        // window, none of which need send a mouse message here.
        if (!tool || !PointerIsOver(*tool) || !MayShowFor(*tool)) LeaveTool();
        return;
    }
    default:
        return;
    }
}

void ToolTipControl::StartWaiting(int delayMs) {
    m_phase = Phase::Waiting;
    m_waitMs = delayMs;
    // Setting a timer under an id already in use replaces it, which is how each move pushes the
    // tip back by the full delay.
    SetTimer(m_hwnd, kShowTimer, static_cast<UINT>(std::max(0, delayMs)), nullptr);
}

void ToolTipControl::ShowTip() {
    Tool* tool = CurrentTool();
    // Things may have changed during the wait without a relayed message, so the conditions are
    // tested again before anything appears.
    if (!tool || !PointerIsOver(*tool) || !MayShowFor(*tool)) {
        LeaveTool();
        return;
    }
    // A tool without text shows nothing, as on Windows.
    if (tool->text.empty()) {
        // Spent rather than Idle keeps the tool current, so further moves over it do not start new
        // waits; the leave check still runs and ends this state.
        m_phase = Phase::Spent;
        return;
    }
    m_phase = Phase::Shown;
    PlaceAndShow(*tool);
    // The autopop time starts only here, so a new text or font given to a visible tip does not
    // prolong it.
    SetTimer(m_hwnd, kAutopopTimer, static_cast<UINT>(std::max(0, m_delays.autopop)), nullptr);
}

// The leave check timer is deliberately not stopped: it notices the pointer leaving and returns
// the tip to Idle. Without a current tool the phase stays as it is.
void ToolTipControl::Spend() {
    KillTimer(m_hwnd, kShowTimer);
    KillTimer(m_hwnd, kAutopopTimer);
    HideWindow();
    if (m_currentWindow) m_phase = Phase::Spent;
}

// The one way back to Idle: timers, window, phase and key are reset together, so Idle goes with a
// null m_currentWindow. Calling it when already idle does no harm.
void ToolTipControl::LeaveTool() {
    KillTimer(m_hwnd, kShowTimer);
    KillTimer(m_hwnd, kAutopopTimer);
    KillTimer(m_hwnd, kLeaveCheckTimer);
    HideWindow();
    m_phase = Phase::Idle;
    m_currentWindow = nullptr;
    m_currentId = 0;
}

void ToolTipControl::Activate(bool active) {
    if (active == m_active) return;
    m_active = active;
    // Going inactive drops the current tool, and Relay then ignores messages; after reactivation
    // the next move over a tool starts a fresh wait.
    if (!active) LeaveTool();
}

// New delays apply when a timer is next started from them; one already running keeps its time.
void ToolTipControl::SetDelayTime(DWORD which, int ms) {
    const bool reset = ms < 0;
    switch (which) {
    case TTDT_AUTOMATIC:
        m_delays.initial = reset ? kDefaultInitialMs : ms;
        // The other two derive from the one value: 500 gives an autopop of 5000 and a reshow of
        // 100, the same as the defaults. The division drops fractions, so 4 gives a reshow of 0.
        m_delays.autopop = reset ? kDefaultAutopopMs : 10 * ms;
        m_delays.reshow = reset ? kDefaultReshowMs : ms / 5;
        return;
    case TTDT_INITIAL:
        m_delays.initial = reset ? kDefaultInitialMs : ms;
        return;
    case TTDT_AUTOPOP:
        m_delays.autopop = reset ? kDefaultAutopopMs : ms;
        return;
    case TTDT_RESHOW:
        m_delays.reshow = reset ? kDefaultReshowMs : ms;
        return;
    default:
        return;
    }
}

int ToolTipControl::DelayTime(DWORD which) const {
    switch (which) {
    case TTDT_AUTOPOP:
        return m_delays.autopop;
    case TTDT_RESHOW:
        return m_delays.reshow;
    case TTDT_INITIAL:
    case TTDT_AUTOMATIC:
        return m_delays.initial;
    default:
        return 0;
    }
}

// ---- the window ------------------------------------------------------------

// The font given to the tip, else the font of the window the tools are in
// (the dialog's), else the system's.
HFONT ToolTipControl::Font() const {
    if (m_font) return m_font;
    // The owner is asked at each use, so a font it changes later is picked up the next time the
    // tip is measured or painted.
    if (HWND owner = GetParent(m_hwnd)) {
        if (auto font = reinterpret_cast<HFONT>(SendMessageA(owner, WM_GETFONT, 0, 0))) return font;
    }
    return EffectiveFont(nullptr);
}

UINT ToolTipControl::TextFormat() const {
    UINT format = DT_LEFT | DT_TOP;
    // Measuring and drawing both take their flags from here; if they differed, lines could break
    // at other places than the window was sized for.
    if (m_maxWidth >= 0) format |= DT_WORDBREAK;
    if (m_style & TTS_NOPREFIX) format |= DT_NOPREFIX;
    return format;
}

SIZE ToolTipControl::TextExtent(const Tool& tool) const {
    MeasuringDC measure(Font());
    const int wrapWidth = std::max(kNarrowestWrapWidth, m_maxWidth);
    // Only the right edge matters to the measurement: a limit of 3 is raised to 8, and without a
    // limit 32767 leaves the line practically unbounded. DT_CALCRECT draws nothing and writes the
    // needed size into the box.
    RECT box{0, 0, m_maxWidth >= 0 ? wrapWidth : 0x7FFF, 0};
    DrawTextA(measure.Dc(), tool.text.c_str(), -1, &box, TextFormat() | DT_CALCRECT);
    LONG width = box.right - box.left;
    // A word longer than the limit is cut rather than widen the tip.
    if (m_maxWidth >= 0) width = std::min<LONG>(width, wrapWidth);
    return SIZE{width, box.bottom - box.top};
}

void ToolTipControl::PlaceAndShow(const Tool& tool) {
    const SIZE size = ToolTipGeometry::WindowSizeFor(TextExtent(tool));
    const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const POINT at = ToolTipGeometry::Placement(m_pointer, size, screen);
    // The window text carries the tip's text: PaintText and ShownText read it back from there
    // instead of from the tool.
    SetWindowTextA(m_hwnd, tool.text.c_str());
    // Neither this call nor SW_SHOWNA activates the tip, so the tool's window stays active and the
    // leave check does not hide the tip at once.
    SetWindowPos(m_hwnd, HWND_TOPMOST, at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE);
    ShowWindow(m_hwnd, SW_SHOWNA);
    // A new text may need the same size, in which case moving and showing alone would not cause a
    // repaint.
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

void ToolTipControl::HideWindow() {
    if (IsWindowVisible(m_hwnd)) ShowWindow(m_hwnd, SW_HIDE);
}

std::string ToolTipControl::ShownText() const {
    const int length = GetWindowTextLengthA(m_hwnd);
    // One extra byte takes the terminating null that GetWindowTextA writes; the resize below
    // removes it again.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    GetWindowTextA(m_hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void ToolTipControl::Paint(HDC dc) {
    const RECT client = ClientRectOf(m_hwnd);
    PaintBackground(dc, client);
    PaintText(dc, client);
}

void ToolTipControl::PaintBackground(HDC dc, const RECT& client) const {
    FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
    // The frame goes on after the fill, which would otherwise cover it.
    FrameRect(dc, &client, GetSysColorBrush(COLOR_INFOTEXT));
}

void ToolTipControl::PaintText(HDC dc, const RECT& client) const {
    RECT text = ToolTipGeometry::TextRect(client);
    ScopedFont font(dc, Font());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    const std::string shown = ShownText();
    DrawTextA(dc, shown.c_str(), -1, &text, TextFormat());
}

}  // namespace

void RegisterToolTipClass() {
    WNDCLASSA wc;
    // Lets Windows keep the pixels under the tip and put them back when it hides, sparing the
    // windows below a repaint.
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = ToolTipProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = TOOLTIPS_CLASS;
    RegisterClassA(&wc);
}

std::optional<ShownToolTip> FindShownToolTip() {
    for (HWND hwnd : ToolTipWindows()) {
        // The shared pointer keeps the control alive while its window is queried. The first
        // visible tip is returned, with its rectangle in screen coordinates.
        std::shared_ptr<ToolTipControl> tip = ToolTips().Find(hwnd);
        if (!tip || !tip->IsShown()) continue;
        RECT rect;
        GetWindowRect(hwnd, &rect);
        return ShownToolTip{hwnd, tip->ShownText(), rect};
    }
    return std::nullopt;
}

std::string ToolTipTextFor(HWND window) {
    for (HWND hwnd : ToolTipWindows()) {
        auto tip = ToolTips().Find(hwnd);
        // The text is returned as a copy, so it outlasts the tool. A tool with an empty text also
        // ends the search, and the caller cannot tell that from finding no tool.
        if (const std::string* text = tip ? tip->TextFor(window) : nullptr) return *text;
    }
    return {};
}

}  // namespace win::controls
