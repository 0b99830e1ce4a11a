#include "render/Screenshot.h"

#include "render/Gl.h"

#include <algorithm>
#include <filesystem>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace render {
namespace {

// Written next to the target and renamed, so a failed write leaves no half file.
bool WriteWhole(const std::string& path, int width, int height, int channels, const unsigned char* firstRow,
                int stride) {
    std::string temp = path + ".part";
    if (stbi_write_png(temp.c_str(), width, height, channels, firstRow, stride) == 0) {
        std::filesystem::remove(temp);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace

std::vector<unsigned char> ReadPixels(int width, int height) {
    // RGBA is the one format GLES and WebGL2 always read back.
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<unsigned char> rgba(pixels * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<unsigned char> rgb(pixels * 3);
    for (size_t i = 0; i < pixels; ++i) {
        std::copy_n(&rgba[i * 4], 3, &rgb[i * 3]);
    }
    return rgb;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb) {
    const int stride = width * 3;
    if (width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(stride) * static_cast<size_t>(height)) {
        return false;
    }
    // Starts at the last row in memory and steps backwards. With width 2 and height 4 the stride
    // is 6, and rows are read from offsets 18, 12, 6 and 0.
    const unsigned char* last = rgb.data() + static_cast<ptrdiff_t>(stride) * (height - 1);
    return WriteWhole(path, width, height, 3, last, -stride);
}

bool WritePngRgba(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
    const int stride = width * 4;
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(stride) * static_cast<size_t>(height)) {
        return false;
    }
    return WriteWhole(path, width, height, 4, rgba.data(), stride);
}

} // namespace render
