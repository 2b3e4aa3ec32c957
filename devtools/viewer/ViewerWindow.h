#pragma once
// The viewer program's desktop window (SDL2): shows one RGB frame at a time, scaled to the window
// (1:1 at the frame's size, which the window takes when the frame size changes). Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace QX::Game::Tool {

class ViewerWindow {
 public:
  // Null with `error` when no display can be opened.
  static std::unique_ptr<ViewerWindow> Open(const std::string& title, std::string& error);
  ~ViewerWindow();

  void SetTitle(const std::string& title);
  // Shows `rgbTopRowFirst` (width * height * 3 bytes).
  bool Show(int width, int height, const std::vector<uint8_t>& rgbTopRowFirst, std::string& error);
  // Handles window events for up to `timeoutMs`; false once the window was closed.
  bool Pump(int timeoutMs);

 private:
  ViewerWindow() = default;
  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_texture = nullptr;
  int m_width = 0, m_height = 0;
};

}  // namespace QX::Game::Tool
