#include "platform/engine/Input.h"

#include "platform/engine/Engine.h"

namespace Platform {

void InputState::InjectKeyDown(KeyCode key) { m_injected.push_back({key, true}); }
void InputState::InjectKeyUp(KeyCode key) { m_injected.push_back({key, false}); }

void InputState::BeginFrame() {
  m_down.clear();
  m_up.clear();
  // A key that goes down and up before a frame is seen as down in this frame and up in the next.
  std::vector<Injected> later;
  for (const Injected& e : m_injected) {
    if (!later.empty()) {
      later.push_back(e);  // keep the order behind a deferred release
    } else if (e.down) {
      if (m_held.insert(e.key).second) m_down.insert(e.key);
    } else if (m_down.count(e.key)) {
      later.push_back(e);
    } else if (m_held.erase(e.key)) {
      m_up.insert(e.key);
    }
  }
  m_injected.swap(later);
}

bool Input::GetKey(KeyCode key) { return CurrentEngine().GetInput().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return CurrentEngine().GetInput().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return CurrentEngine().GetInput().GetKeyUp(key); }
bool Input::AnyKey() { return CurrentEngine().GetInput().AnyKey(); }
bool Input::AnyKeyDown() { return CurrentEngine().GetInput().AnyKeyDown(); }
void Input::InjectKeyDown(KeyCode key) { CurrentEngine().GetInput().InjectKeyDown(key); }
void Input::InjectKeyUp(KeyCode key) { CurrentEngine().GetInput().InjectKeyUp(key); }
void Input::InjectKeyPress(KeyCode key) {
  InputState& input = CurrentEngine().GetInput();
  input.InjectKeyDown(key);
  input.InjectKeyUp(key);
}

}  // namespace Platform
