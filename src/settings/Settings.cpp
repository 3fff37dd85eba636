/*
 * Defines the shared integers, which hold zero until other code assigns them.
 */
#include "settings/Settings.h"

int nSoundCaptureIndex = 0;
int nCapturePinIndex = 0;
int nSearchFlag = 0;
int nSoundCaptureCount = 0;
