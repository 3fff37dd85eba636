#include "platform/win/dialog/DialogCreation.h"

#include <cstdlib>
#include <cstring>

#include "platform/win/Controls.h"
#include "platform/win/Resources.h"

namespace win::dialog {

namespace {

// A unit is a quarter of the base width across and an eighth of the base height down. The far
// edges are rounded from x + cx and y + cy, so controls that touch in the template also touch in
// pixels. With a base width of 6, x 7 and cx 49 give left 11 and right 84, a width of 73, where
// rounding 49 alone would give 74.
RECT DialogUnitsToPixels(SIZE base, int x, int y, int cx, int cy) {
    RECT r;
    r.left = MulDivRound(x, base.cx, 4);
    r.top = MulDivRound(y, base.cy, 8);
    r.right = MulDivRound(x + cx, base.cx, 4);
    r.bottom = MulDivRound(y + cy, base.cy, 8);
    return r;
}

POINT CentredOver(HWND owner, int width, int height) {
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // A hidden or minimised owner is no place to centre on, so the screen rectangle stays in use.
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &area);
    POINT p{area.left + (area.right - area.left - width) / 2, area.top + (area.bottom - area.top - height) / 2};
    // Keep the dialog on the screen, its top-left corner above all.
    int screenW = GetSystemMetrics(SM_CXSCREEN);
    int screenH = GetSystemMetrics(SM_CYSCREEN);
    if (screenW > 0 && p.x + width > screenW) p.x = screenW - width;
    if (screenH > 0 && p.y + height > screenH) p.y = screenH - height;
    // These two come last so that they win: a 1000-pixel dialog on an 800-pixel screen is first
    // pushed to -200, then brought back to 0.
    if (p.x < 0) p.x = 0;
    if (p.y < 0) p.y = 0;
    return p;
}

// "#123" names icon resource 123.
int IconIdFromText(const char* text) {
    if (!text || text[0] != '#') return 0;
    char* end = nullptr;
    long id = std::strtol(text + 1, &end, 10);
    // 0 stands for "no icon": trailing characters as in "#12a" and ids outside 1 to 65535 give it
    // too.
    return (end && *end == '\0' && id > 0 && id <= 0xFFFF) ? static_cast<int>(id) : 0;
}

// Stops at the first control that fails and leaves those already made to the caller, which
// destroys them with the dialog.
bool CreateControls(HWND dialog, HINSTANCE instance, const DialogTemplate& tmpl, DialogState& state) {
    for (const DialogItemTemplate& item : tmpl.items) {
        RECT r = DialogUnitsToPixels(state.baseUnits, item.x, item.y, item.cx, item.cy);
        int iconId = ((item.style & SS_TYPEMASK) == SS_ICON && std::strcmp(item.className, WC_STATIC) == 0)
                         ? IconIdFromText(item.text)
                         : 0;
        // An icon's text is a resource name and not something to show, so the control starts
        // empty.
        HWND control = CreateWindowExA(
            item.exStyle, item.className, iconId ? "" : item.text, WS_CHILD | WS_VISIBLE | item.style, r.left, r.top,
            r.right - r.left, r.bottom - r.top, dialog,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(static_cast<WORD>(item.id))), instance, nullptr);
        if (!control) return false;
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
        if (iconId) {
            if (HICON icon = LoadIconA(instance, MAKEINTRESOURCE(iconId))) {
                SendMessageA(control, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
            }
        }
        // The first default push button in template order supplies the default id; later ones do
        // not replace it.
        if (!state.defaultId && std::strcmp(item.className, WC_BUTTON) == 0 &&
            (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            state.defaultId = item.id;
        }
    }
    return true;
}

}  // namespace

HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& tmpl, HWND parent, DLGPROC proc, LPARAM param,
                              ModalRun* modal) {
    PendingCreation pending;
    pending.proc = proc;
    DialogState& state = pending.state;
    state.font = CreateFontA(PointsToPixelHeight(tmpl.pointSize), 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0,
                             tmpl.fontFace ? tmpl.fontFace : "MS Shell Dlg");
    state.ownsFont = state.font != nullptr;
    state.baseUnits = GetDialogBaseUnitsForFont(state.font);
    if (state.baseUnits.cx <= 0 || state.baseUnits.cy <= 0) state.baseUnits = SIZE{6, 13};
    state.modal = modal;

    bool isChild = (tmpl.style & WS_CHILD) != 0;
    RECT r = DialogUnitsToPixels(state.baseUnits, tmpl.x, tmpl.y, tmpl.cx, tmpl.cy);
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    POINT at{r.left, r.top};
    HWND owner = parent;
    if (!isChild) {
        owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
        at = CentredOver(owner, width, height);
    }

    DWORD style = tmpl.style & ~WS_VISIBLE;
    SetPendingCreation(&pending);
    HWND dialog = CreateWindowExA(tmpl.exStyle, WC_DIALOG, tmpl.caption ? tmpl.caption : "", style, at.x, at.y, width,
                                  height, owner, nullptr, instance, reinterpret_cast<LPVOID>(param));
    if (!dialog) {
        SetPendingCreation(nullptr);
        if (state.ownsFont) DeleteObject(state.font);
        return nullptr;
    }
    // Nothing reached DefDlgProcA yet (a subclass may hold messages back):
    // attach the state now.
    DialogState& attached = DialogStateOf(dialog);
    SetPendingCreation(nullptr);

    if (!CreateControls(dialog, instance, tmpl, attached)) {
        DestroyWindow(dialog);
        return nullptr;
    }

    HWND firstTab = GetNextDlgTabItem(dialog, nullptr, FALSE);
    LRESULT setFocus = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTab), param);
    if (!IsWindow(dialog)) return nullptr;
    DialogState* after = FindDialogState(dialog);
    if (setFocus && after) {
        if (HWND target = GetNextDlgTabItem(dialog, nullptr, FALSE)) SetDialogFocus(dialog, target);
    } else if (after) {
        HWND focus = GetFocus();
        if (focus && IsChild(dialog, focus)) after->lastFocus = focus;
        UpdateDefaultButtonLook(dialog, focus);
    }
    if (!modal && (tmpl.style & WS_VISIBLE) && !(after && after->ended)) ShowWindow(dialog, SW_SHOWNORMAL);
    return dialog;
}

}  // namespace win::dialog

using namespace win::dialog;

HWND CreateDialogIndirectParamA(HINSTANCE instance, const DialogTemplate* tmpl, HWND parent, DLGPROC proc,
                                LPARAM param) {
    if (!tmpl) return nullptr;
    return CreateDialogFromTemplate(instance, *tmpl, parent, proc, param, nullptr);
}
