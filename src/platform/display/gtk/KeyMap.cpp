/*
 * Turns a GDK key value into a virtual-key code by a stateless lookup. Runs of consecutive values
 * (letters, digits, F1 to F12, keypad digits) are converted by their offset from the first key of
 * the run; other keys go through a switch, and what neither covers gives 0. The result names a
 * key, not a character, so case and shift state are lost here and have to come from the modifiers.
 */
#include "platform/display/gtk/KeyMap.h"

#include <gdk/gdkkeysyms.h>

namespace display::gtk {

namespace {

// The window system's virtual-key values. This layer sits below it and does
// not include its headers, so the codes it needs are repeated here.
enum VirtualKey : unsigned {
    kBack = 0x08,
    kTab = 0x09,
    kReturn = 0x0D,
    kShift = 0x10,
    kControl = 0x11,
    kMenu = 0x12,
    kPause = 0x13,
    kCapital = 0x14,
    kEscape = 0x1B,
    kSpace = 0x20,
    kPrior = 0x21,
    kNext = 0x22,
    kEnd = 0x23,
    kHome = 0x24,
    kLeft = 0x25,
    kUp = 0x26,
    kRight = 0x27,
    kDown = 0x28,
    kInsert = 0x2D,
    kDelete = 0x2E,
    kLeftWindows = 0x5B,
    kRightWindows = 0x5C,
    kApps = 0x5D,
    // Base of a run: the keypad digits take 0x60 to 0x69, ending just below kMultiply.
    kNumpad0 = 0x60,
    kMultiply = 0x6A,
    kAdd = 0x6B,
    kSubtract = 0x6D,
    kDecimal = 0x6E,
    kDivide = 0x6F,
    kF1 = 0x70,
    kNumLock = 0x90,
    kScroll = 0x91,
    // The kOem codes stand for punctuation keys, named below by the symbol each has on a US
    // keyboard.
    kOem1 = 0xBA,
    kOemPlus = 0xBB,
    kOemComma = 0xBC,
    kOemMinus = 0xBD,
    kOemPeriod = 0xBE,
    kOem2 = 0xBF,
    kOem3 = 0xC0,
    kOem4 = 0xDB,
    kOem5 = 0xDC,
    kOem6 = 0xDD,
    kOem7 = 0xDE,
};

}  // namespace

unsigned VirtualKeyFromKeyval(unsigned keyval) {
    // Virtual-key codes of letters and digits equal their ASCII capitals and digits, so the enum
    // has none. GDK_KEY_c is two past GDK_KEY_a and gives 'C', 0x43.
    if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return 'A' + (keyval - GDK_KEY_a);
    if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return 'A' + (keyval - GDK_KEY_A);
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return '0' + (keyval - GDK_KEY_0);
    // F5 is four past F1 and gives 0x70 + 4 = 0x74. Function keys above F12 match no case further
    // down and end as 0.
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12) return kF1 + (keyval - GDK_KEY_F1);
    // Keypad digits keep codes apart from the top row: keypad 7 gives 0x67, the top row's 7 gives
    // 0x37.
    if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) return kNumpad0 + (keyval - GDK_KEY_KP_0);
    switch (keyval) {
    case GDK_KEY_BackSpace:
        return kBack;
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:  // Shift+Tab; the Shift is in the modifiers
    case GDK_KEY_KP_Tab:
        return kTab;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
        return kReturn;
    case GDK_KEY_Escape:
        return kEscape;
    case GDK_KEY_space:
    case GDK_KEY_KP_Space:
        return kSpace;
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R:
        return kShift;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R:
        return kControl;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
    case GDK_KEY_Meta_L:
    case GDK_KEY_Meta_R:
    // AltGr gives the same code as Alt, so the result alone can't tell them apart.
    case GDK_KEY_ISO_Level3_Shift:
        return kMenu;
    // Unlike Shift, Control and Alt, the two Super keys have a code each.
    case GDK_KEY_Super_L:
        return kLeftWindows;
    case GDK_KEY_Super_R:
        return kRightWindows;
    case GDK_KEY_Menu:
        return kApps;
    case GDK_KEY_Pause:
        return kPause;
    case GDK_KEY_Caps_Lock:
        return kCapital;
    case GDK_KEY_Num_Lock:
        return kNumLock;
    case GDK_KEY_Scroll_Lock:
        return kScroll;
    case GDK_KEY_Page_Up:
    // With Num Lock off the keypad sends these navigation values instead of digits; they share the
    // codes of the dedicated keys.
    case GDK_KEY_KP_Page_Up:
        return kPrior;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
        return kNext;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
        return kEnd;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
        return kHome;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
        return kLeft;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
        return kUp;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
        return kRight;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
        return kDown;
    case GDK_KEY_Insert:
    case GDK_KEY_KP_Insert:
        return kInsert;
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete:
        return kDelete;
    case GDK_KEY_KP_Multiply:
        return kMultiply;
    case GDK_KEY_KP_Add:
        return kAdd;
    case GDK_KEY_KP_Subtract:
        return kSubtract;
    case GDK_KEY_KP_Decimal:
        return kDecimal;
    case GDK_KEY_KP_Divide:
        return kDivide;
    // Punctuation is matched by the unshifted symbol: a semicolon gives kOem1, while a colon has
    // no case and gives 0.
    case GDK_KEY_semicolon:
        return kOem1;
    case GDK_KEY_equal:
        return kOemPlus;
    case GDK_KEY_comma:
        return kOemComma;
    case GDK_KEY_minus:
        return kOemMinus;
    case GDK_KEY_period:
        return kOemPeriod;
    case GDK_KEY_slash:
        return kOem2;
    case GDK_KEY_grave:
        return kOem3;
    case GDK_KEY_bracketleft:
        return kOem4;
    case GDK_KEY_backslash:
        return kOem5;
    case GDK_KEY_bracketright:
        return kOem6;
    case GDK_KEY_apostrophe:
        return kOem7;
    default:
        return 0;
    }
}

}  // namespace display::gtk
