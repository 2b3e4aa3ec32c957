#pragma once
// 8-bit RGB PNG files through libpng. Thread-safe: no shared state.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace QX::Game::Tool {

// Writes `rgbTopRowFirst` (width * height * 3 bytes) as a PNG: to "<path>.tmp" first, then renamed
// over `path`, so the file is whole or absent. False with `error` on failure (nothing left behind).
bool WriteRgbPng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgbTopRowFirst,
                 std::string& error);
// Reads an 8-bit RGB or RGBA PNG (alpha dropped) as RGB, top row first.
bool ReadRgbPng(const std::filesystem::path& path, int& width, int& height, std::vector<uint8_t>& rgbTopRowFirst,
                std::string& error);

}  // namespace QX::Game::Tool
