/*
 * Converts between PNG files, byte buffers and four-channel images through stb. The file loader
 * reads all the bytes and passes them to the memory decoder, then puts the path in front of its
 * message, so both share one way of decoding. Failures return false with a reason in `error`, and
 * a loader assigns `out` only once decoding has succeeded.
 */
#include "engine/render/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

Color Image::Pixel(int x, int y) const {
    // Outside coordinates give transparent black: in a 2x2 image x = 2 is already outside, and an
    // empty image has no inside at all.
    if (x < 0 || y < 0 || x >= width || y >= height) return Color{0, 0, 0, 0};
    const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
    return Color{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

bool LoadPngFromMemory(const uint8_t* data, size_t size, Image& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb expand any source to RGBA, which the w * h * 4 copy below relies on.
    stbi_uc* pixels = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
    if (!pixels) {
        error = std::string("not a readable image: ") + stbi_failure_reason();
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + size_t(w) * h * 4);
    stbi_image_free(pixels);
    return true;
}

bool LoadPng(const std::string& path, Image& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open the file";
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    if (!LoadPngFromMemory(bytes.data(), bytes.size(), out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Encoded in memory, then written and closed with every step checked: a full disk or a device
// that takes nothing (/dev/full) must not be reported as a written file.
bool WritePng(const Image& image, const std::string& path, std::string& error) {
    // The encoder reads height rows of width * 4 bytes, so the buffer must match exactly: a 2x3
    // image needs 24.
    if (image.Empty() || image.rgba.size() != size_t(image.width) * image.height * 4) {
        error = path + ": no image to write";
        return false;
    }
    std::vector<uint8_t> png;
    auto append = [](void* out, void* data, int size) {
        auto* bytes = static_cast<uint8_t*>(data);
        static_cast<std::vector<uint8_t>*>(out)->insert(
            static_cast<std::vector<uint8_t>*>(out)->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(),
                                image.width * 4)) {
        error = path + ": the image could not be encoded as PNG";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = path + ": cannot open the file for writing: " + std::strerror(errno);
        return false;
    }
    errno = 0;
    bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // The call stands before && so that it runs even after a short write; the close below does the
    // same, so the file is closed either way.
    written = std::fflush(file) == 0 && written;
    // Kept now because fclose may change errno, and the earlier failure is the one to report.
    int writeErrno = errno;
    written = std::fclose(file) == 0 && written;
    if (!written) {
        error = path + ": the file could not be written: " +
                std::strerror(writeErrno ? writeErrno : errno);
        return false;
    }
    return true;
}

} // namespace engine
