#pragma once
// Keyboard keys. Main thread only. Tests and the desktop shell inject key presses; they become the
// key state of the next frame's input phase (held keys, and the keys that went down or up in it).
#include <cstdint>
#include <set>
#include <vector>

namespace Platform {

enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = 48,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  BackQuote = 96,
  A = 97,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Delete = 127,
  Keypad0 = 256,
  Keypad1,
  Keypad2,
  Keypad3,
  Keypad4,
  Keypad5,
  Keypad6,
  Keypad7,
  Keypad8,
  Keypad9,
  KeypadEnter = 271,
  UpArrow = 273,
  DownArrow,
  RightArrow,
  LeftArrow,
  Insert = 277,
  Home,
  End,
  PageUp,
  PageDown,
  F1 = 282,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  RightShift = 303,
  LeftShift,
  RightControl,
  LeftControl,
  RightAlt,
  LeftAlt,
};

class InputState {
 public:
  void InjectKeyDown(KeyCode key);
  void InjectKeyUp(KeyCode key);
  // Frame loop, input phase.
  void BeginFrame();

  bool GetKey(KeyCode key) const { return m_held.count(key) != 0; }
  bool GetKeyDown(KeyCode key) const { return m_down.count(key) != 0; }
  bool GetKeyUp(KeyCode key) const { return m_up.count(key) != 0; }
  bool AnyKey() const { return !m_held.empty(); }
  bool AnyKeyDown() const { return !m_down.empty(); }

 private:
  struct Injected {
    KeyCode key;
    bool down;
  };
  std::vector<Injected> m_injected;
  std::set<KeyCode> m_held, m_down, m_up;
};

// Facade over the current engine's input.
class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool AnyKey();
  static bool AnyKeyDown();
  static void InjectKeyDown(KeyCode key);
  static void InjectKeyUp(KeyCode key);
  // Down now, up again before the frame after next: one press seen as down in the next frame.
  static void InjectKeyPress(KeyCode key);
};

}  // namespace Platform
