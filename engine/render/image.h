// An RGBA8 image in memory (rows from the top), and PNG reading and writing through stb.
#pragma once
#include "engine/core/math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4 bytes, row 0 at the top

    bool Empty() const { return width <= 0 || height <= 0; }
    // x from the left, y from the top; colour channels in [0, 1].
    Color Pixel(int x, int y) const;
};

// False, with the reason in `error` (naming the file), when the file cannot be read or decoded.
bool LoadPng(const std::string& path, Image& out, std::string& error);
bool LoadPngFromMemory(const uint8_t* data, size_t size, Image& out, std::string& error);
bool WritePng(const Image& image, const std::string& path, std::string& error);

} // namespace engine
