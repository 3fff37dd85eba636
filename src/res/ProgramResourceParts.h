// One registration function per resource file; RegisterProgramResources
// calls them all.
#pragma once

#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"

namespace res {

void RegisterConverterDialogTemplate();
void RegisterAboutDialogTemplate();
void RegisterInputHintDialogTemplate();
void RegisterBackgroundTile();
void RegisterIcons();
void RegisterButtonCursor();
void RegisterPreviewMenu();
void RegisterStrings();

// A control line of a template, written in the order a resource script uses.
inline DialogItemTemplate Control(int id, const char* className, const char* text, short x, short y, short cx, short cy,
                                  DWORD style) {
    DialogItemTemplate item;
    item.id = id;
    item.className = className;
    item.text = text;
    item.style = style;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    return item;
}

constexpr int kStaticId = -1;  // IDC_STATIC: a control nobody addresses

}  // namespace res
