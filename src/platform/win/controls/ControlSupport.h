// What every standard control shares: the table of per-window state, the
// notifications to the parent, the control's font and colours, and the
// keyboard state of the modifiers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/win/Controls.h"
#include "platform/win/Gdi.h"
#include "platform/win/window/AccessibleEvents.h"

namespace win::controls {

// Per-window state of one control class. Lookups hand out a shared pointer so
// that a control destroyed by its parent's handler (in the middle of its own
// message) stays valid memory until that message returns.
template <class State>
class StateTable {
public:
    std::shared_ptr<State> Find(HWND hwnd) const {
        auto it = m_states.find(hwnd);
        return it == m_states.end() ? nullptr : it->second;
    }
    void Insert(HWND hwnd, std::shared_ptr<State> state) { m_states[hwnd] = std::move(state); }
    void Erase(HWND hwnd) { m_states.erase(hwnd); }

private:
    std::unordered_map<HWND, std::shared_ptr<State>> m_states;
};

// Mouse and keyboard messages: the ones a disabled window never acts upon.
bool IsUserInputMessage(UINT msg);

// The window procedure of a control class: state made at WM_CREATE, dropped
// at WM_DESTROY, input to a disabled control dropped here, in one place.
template <class State>
LRESULT DispatchToControl(StateTable<State>& table, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        auto state = std::make_shared<State>(hwnd, cs ? *cs : CREATESTRUCTA{});
        table.Insert(hwnd, state);
        return state->Handle(msg, wParam, lParam);
    }
    std::shared_ptr<State> state = table.Find(hwnd);
    if (!state) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (msg == WM_DESTROY) {
        table.Erase(hwnd);
        return state->Handle(msg, wParam, lParam);
    }
    if (IsUserInputMessage(msg) && !IsWindowEnabled(hwnd)) return DefWindowProcA(hwnd, msg, wParam, lParam);
    return state->Handle(msg, wParam, lParam);
}

// Sends WM_COMMAND(MAKEWPARAM(id, code), hwnd) to the parent. Returns whether
// the control still exists afterwards: the handler may have destroyed it.
bool NotifyParentCommand(HWND hwnd, WORD code);
// Sends WM_NOTIFY with a bare NMHDR; same return as above.
bool NotifyParentNmhdr(HWND hwnd, UINT code);

// The font set by WM_SETFONT, else the default GUI font.
HFONT EffectiveFont(HFONT font);
// Asks the parent for the background brush with WM_CTLCOLORxxx after setting
// the DC's colours to the defaults given; the parent may change them.
HBRUSH AskParentForColors(HWND hwnd, HDC dc, UINT ctlColorMsg, int defaultText, int defaultBack);

bool IsShiftDown();
bool IsControlDown();
bool IsAltDown();
POINT PointFromLParam(LPARAM lParam);
RECT ClientRectOf(HWND hwnd);
LONG StyleOf(HWND hwnd);
DWORD ExStyleOf(HWND hwnd);
// Line height of a font as text is laid out (tmHeight).
int FontHeight(HFONT font);
// The control's initial text from its CREATESTRUCTA (null-safe).
std::string InitialText(const CREATESTRUCTA& cs);

// Selects a font into a DC for the life of the object.
class ScopedFont {
public:
    ScopedFont(HDC dc, HFONT font) : m_dc(dc), m_old(SelectObject(dc, font)) {}
    ~ScopedFont() { SelectObject(m_dc, m_old); }
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// A memory DC with a font selected, for measuring text outside of painting.
class MeasuringDC {
public:
    explicit MeasuringDC(HFONT font);
    ~MeasuringDC();
    MeasuringDC(const MeasuringDC&) = delete;
    MeasuringDC& operator=(const MeasuringDC&) = delete;
    HDC Dc() const { return m_dc; }
    int TextWidth(const char* text, int length) const;
    // The caret's x at a byte offset of a line, and the offset nearest to x.
    int CaretX(const char* text, int length, int index) const { return GetTextCaretX(m_dc, text, length, index); }
    int IndexAtX(const char* text, int length, int x) const { return GetTextIndexAtX(m_dc, text, length, x); }

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// Class registration of each control, called by RegisterStandardControls.
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();
void RegisterComboBoxClass();
void RegisterTrackbarClass();
void RegisterToolTipClass();

// WM_PAINT of a control: its painting runs between BeginPaint and EndPaint,
// which validate the update region even when there is nothing to draw.
inline LRESULT PaintBetweenBeginAndEnd(HWND hwnd, const std::function<void(HDC)>& paint) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (dc) paint(dc);
    EndPaint(hwnd, &ps);
    return 0;
}

}  // namespace win::controls
