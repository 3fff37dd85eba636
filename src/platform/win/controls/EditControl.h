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

    EditControl(HWND hwnd, const CREATESTRUCTA& cs) : m_hwnd(hwnd) { m_text.setText(InitialText(cs)); }

    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    // ---- state ----
    bool readOnly() const { return (StyleOf(m_hwnd) & ES_READONLY) != 0; }
    bool autoScroll() const { return (StyleOf(m_hwnd) & ES_AUTOHSCROLL) != 0; }
    HFONT font() const { return EffectiveFont(m_font); }

    // ---- geometry, shared by painting and hit-testing ----
    int borderWidth() const;
    RECT textRect() const;
    int lineHeight() const { return m_lineHeight > 0 ? m_lineHeight : (m_lineHeight = FontHeight(m_font)); }
    int lineTop() const;
    int widthOfPrefix(std::size_t position) const;
    int xOfPosition(std::size_t position) const { return textRect().left - m_scrollX + widthOfPrefix(position); }
    std::size_t positionAtX(int x) const;

    // ---- painting ----
    void paint(HDC dc);
    void paintBorder(HDC dc) const;
    void paintBackground(HDC dc) const;
    void paintText(HDC dc) const;
    void paintCaret(HDC dc) const;

    // ---- behaviour ----
    void onKeyDown(WPARAM key);
    void onChar(WPARAM codePoint);
    void onMouseDown(POINT pt);
    void onMouseMove(POINT pt);
    void onDoubleClick(POINT pt);
    void stopDragging();
    void onDragScrollTimer();
    void onFocus(bool gained);
    void moveCaret(std::size_t position, bool extend);
    void selectionChanged();
    void ensureCaretVisible();
    void restartCaretBlink();
    // Replaces the selection: the one path for typing, deleting and pasting.
    // Returns false when the control is gone (a handler destroyed it).
    enum class EditKind { Typing, Other };
    bool replaceSelection(std::string_view insert, bool byUser, EditKind kind = EditKind::Other);
    void undo();
    void showContextMenu(POINT screenPt);
    bool fitsWithoutScrolling(std::string_view insert) const;
    void deleteRange(std::size_t from, std::size_t to);
    void copy() const;
    void cut();
    void paste();
    void setText(const char* text);
    void syncWindowText();
    LRESULT getText(WPARAM size, LPARAM buffer) const;
    LRESULT getSelection(WPARAM startOut, LPARAM endOut) const;
    void setSelection(WPARAM start, LPARAM end);

    HWND m_hwnd;
    EditText m_text;
    HFONT m_font = nullptr;
    mutable int m_lineHeight = 0;
    int m_scrollX = 0;
    std::size_t m_limit = kDefaultLimit;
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
