#pragma once
// Writes the current back buffer, or a picture drawn in memory, as a PNG.
#include <string>
#include <vector>

namespace render {

// Rows as GL reads them (bottom first) are flipped so the file is upright.
// Returns false (and leaves no file) when the path cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& bottomUpRgb);

// Top row first, with alpha: pictures our own code draws (the desktop icon).
bool WritePngRgba(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba);

// Reads the framebuffer's colour (RGB, bottom row first).
std::vector<unsigned char> ReadPixels(int width, int height);

} // namespace render
