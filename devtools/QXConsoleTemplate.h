#pragma once
// The console's object templates: "QXConsole" (an overlay canvas with the console, its log capture,
// FPS box and mirror ends, the floating button, the panel and the mirror's raw image) and
// "QXConsolePanelItem" (one list row: 36-pixel text lines, 8 pixels of padding). Sizes are pixels of
// a 1080 x 1920 screen; the canvas scales with the screen's width. Main thread only.
namespace QX::Game::Tool {

inline constexpr const char* kPanelItemTemplate = "QXConsolePanelItem";

// Registers both templates with the current engine unless it has them.
void RegisterConsoleTemplates();

}  // namespace QX::Game::Tool
