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
    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam);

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

    Kind kind() const;
    bool isDefault() const;
    Look currentLook() const;

    // Geometry, shared by painting and hit-testing.
    RECT clientRect() const;
    RECT pushFaceRect(const Look& look) const;
    RECT pushFocusRect(const Look& look) const;
    RECT checkBoxRect() const;
    RECT checkTextRect() const;

    void paint(HDC dc);
    void paintPushButton(HDC dc, const Look& look);
    void paintPushFace(HDC dc, const Look& look);
    void paintLabel(HDC dc, RECT area, UINT format, const Look& look);
    // The icon or bitmap of a BS_ICON / BS_BITMAP button, centred; false when
    // the button shows text instead.
    bool paintImage(HDC dc, RECT area, const Look& look);
    LRESULT setImage(WPARAM type, LPARAM image);
    void paintOwnerDraw(HDC dc, const Look& look);
    void paintCheckBox(HDC dc, const Look& look);
    void paintGroupBox(HDC dc, const Look& look);

    void onMouseDown(POINT pt);
    void onMouseMove(POINT pt);
    void onMouseUp(POINT pt);
    void onKeyDown(WPARAM key);
    void onKeyUp(WPARAM key);
    void cancelPress();
    void clicked();
    void redraw(UINT ownerDrawAction);
    LRESULT dialogCode() const;
    void setStyle(WPARAM type, bool redraw);
    void setCheck(UINT check);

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
