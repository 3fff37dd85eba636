#include "platform/win/Controls.h"
#include "platform/win/controls/ControlSupport.h"

void RegisterStandardControls() {
    // Registering twice would fail in the window core; the first call wins.
    static bool registered = false;
    if (registered) return;
    registered = true;
    win::controls::RegisterButtonClass();
    win::controls::RegisterStaticClass();
    win::controls::RegisterEditClass();
    win::controls::RegisterComboBoxClass();
    win::controls::RegisterTrackbarClass();
    win::controls::RegisterToolTipClass();
}
