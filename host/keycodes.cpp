/*
 * Maps an SDL scancode to a physical key name by arithmetic over the runs of letters, digits and
 * function keys that SDL numbers consecutively, then by a fixed case list for the rest; unlisted
 * keys get an empty string.
 */
#include "host/keycodes.h"

namespace host {

std::string keyCodeName(SDL_Scancode sc) {
  // SDL numbers A to Z one after another, so the offset is the letter: SDL_SCANCODE_C is A plus 2,
  // giving 'C' and "KeyC".
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return std::string("Key") + char('A' + (sc - SDL_SCANCODE_A));
  // SDL numbers 1 to 9 and then 0, so 0 cannot join this run and is a case below.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return std::string("Digit") + char('1' + (sc - SDL_SCANCODE_1));
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) {
    // Appended, not "F" + std::to_string(...): GCC 12 warns falsely on a one-letter literal put
    // before a temporary string (-Wrestrict, its bug 105329).
    std::string name = "F";
    // A number, not a single char: F1 is 1 + 0, giving "F1", and F12 gives "F12", two digits.
    name += std::to_string(1 + (sc - SDL_SCANCODE_F1));
    return name;
  }
  switch (sc) {
  case SDL_SCANCODE_0: return "Digit0";
  case SDL_SCANCODE_RETURN: return "Enter";
  // Keypad Enter keeps its own name, apart from the main Enter.
  case SDL_SCANCODE_KP_ENTER: return "NumpadEnter";
  case SDL_SCANCODE_ESCAPE: return "Escape";
  case SDL_SCANCODE_BACKSPACE: return "Backspace";
  case SDL_SCANCODE_TAB: return "Tab";
  case SDL_SCANCODE_SPACE: return "Space";
  case SDL_SCANCODE_LSHIFT: return "ShiftLeft";
  case SDL_SCANCODE_RSHIFT: return "ShiftRight";
  case SDL_SCANCODE_LCTRL: return "ControlLeft";
  case SDL_SCANCODE_RCTRL: return "ControlRight";
  case SDL_SCANCODE_LALT: return "AltLeft";
  case SDL_SCANCODE_RALT: return "AltRight";
  case SDL_SCANCODE_UP: return "ArrowUp";
  case SDL_SCANCODE_DOWN: return "ArrowDown";
  case SDL_SCANCODE_LEFT: return "ArrowLeft";
  case SDL_SCANCODE_RIGHT: return "ArrowRight";
  case SDL_SCANCODE_MINUS: return "Minus";
  case SDL_SCANCODE_EQUALS: return "Equal";
  case SDL_SCANCODE_COMMA: return "Comma";
  case SDL_SCANCODE_PERIOD: return "Period";
  case SDL_SCANCODE_SLASH: return "Slash";
  case SDL_SCANCODE_SEMICOLON: return "Semicolon";
  case SDL_SCANCODE_APOSTROPHE: return "Quote";
  case SDL_SCANCODE_LEFTBRACKET: return "BracketLeft";
  case SDL_SCANCODE_RIGHTBRACKET: return "BracketRight";
  case SDL_SCANCODE_BACKSLASH: return "Backslash";
  case SDL_SCANCODE_GRAVE: return "Backquote";
  // Any other scancode, keypad digits included, has no name.
  default: return "";
  }
}

} // namespace host
