// The preview window's right-click menu: which of its items the player's
// state leaves choosable.
#pragma once

#include "platform/win/Menu.h"
#include "playback/ClipPlayer.h"

// Grays, in the "PREVIEW" popup, the items that mean nothing in `state`:
// stopped, "pause" and "Stop"; paused, "pause"; running, "Play".
void GrayPreviewMenuItems(HMENU popup, ClipState state);
