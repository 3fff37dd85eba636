// Menu 145, the preview window's menu.
#include "platform/win/Resources.h"
#include "res/ProgramResourceParts.h"
#include "res/ResourceIds.h"

namespace res {

void RegisterPreviewMenu() {
    // The four commands sit in one popup whose own id is 0. Static storage keeps the address
    // handed to RegisterMenu valid after this function returns.
    static const MenuTemplate menu = {{
        {0,
         "PREVIEW",
         0,
         {
             {ID_PREVIEW_PLAY, "Play", 0, {}},
             {ID_PREVIEW_PAUSE, "pause", 0, {}},
             {ID_PREVIEW_STOP, "Stop", 0, {}},
             {0, "", 0, {}},  // separator
             {ID_PREVIEW_CLOSE, "Close", 0, {}},
         }},
    }};
    win::resources::RegisterMenu(IDR_PREVIEW_MENU, &menu);
}

}  // namespace res
