// The state behind the window core's seams: what tests count of it. The core
// keeps it; the testing library (platform/win/Testing.h) reads it.
#pragma once

namespace win::core {

// Times the bell sounded (MessageBeep and the dialog manager's), on every display.
int BellsRung();

}  // namespace win::core
