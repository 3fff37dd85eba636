// A backend that knows of no panels leaves the whole screen to windows.
#include "platform/display/Display.h"

namespace display {

void Backend::WorkArea(int* x, int* y, int* width, int* height) const {
    int w = 0;
    int h = 0;
    ScreenSize(&w, &h);
    if (x) *x = 0;
    if (y) *y = 0;
    if (width) *width = w;
    if (height) *height = h;
}

}  // namespace display
