// The "ComboBox" class as a drop-down list: a closed box showing the
// selected item, and a list that drops down in a popup window of its own
// (ComboDropList) while the box keeps the keyboard focus.
#pragma once

#include <memory>

#include "platform/win/controls/ComboItems.h"
#include "platform/win/controls/ControlSupport.h"

namespace win::controls {

class ComboBoxControl {
public:
    ComboBoxControl(HWND hwnd, const CREATESTRUCTA& cs);
    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam);

    // What the drop list reads and reports.
    const ComboItems& items() const { return m_items; }
    HFONT font() const { return EffectiveFont(m_font); }
    int itemHeight() const;
    bool enabled() const { return IsWindowEnabled(m_hwnd) != FALSE; }
    void closeUp(bool picked, int index);

private:
    // ---- geometry, shared by painting and hit-testing ----
    int boxHeight() const { return itemHeight() + 6; }
    RECT buttonRect() const;
    RECT fieldRect() const;
    int visibleRows() const;

    void paint(HDC dc);
    void paintField(HDC dc, bool enabled) const;
    void paintButton(HDC dc, bool enabled) const;

    void fitToBox();
    void dropDown(bool byOpeningPress);
    // Program setter: clamps, returns early when unchanged, repaints, no notice.
    LRESULT setSelection(int index);
    // A change by the user; returns false when the control is gone.
    bool userSelect(int index);
    void syncWindowText();
    void onKeyDown(WPARAM key, bool alt);
    void onChar(WPARAM codePoint);
    int indexAfterKey(WPARAM key, int from) const;
    int nextStartingWith(WPARAM codePoint, int from) const;
    void itemInserted(int index);
    LRESULT itemText(WPARAM index, LPARAM buffer) const;

    HWND m_hwnd;
    ComboItems m_items;
    HFONT m_font = nullptr;
    mutable int m_itemHeight = 0;
    int m_droppedHeight = 0;
    int m_selection = -1;
    bool m_focused = false;
    bool m_dropped = false;
    bool m_resizing = false;
    HWND m_list = nullptr;
};

std::shared_ptr<ComboBoxControl> FindComboBox(HWND combo);

// The popup list. Created once per combo box, shown while dropped.
HWND CreateComboDropList(HWND combo);
void RegisterComboDropListClass();
// Shows the list at a screen rectangle with the highlight on `highlight`
// and takes the mouse capture.
void ShowComboDropList(HWND list, const RECT& screenRect, int highlight, bool byOpeningPress);
void HideComboDropList(HWND list);
int ComboDropListHighlight(HWND list);
void ComboDropListSetHighlight(HWND list, int index);
void ComboDropListScroll(HWND list, int rows);

}  // namespace win::controls
