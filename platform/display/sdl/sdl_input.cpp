// SDL's keyboard, mouse, wheel and text events as the window manager's input: virtual
// keys with set-1 scan codes and the extended flag, screen coordinates, wheel deltas,
// committed text in the code page.
#include <cmath>
#include <cstring>

#include "sdl_backend.h"

namespace platform::sdl {

namespace {

// One key position and what it produces. The extended flag separates keys that share a scan code:
// 0x1C is Return, and with the flag it is the keypad's Enter.
struct ScanKey {
  SDL_Scancode sc;
  UINT vk;
  UINT scan;
  bool extended;
};

// Keys by position (the US layout's names).
constexpr ScanKey kKeys[] = {
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0x01, false},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0x0C, false},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0x0D, false},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, 0x0E, false},
    {SDL_SCANCODE_TAB, VK_TAB, 0x0F, false},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0x1B, false},
    {SDL_SCANCODE_RETURN, VK_RETURN, 0x1C, false},
    {SDL_SCANCODE_LCTRL, VK_LCONTROL, 0x1D, false},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0x28, false},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, 0x29, false},
    {SDL_SCANCODE_LSHIFT, VK_LSHIFT, 0x2A, false},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0x2B, false},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2 /* VK_OEM_102 */, 0x56, false},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0x33, false},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0x34, false},
    {SDL_SCANCODE_SLASH, VK_OEM_2, 0x35, false},
    {SDL_SCANCODE_RSHIFT, VK_RSHIFT, 0x36, false},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0x37, false},
    {SDL_SCANCODE_LALT, VK_LMENU, 0x38, false},
    {SDL_SCANCODE_SPACE, VK_SPACE, 0x39, false},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0x3A, false},
    {SDL_SCANCODE_F1, VK_F1, 0x3B, false},
    {SDL_SCANCODE_F2, VK_F2, 0x3C, false},
    {SDL_SCANCODE_F3, VK_F3, 0x3D, false},
    {SDL_SCANCODE_F4, VK_F4, 0x3E, false},
    {SDL_SCANCODE_F5, VK_F5, 0x3F, false},
    {SDL_SCANCODE_F6, VK_F6, 0x40, false},
    {SDL_SCANCODE_F7, VK_F7, 0x41, false},
    {SDL_SCANCODE_F8, VK_F8, 0x42, false},
    {SDL_SCANCODE_F9, VK_F9, 0x43, false},
    {SDL_SCANCODE_F10, VK_F10, 0x44, false},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0x45, true},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0x46, false},
    {SDL_SCANCODE_KP_7, VK_NUMPAD7, 0x47, false},
    {SDL_SCANCODE_KP_8, VK_NUMPAD8, 0x48, false},
    {SDL_SCANCODE_KP_9, VK_NUMPAD9, 0x49, false},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0x4A, false},
    {SDL_SCANCODE_KP_4, VK_NUMPAD4, 0x4B, false},
    {SDL_SCANCODE_KP_5, VK_NUMPAD5, 0x4C, false},
    {SDL_SCANCODE_KP_6, VK_NUMPAD6, 0x4D, false},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, 0x4E, false},
    {SDL_SCANCODE_KP_1, VK_NUMPAD1, 0x4F, false},
    {SDL_SCANCODE_KP_2, VK_NUMPAD2, 0x50, false},
    {SDL_SCANCODE_KP_3, VK_NUMPAD3, 0x51, false},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, 0x52, false},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, 0x53, false},
    {SDL_SCANCODE_F11, VK_F11, 0x57, false},
    {SDL_SCANCODE_F12, VK_F12, 0x58, false},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0x1C, true},
    {SDL_SCANCODE_RCTRL, VK_RCONTROL, 0x1D, true},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0x35, true},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0x37, true},
    {SDL_SCANCODE_RALT, VK_RMENU, 0x38, true},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, 0x45, false},
    {SDL_SCANCODE_HOME, VK_HOME, 0x47, true},
    {SDL_SCANCODE_UP, VK_UP, 0x48, true},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, 0x49, true},
    {SDL_SCANCODE_LEFT, VK_LEFT, 0x4B, true},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, 0x4D, true},
    {SDL_SCANCODE_END, VK_END, 0x4F, true},
    {SDL_SCANCODE_DOWN, VK_DOWN, 0x50, true},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0x51, true},
    {SDL_SCANCODE_INSERT, VK_INSERT, 0x52, true},
    {SDL_SCANCODE_DELETE, VK_DELETE, 0x53, true},
    {SDL_SCANCODE_LGUI, VK_LWIN, 0x5B, true},
    {SDL_SCANCODE_RGUI, VK_RWIN, 0x5C, true},
    {SDL_SCANCODE_APPLICATION, VK_APPS, 0x5D, true},
};

