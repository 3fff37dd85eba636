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
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

    // What the drop list reads and reports.
    const ComboItems& Items() const { return m_items; }
    HFONT Font() const { return EffectiveFont(m_font); }
    int ItemHeight() const;
    bool Enabled() const { return IsWindowEnabled(m_hwnd) != FALSE; }
    void CloseUp(bool picked, int index);

private:
    // ---- geometry, shared by painting and hit-testing ----
    int BoxHeight() const { return ItemHeight() + 6; }
    RECT ButtonRect() const;
    RECT FieldRect() const;
    int VisibleRows() const;

    void Paint(HDC dc);
    void PaintField(HDC dc, bool enabled) const;
    void PaintButton(HDC dc, bool enabled) const;

    void FitToBox();
    void DropDown(bool byOpeningPress);
    // Program setter: clamps, returns early when unchanged, repaints, no notice.
    LRESULT SetSelection(int index);
    // A change by the user; returns false when the control is gone.
    bool UserSelect(int index);
    void SyncWindowText();
    void OnKeyDown(WPARAM key, bool alt);
    void OnChar(WPARAM codePoint);
    int IndexAfterKey(WPARAM key, int from) const;
    int NextStartingWith(WPARAM codePoint, int from) const;
    void ItemInserted(int index);
    LRESULT ItemText(WPARAM index, LPARAM buffer) const;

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
