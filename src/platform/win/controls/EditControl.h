// The "Edit" class, single line: typing, selection by keys and mouse, the
// clipboard, one level of undo, horizontal scrolling and the blinking caret.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/win/controls/ControlSupport.h"
#include "platform/win/controls/EditText.h"

namespace win::controls {

class EditControl {
public:
    static constexpr int kTextMargin = 2;  // between the border and the text
    static constexpr std::size_t kDefaultLimit = 32767;

    EditControl(HWND hwnd, const CREATESTRUCTA& cs) : m_hwnd(hwnd) { m_text.SetText(InitialText(cs)); }

    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    // ---- state ----
    bool ReadOnly() const { return (StyleOf(m_hwnd) & ES_READONLY) != 0; }
    bool AutoScroll() const { return (StyleOf(m_hwnd) & ES_AUTOHSCROLL) != 0; }
    HFONT Font() const { return EffectiveFont(m_font); }

    // ---- geometry, shared by painting and hit-testing ----
    int BorderWidth() const;
    RECT TextRect() const;
    int LineHeight() const { return m_lineHeight > 0 ? m_lineHeight : (m_lineHeight = FontHeight(m_font)); }
    int LineTop() const;
    // From the text's left end: where the caret of a position goes, and the
    // whole line's width.
    int CaretOffset(std::size_t position) const;
    int TextWidth() const;
    int XOfPosition(std::size_t position) const { return TextRect().left - m_scrollX + CaretOffset(position); }
    std::size_t PositionAtX(int x) const;

    // ---- painting ----
    void Paint(HDC dc);
    void PaintBorder(HDC dc) const;
    void PaintBackground(HDC dc) const;
    void PaintText(HDC dc) const;
    void PaintCaret(HDC dc) const;
    int CaretX() const;

    // ---- the input method's composition, shown at the caret ----
    void OnComposition();
    bool Composing() const { return !m_composing.empty(); }
    std::string ComposedLine() const;  // the text as it shows while composing
    int ComposedX(std::size_t position) const;
    void PaintComposition(HDC dc) const;
    void TellInputMethodWhereTheCaretIs() const;

    // ---- behaviour ----
    void OnKeyDown(WPARAM key);
    void OnChar(WPARAM codePoint);
    void OnMouseDown(POINT pt);
    void OnMouseMove(POINT pt);
    void OnDoubleClick(POINT pt);
    void StopDragging();
    void OnDragScrollTimer();
    void OnFocus(bool gained);
    void MoveCaret(std::size_t position, bool extend);
    void SelectionChanged();
    void EnsureCaretVisible();
    void RestartCaretBlink();
    // Replaces the selection: the one path for typing, deleting and pasting.
    // Returns false when the control is gone (a handler destroyed it).
    enum class EditKind { Typing, Other };
    bool ReplaceSelection(std::string_view insert, bool byUser, EditKind kind = EditKind::Other);
    void Undo();
    void ShowContextMenu(POINT screenPt);
    bool FitsWithoutScrolling(std::string_view insert) const;
    void DeleteRange(std::size_t from, std::size_t to);
    void Copy() const;
    void Cut();
    void Paste();
    void SetText(const char* text);
    void SyncWindowText();
    LRESULT GetText(WPARAM size, LPARAM buffer) const;
    LRESULT GetSelection(WPARAM startOut, LPARAM endOut) const;
    void SetSelection(WPARAM start, LPARAM end);

    HWND m_hwnd;
    EditText m_text;
    HFONT m_font = nullptr;
    mutable int m_lineHeight = 0;
    int m_scrollX = 0;
    std::size_t m_limit = kDefaultLimit;
    std::string m_composing;  // shown in place of the selection until committed
    int m_composingCaret = 0;
    bool m_modified = false;
    bool m_focused = false;
    bool m_caretShown = false;
    bool m_dragging = false;
    POINT m_lastDragPoint;
    // One level of undo, as Windows keeps; a run of typing is one step.
    struct Snapshot {
        std::string text;
        std::size_t anchor = 0;
        std::size_t caret = 0;
    };
    bool m_canUndo = false;
    Snapshot m_undo;
    bool m_typingRun = false;
    std::size_t m_typingRunEnd = 0;
};

}  // namespace win::controls
