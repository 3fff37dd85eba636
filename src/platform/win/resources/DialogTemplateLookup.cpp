#include "platform/win/resources/ResourceRegistry.h"

// The layer has no system dialogs, so a null instance reads the program's.
const DialogTemplate* FindDialogTemplate(HINSTANCE /*instance*/, LPCSTR name) {
    if (name == nullptr) {
        return nullptr;
    }
    return win::resources::detail::FindDialog(win::resources::detail::ResourceIdFromName(name));
}