// Set-1 scan codes of the letter and digit keys, by position.
constexpr BYTE kLetterScans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                   0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Without Num Lock the keypad gives the navigation keys (not extended).
UINT KeypadNavigation(SDL_Scancode sc) {
  // Zero means the key has no navigation meaning, and MapKey then keeps the virtual key from its
  // table.
  switch (sc) {
    case SDL_SCANCODE_KP_7: return VK_HOME;
    case SDL_SCANCODE_KP_8: return VK_UP;
    case SDL_SCANCODE_KP_9: return VK_PRIOR;
    case SDL_SCANCODE_KP_4: return VK_LEFT;
    case SDL_SCANCODE_KP_5: return VK_CLEAR;
    case SDL_SCANCODE_KP_6: return VK_RIGHT;
    case SDL_SCANCODE_KP_1: return VK_END;
    case SDL_SCANCODE_KP_2: return VK_DOWN;
    case SDL_SCANCODE_KP_3: return VK_NEXT;
    case SDL_SCANCODE_KP_0: return VK_INSERT;
    case SDL_SCANCODE_KP_PERIOD: return VK_DELETE;
    default: return 0;
  }
}

int WheelUnits(float precise, int whole) {
  // The precise value wins unless it is zero. With WHEEL_DELTA at 120, a full notch gives 120 and
  // a quarter notch 30. Movement that rounds to 0 leads to no message in Handle.
  float v = precise != 0.0f ? precise : static_cast<float>(whole);
  return static_cast<int>(std::lround(v * WHEEL_DELTA));
}

}  // namespace

// The scan code follows the key's position, while the virtual key of a letter or digit follows the
// layout. On a French layout the key at the US Q position gives 'a', so vk is 'A' and scan is
// 0x10.
KeyCode MapKey(const SDL_Keysym& key) {
  KeyCode k;
  SDL_Scancode sc = key.scancode;
  // The letter and digit a key gives on the active layout names it (as Windows does).
  SDL_Keycode sym = key.sym;
  if (sym >= 'a' && sym <= 'z') k.vk = static_cast<UINT>('A' + (sym - 'a'));
  else if (sym >= '0' && sym <= '9') k.vk = static_cast<UINT>(sym);
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
    k.scan = kLetterScans[sc - SDL_SCANCODE_A];
    // Reached when the layout gives neither a Latin letter nor a digit here, as on a Cyrillic one.
    // The position then names the key, so shortcuts keep working.
    if (!k.vk) k.vk = static_cast<UINT>('A' + (sc - SDL_SCANCODE_A));
    return k;
  }
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) {
    // SDL numbers these keys 1 to 9 and then 0, the same order as the set-1 codes, so they run
    // from 0x02 for 1 to 0x0B for 0.
    k.scan = static_cast<UINT>(0x02 + (sc - SDL_SCANCODE_1));
    // 0 needs its own case because it comes last in SDL's order: '1' + 9 would give ':' instead.
    if (!k.vk) k.vk = sc == SDL_SCANCODE_0 ? '0' : static_cast<UINT>('1' + (sc - SDL_SCANCODE_1));
    return k;
  }
  for (const ScanKey& e : kKeys) {
    if (e.sc != sc) continue;
    k.vk = e.vk;
    k.scan = e.scan;
    k.extended = e.extended;
    // With Num Lock off, keypad 7 becomes VK_HOME but keeps scan 0x47 without the extended flag,
    // which still tells it from the separate Home key.
    if (!(key.mod & KMOD_NUM))
      if (UINT nav = KeypadNavigation(sc)) k.vk = nav;
    return k;
  }
  // A position in none of the tables gives an empty code, dropping any letter or digit already
  // taken from the layout.
  return KeyCode{};
}

