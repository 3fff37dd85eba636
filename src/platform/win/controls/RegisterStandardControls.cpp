#include "platform/win/Controls.h"
#include "platform/win/controls/ControlSupport.h"
#include "platform/win/menu/SystemMenuHook.h"

void RegisterStandardControls() {
    // Registering twice would fail in the window core; the first call wins.
    static bool registered = false;
    if (registered) return;
    registered = true;
    win::menu::InstallSystemMenuHook();
    win::controls::RegisterButtonClass();
    win::controls::RegisterStaticClass();
    win::controls::RegisterEditClass();
    win::controls::RegisterComboBoxClass();
    win::controls::RegisterTrackbarClass();
    win::controls::RegisterToolTipClass();
}
