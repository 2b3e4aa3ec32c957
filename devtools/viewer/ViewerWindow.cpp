/*
 * Puts RGB frames into an SDL window and handles its events. Open starts SDL and makes the window
 * and renderer, Show uploads a frame into a texture that is rebuilt when the size changes, and
 * Pump draws that texture again when the window is uncovered. SDL_Quit in the destructor shuts SDL
 * down for the whole process, so the lives of two windows must not overlap.
 */
#include "devtools/viewer/ViewerWindow.h"

#include <SDL2/SDL.h>

namespace QX::Game::Tool {

std::unique_ptr<ViewerWindow> ViewerWindow::Open(const std::string& title, std::string& error) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the program handles its own signals
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // Made only after SDL_Init succeeded, so the destructor's SDL_Quit matches it on the failure
  // path below too.
  std::unique_ptr<ViewerWindow> w(new ViewerWindow());
  w->m_window = SDL_CreateWindow(title.c_str(), 0, 0, 360, 640, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (w->m_window) w->m_renderer = SDL_CreateRenderer(w->m_window, -1, 0);
  if (w->m_window && !w->m_renderer) w->m_renderer = SDL_CreateRenderer(w->m_window, -1, SDL_RENDERER_SOFTWARE);
  if (!w->m_renderer) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_SetRenderDrawColor(w->m_renderer, 0, 0, 0, 255);
  SDL_RenderClear(w->m_renderer);
  SDL_RenderPresent(w->m_renderer);
  return w;
}

ViewerWindow::~ViewerWindow() {
  // Dependents go first: the texture belongs to the renderer, which draws on the window.
  if (m_texture) SDL_DestroyTexture(m_texture);
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  if (m_window) SDL_DestroyWindow(m_window);
  SDL_Quit();
}

void ViewerWindow::SetTitle(const std::string& title) { SDL_SetWindowTitle(m_window, title.c_str()); }

bool ViewerWindow::Show(int width, int height, const std::vector<uint8_t>& rgb, std::string& error) {
  if (!m_texture || width != m_width || height != m_height) {
    if (m_texture) SDL_DestroyTexture(m_texture);
    m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!m_texture) {
      error = SDL_GetError();
      return false;
    }
    m_width = width, m_height = height;
    SDL_SetWindowSize(m_window, width, height);
  }
  // Rows are packed without padding: a width of 360 gives a pitch of 1080 bytes.
  if (SDL_UpdateTexture(m_texture, nullptr, rgb.data(), width * 3) != 0) {
    error = SDL_GetError();
    return false;
  }
  SDL_RenderClear(m_renderer);
  SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
  SDL_RenderPresent(m_renderer);
  return true;
}

bool ViewerWindow::Pump(int timeoutMs) {
  SDL_Event e;
  bool open = true;
  if (SDL_WaitEventTimeout(&e, timeoutMs)) {
    // Only the first event is waited for; the rest of the queue is drained without waiting. Only
    // the call that takes SDL_QUIT returns false, so the caller must act on it at once.
    do {
      if (e.type == SDL_QUIT) open = false;
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED && m_texture) {
        SDL_RenderClear(m_renderer);
        SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
        SDL_RenderPresent(m_renderer);
      }
    } while (SDL_PollEvent(&e));
  }
  return open;
}

}  // namespace QX::Game::Tool
