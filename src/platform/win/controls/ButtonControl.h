// The "Button" class: push buttons (plain, default, owner-drawn), check
// boxes and group boxes.
#pragma once

#include <string>

#include "platform/win/controls/ButtonPressTracker.h"
#include "platform/win/controls/ControlSupport.h"

namespace win::controls {

class ButtonControl {
public:
    ButtonControl(HWND hwnd, const CREATESTRUCTA& cs);
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    enum class Kind { Push, OwnerDraw, CheckBox, GroupBox };
    // What painting needs to know, worked out once per paint.
    struct Look {
        bool pushed = false;
        bool focused = false;
        bool enabled = true;
        bool isDefault = false;
        bool checked = false;
    };

    Kind ButtonKind() const;
    bool IsDefault() const;
    Look CurrentLook() const;

    // Geometry, shared by painting and hit-testing.
    RECT ClientRect() const;
    RECT PushFaceRect(const Look& look) const;
    RECT PushFocusRect(const Look& look) const;
    RECT CheckBoxRect() const;
    RECT CheckTextRect() const;

    void Paint(HDC dc);
    void PaintPushButton(HDC dc, const Look& look);
    void PaintPushFace(HDC dc, const Look& look);
    void PaintLabel(HDC dc, RECT area, UINT format, const Look& look);
    // The icon or bitmap of a BS_ICON / BS_BITMAP button, centred; false when
    // the button shows text instead.
    bool PaintImage(HDC dc, RECT area, const Look& look);
    LRESULT SetImage(WPARAM type, LPARAM image);
    void PaintOwnerDraw(HDC dc, const Look& look);
    void PaintCheckBox(HDC dc, const Look& look);
    void PaintGroupBox(HDC dc, const Look& look);

    void OnMouseDown(POINT pt);
    void OnMouseMove(POINT pt);
    void OnMouseUp(POINT pt);
    void OnKeyDown(WPARAM key);
    void OnKeyUp(WPARAM key);
    void CancelPress();
    void Clicked();
    void Redraw(UINT ownerDrawAction);
    LRESULT DialogCode() const;
    void SetStyle(WPARAM type, bool redraw);
    void SetCheck(UINT check);

    HWND m_hwnd;
    std::string m_text;
    HFONT m_font = nullptr;
    ButtonPressTracker m_press;
    UINT m_check = BST_UNCHECKED;
    bool m_focused = false;
    // Owner-drawn buttons keep their type when the dialog manager makes them
    // the default; the default look is remembered here instead.
    bool m_ownerDrawDefault = false;
    UINT m_pendingOwnerDrawAction = ODA_DRAWENTIRE;
    HICON m_icon = nullptr;
    HBITMAP m_bitmap = nullptr;
};

}  // namespace win::controls
