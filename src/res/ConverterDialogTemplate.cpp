// Template 102, the main dialog. The order of the controls is their tab
// order.
#include "platform/win/Resources.h"
#include "res/ProgramResourceParts.h"
#include "res/ResourceIds.h"

namespace res {
namespace {

constexpr DWORD kPushButton = BS_PUSHBUTTON | WS_TABSTOP;
// WS_GROUP makes each label start a new group, so the arrow keys do not travel from the controls
// before it to those after it.
constexpr DWORD kLabel = SS_LEFT | WS_GROUP;
constexpr DWORD kDropDownList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

// The list order is independent of the layout: Convert is listed before Open but stands to its
// right, at x 87 against 7, so Tab goes from the output edit to Convert and only then to Open.
DialogTemplate MakeConverterDialogTemplate() {
    DialogTemplate t;
    // DS_SHELLFONT includes the DS_SETFONT bit, without which the face and point size below would
    // not be used.
    t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SHELLFONT;
    // Its own taskbar button, although it is a pop-up.
    t.exStyle = WS_EX_APPWINDOW;
    t.cx = 244;
    t.cy = 148;
    t.caption = "SONOVELD";
    t.fontFace = "MS Shell Dlg";
    t.pointSize = 8;
    // A combo box's height includes its dropped list. The line list's 97 units from y 37 reach
    // down to 134, over the controls below, but only while it is open. IDC_CLOSE_CLIP is also the
    // command PreviewWndProc posts to the owner on WM_CLOSE, so that button and the preview's
    // close box take the same path.
    t.items = {
        Control(IDC_OUTPUT_EDIT, WC_EDIT, "", 7, 90, 152, 14, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP),
        Control(IDC_CONVERT, WC_BUTTON, "Convert", 87, 7, 68, 26, kPushButton),
        Control(IDC_OPEN, WC_BUTTON, "Open", 7, 7, 68, 26, kPushButton),
        Control(IDC_STOP, WC_BUTTON, "Stop", 167, 6, 68, 26, kPushButton),
        Control(IDC_PLAY, WC_BUTTON, "Play", 203, 90, 32, 14, kPushButton),
        Control(IDC_SPARE_LABEL, WC_STATIC, "", 117, 39, 8, 8, kLabel),
        Control(IDC_STATUS, WC_STATIC, "Status : Ready", 7, 135, 228, 10, kLabel | SS_SUNKEN),
        Control(IDC_OUTPUT_LABEL, WC_STATIC, "Output:", 7, 79, 28, 8, kLabel),
        Control(IDC_DEVICE_LIST, WC_COMBOBOX, "", 130, 37, 106, 49, kDropDownList),
        Control(IDC_LINE_LIST, WC_COMBOBOX, "", 7, 37, 110, 97, kDropDownList),
        Control(IDC_VOLUME, TRACKBAR_CLASS, "", 39, 54, 174, 15, TBS_HORZ | TBS_BOTH | TBS_NOTICKS | WS_TABSTOP),
        Control(IDC_BROWSE, WC_BUTTON, "Browse", 165, 90, 32, 14, kPushButton),
        Control(IDC_DEVICE_LABEL, WC_STATIC, "", 236, 38, 8, 10, kLabel),
        Control(IDC_HOMEPAGE, WC_BUTTON, "Homepage", 67, 113, 48, 14, kPushButton),
        Control(IDC_ABOUT, WC_BUTTON, "About", 127, 113, 48, 14, kPushButton),
        Control(IDC_HELP_BUTTON, WC_BUTTON, "Help", 187, 113, 48, 14, kPushButton),
        Control(IDC_VOLUME_LABEL, WC_STATIC, "Volume:", 7, 57, 31, 8, kLabel),
        Control(IDC_MAX_LABEL, WC_STATIC, "Max", 218, 56, 16, 8, kLabel),
        Control(IDC_CLOSE_CLIP, WC_BUTTON, "Close", 225, 69, 8, 14, kPushButton),
    };
    return t;
}

}  // namespace

void RegisterConverterDialogTemplate() {
    // Static because its address is registered and must stay valid after this function returns.
    static const DialogTemplate tmpl = MakeConverterDialogTemplate();
    win::resources::RegisterDialog(IDD_CONVERTER_DIALOG, &tmpl);
}

}  // namespace res
