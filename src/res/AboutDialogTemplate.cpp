// Template 100, the About box.
#include <string>

#include "platform/win/Resources.h"
#include "res/ProductLinks.h"
#include "res/ProgramResourceParts.h"
#include "res/ResourceIds.h"

namespace res {
namespace {

// The icon control names the program's icon as "#ID".
const char* MainIconName() {
    static const std::string name = "#" + std::to_string(IDR_MAINFRAME);
    return name.c_str();
}

DialogTemplate MakeAboutDialogTemplate() {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 212;
    t.cy = 102;
    t.caption = "About SONOVELD";
    t.fontFace = "MS Sans Serif";
    t.pointSize = 8;
    t.items = {
        Control(kStaticId, WC_STATIC, MainIconName(), 12, 18, 20, 20, SS_ICON),
        Control(kStaticId, WC_STATIC, "SONOVELD Version " TONECAST_VERSION, 48, 10, 157, 8, SS_NOPREFIX | WS_GROUP),
        Control(kStaticId, WC_STATIC, "Copyright (C) Quillmoor. All rights reserved.", 48, 25, 157, 8, WS_GROUP),
        Control(IDOK, WC_BUTTON, "OK", 78, 81, 50, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP),
        Control(IDC_LINK_HOME, WC_STATIC, kMakerHomePage, 48, 42, 151, 8, WS_GROUP),
        Control(IDC_LINK_CONTACT, WC_STATIC, "Support Email: Click here", 48, 58, 156, 8, WS_GROUP),
    };
    return t;
}

}  // namespace

void RegisterAboutDialogTemplate() {
    // RegisterDialog is handed a pointer, so the template is static: it is built on the first call
    // and outlives it.
    static const DialogTemplate tmpl = MakeAboutDialogTemplate();
    win::resources::RegisterDialog(IDD_ABOUTBOX, &tmpl);
}

}  // namespace res
