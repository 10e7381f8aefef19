// Texture: an RGBA8 image that the renderer uploads to GL on first use (nothing is uploaded
// headless). Made from PNG files (the ".png" asset loader) or from pixels (the font atlas).
#pragma once
#include "engine/assets/asset.h"
#include "engine/render/image.h"

#include <cstdint>
#include <memory>

namespace engine {

class Texture final : public Asset {
    MA_TYPE(Texture)

    explicit Texture(Image image);
    ~Texture() override;

    static std::unique_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba);

    int Width() const { return _image.width; }
    int Height() const { return _image.height; }
    const Image& GetImage() const { return _image; }
    // Replaces the pixels; the GL copy is refreshed at the next draw (a growing font atlas).
    void SetImage(Image image);

    // The GL texture name, uploading first if needed; needs the platform's current context.
    unsigned GlHandle() const;

private:
    void ReleaseGl() const;

    Image _image;
    mutable unsigned _glName = 0;
    mutable uint64_t _glGeneration = 0;
    mutable bool _uploaded = false;
};

} // namespace engine
