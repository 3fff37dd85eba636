// GDK key values as the window system's virtual-key codes.
#pragma once

namespace display::gtk {

// 0 for a key the window system has no code for. Letters of either case give
// 'A'..'Z'; Shift, Control and Alt give the same code for the left and the
// right key, as Windows reports them in key messages.
unsigned VirtualKeyFromKeyval(unsigned keyval);

}  // namespace display::gtk
