// Template 144, the hint on choosing the loop-back input line.
#include "platform/win/Resources.h"
#include "res/ProgramResourceParts.h"
#include "res/ResourceIds.h"

namespace res {
namespace {

// OK is listed first although it stands at the bottom, so Tab starts there and then goes to the
// check box. The three texts share kStaticId and so cannot be told apart by id.
DialogTemplate MakeInputHintDialogTemplate() {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 237;
    t.cy = 133;
    t.caption = "How to select an input device";
    t.fontFace = "MS Sans Serif";
    t.pointSize = 8;
    // The long texts wrap within 223 units and are cut off at their given height. The first ends
    // at 7 + 28 = 35, just where the bracketed note begins, so a longer wording means moving what
    // lies below it. BS_AUTOCHECKBOX flips its own mark on a click, so its state only needs to be
    // read.
    t.items = {
        Control(IDOK, WC_BUTTON, "OK", 91, 110, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        Control(kStaticId, WC_STATIC,
                "If you want to convert MIDI to wav file, please select an input device with \"Wave Out Mix\", "
                "which might appear as \"Stereo Mixer\", \"What U Hear\", \"Output\", \"Mixer\", \"Wave\".",
                7, 7, 223, 28, WS_GROUP),
        Control(IDC_DONT_SHOW_AGAIN, WC_BUTTON, "Do not show the message in the future", 7, 87, 223, 10,
                BS_AUTOCHECKBOX | WS_TABSTOP),
        Control(kStaticId, WC_STATIC, "For more details, please read help.", 7, 71, 223, 8, WS_GROUP),
        Control(kStaticId, WC_STATIC,
                "(When the program launches at the first time, it will select the item as possible as it can. "
                "If succeed, the list will hide. If not, it will show. please select the item manually.)",
                7, 35, 223, 32, WS_GROUP),
    };
    return t;
}

}  // namespace

void RegisterInputHintDialogTemplate() {
    // Kept static, since what is registered is its address.
    static const DialogTemplate tmpl = MakeInputHintDialogTemplate();
    win::resources::RegisterDialog(IDD_INPUT_HINT, &tmpl);
}

}  // namespace res
