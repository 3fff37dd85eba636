/*
 * Runs the resource registration functions in turn, behind a static flag that lets only the first
 * call through.
 */
#include "res/ProgramResources.h"

#include "res/ProgramResourceParts.h"

void RegisterProgramResources() {
    static bool registered = false;
    if (registered) {
        return;
    }
    // Raised before the work, so a nested call would return too.
    registered = true;
    res::RegisterConverterDialogTemplate();
    res::RegisterAboutDialogTemplate();
    res::RegisterInputHintDialogTemplate();
    res::RegisterBackgroundTile();
    res::RegisterIcons();
    res::RegisterButtonCursor();
    res::RegisterPreviewMenu();
    res::RegisterStrings();
}