// Turns one SDL event into window manager input. It returns true for every event type it handles,
// even when nothing is fed, and false for the rest. origin is added to the event's window
// coordinates to give screen ones: origin (100, 50) and motion (10, 20) give (110, 70).
bool InputMapper::Handle(const SDL_Event& e, POINT origin, bool textInputActive) {
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      // Mouse input drops the count of characters still expected from keys, so a key whose text
      // event never came can't swallow text typed later.
      pendingKeyChars_ = 0;
      last_ = POINT{origin.x + e.motion.x, origin.y + e.motion.y};
      FeedMouseInput(WM_MOUSEMOVE, last_);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      pendingKeyChars_ = 0;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      UINT msg;
      switch (e.button.button) {
        case SDL_BUTTON_LEFT: msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
        case SDL_BUTTON_RIGHT: msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
        case SDL_BUTTON_MIDDLE: msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
        default: return true;  // extra buttons: no messages for them
      }
      last_ = POINT{origin.x + e.button.x, origin.y + e.button.y};
      FeedMouseInput(msg, last_);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      pendingKeyChars_ = 0;
      // SDL reports the opposite sign when the desktop scrolls in the flipped direction; this
      // turns it back.
      int sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
      int dy = sign * WheelUnits(e.wheel.preciseY, e.wheel.y);
      int dx = sign * WheelUnits(e.wheel.preciseX, e.wheel.x);
      // Positive is away from the user, as on Windows; horizontal positive is right.
      POINT at;
      // The wheel message carries the cursor position as the layer knows it, not last_.
      GetCursorPos(&at);
      if (dy) FeedMouseInput(WM_MOUSEWHEEL, at, dy);
      if (dx) FeedMouseInput(WM_MOUSEHWHEEL, at, dx);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      KeyCode k = MapKey(e.key.keysym);
      // A key without a virtual code is consumed with no input fed.
      if (!k.vk) return true;
      bool down = e.type == SDL_KEYDOWN;
      FeedKeyInput(k.vk, k.scan, down, k.extended);
      // The character of this key comes through TranslateMessage; the text event that
      // follows it from SDL is the same character.
      bool ctrl = e.key.keysym.mod & KMOD_CTRL, altGr = e.key.keysym.mod & KMOD_RALT;
      // Counts the key presses whose character should come back as a text event. Plain Ctrl
      // combinations are left out because they produce no text, but AltGr may also show up as Ctrl
      // and does type characters. Keys that map to no character, such as F1, are left out too. The
      // count stops at 8.
      if (down && textInputActive && (!ctrl || altGr) && MapVirtualKey(k.vk, MAPVK_VK_TO_CHAR) >= 0x20 &&
          pendingKeyChars_ < 8)
        ++pendingKeyChars_;
      return true;
    }
    case SDL_TEXTINPUT: {
      const char* text = e.text.text;
      // The length is bounded by the event's fixed array, so the scan can't run past it.
      size_t n = strnlen(text, sizeof(e.text.text));
      // Only a single printable ASCII byte can be the echo of a counted key. Pressing a raises the
      // count to 1, and the text "a" lowers it to 0 and feeds nothing, so the letter is not typed
      // twice. An é takes two bytes in UTF-8 and goes on to FeedTextInput.
      if (n == 1 && static_cast<unsigned char>(text[0]) >= 0x20 && static_cast<unsigned char>(text[0]) < 0x7F &&
          pendingKeyChars_ > 0) {
        --pendingKeyChars_;
        return true;
      }
      // Text that did not come from a counted key, such as an input method's result, ends the
      // matching, so older key presses can't cancel what follows.
      pendingKeyChars_ = 0;
      if (n) FeedTextInput(std::string_view(text, n));
      return true;
    }
    case SDL_TEXTEDITING: return true;  // the desktop's input method shows its own composition
    default: return false;
  }
}

}  // namespace platform::sdl
