// A dialog template: the dialog's frame and its controls, laid out in dialog
// units of its font. Templates are resources; the dialog manager builds
// dialogs from them.
#pragma once

#include <vector>

#include "platform/base/WinTypes.h"

// ---- dialog styles ---------------------------------------------------------
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_FIXEDSYS = 0x0008;
constexpr DWORD DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS;

// One control of a template. Coordinates are dialog units. For an icon static
// (SS_ICON) the text names the icon resource as "#<id>".
struct DialogItemTemplate {
    int id = -1;
    const char* className = "";  // "Button", "Static", "Edit", "ComboBox", "msctls_trackbar32"
    const char* text = "";
    DWORD style = 0;  // WS_CHILD | WS_VISIBLE are added by the dialog manager
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    const char* caption = "";
    const char* fontFace = "MS Shell Dlg";
    int pointSize = 8;
    std::vector<DialogItemTemplate> items;
};
