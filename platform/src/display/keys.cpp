// X key symbols to Windows virtual-key codes. The symbol is the key's
// unshifted one, so Shift+1 is still the "1" key.
#include <X11/keysym.h>

#include "display/keys.h"

namespace win16::display {

// Maps one key symbol to one key code without keeping any state: contiguous runs of symbols are
// converted by their offset from the start of the run, and the rest go through a switch. Several
// symbols may share a code, so the mapping cannot be reversed.
WORD VirtualKeyOf(unsigned long keysym) {
  // Both letter cases give the capital's code, so XK_a and XK_A each return 0x41.
  if (keysym >= XK_a && keysym <= XK_z) return WORD('A' + (keysym - XK_a));
  if (keysym >= XK_A && keysym <= XK_Z) return WORD('A' + (keysym - XK_A));
  if (keysym >= XK_0 && keysym <= XK_9) return WORD('0' + (keysym - XK_0));
  // F5 is four past F1, which gives 0x74.
  if (keysym >= XK_F1 && keysym <= XK_F24) return WORD(0x70 + (keysym - XK_F1));
  // Keypad digits stay apart from the top row: 7 is 0x67 here but 0x37 there.
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return WORD(0x60 + (keysym - XK_KP_0));
  switch (keysym) {
    case XK_BackSpace: return 0x08;
    case XK_Tab:
    // X commonly reports Shift+Tab as this symbol, so it must count as Tab too.
    case XK_ISO_Left_Tab: return 0x09;
    case XK_Clear: return 0x0C;
    case XK_Return:
    case XK_KP_Enter: return 0x0D;
    case XK_Shift_L:
    case XK_Shift_R: return 0x10;
    case XK_Control_L:
    case XK_Control_R: return 0x11;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R: return 0x12;  // VK_MENU
    case XK_Pause: return 0x13;
    case XK_Caps_Lock: return 0x14;
    case XK_Escape: return 0x1B;
    case XK_space: return 0x20;
    case XK_Prior:
    // The keypad's navigation symbols, sent when Num Lock is not in effect, share the codes of the
    // dedicated keys.
    case XK_KP_Prior: return 0x21;
    case XK_Next:
    case XK_KP_Next: return 0x22;
    case XK_End:
    case XK_KP_End: return 0x23;
    case XK_Home:
    case XK_KP_Home: return 0x24;
    case XK_Left:
    case XK_KP_Left: return 0x25;
    case XK_Up:
    case XK_KP_Up: return 0x26;
    case XK_Right:
    case XK_KP_Right: return 0x27;
    case XK_Down:
    case XK_KP_Down: return 0x28;
    case XK_Print: return 0x2C;
    case XK_Insert:
    case XK_KP_Insert: return 0x2D;
    case XK_Delete:
    case XK_KP_Delete: return 0x2E;
    case XK_Help: return 0x2F;
    case XK_KP_Multiply: return 0x6A;
    case XK_KP_Add: return 0x6B;
    case XK_KP_Separator: return 0x6C;
    case XK_KP_Subtract: return 0x6D;
    case XK_KP_Decimal: return 0x6E;
    case XK_KP_Divide: return 0x6F;
    case XK_Num_Lock: return 0x90;
    case XK_Scroll_Lock: return 0x91;
    // Punctuation is matched by its unshifted symbol only: XK_equal gives 0xBB, while XK_plus
    // falls through to 0.
    case XK_semicolon: return 0xBA;
    case XK_equal: return 0xBB;
    case XK_comma: return 0xBC;
    case XK_minus: return 0xBD;
    case XK_period: return 0xBE;
    case XK_slash: return 0xBF;
    case XK_grave: return 0xC0;
    case XK_bracketleft: return 0xDB;
    case XK_backslash: return 0xDC;
    case XK_bracketright: return 0xDD;
    case XK_apostrophe: return 0xDE;
    // 0 means the symbol has no key code here.
    default: return 0;
  }
}

}  // namespace win16::display
