/*
 * Keeps an image's pixels on the CPU and makes the GL texture from them when GlHandle is first
 * called. Images enter through the PNG loader, FromPixels or SetImage, and the last step of each
 * is Checked, so the upload can rely on the buffer matching the size. The GL name is tied to a
 * context generation: after a context change it is forgotten and the kept pixels are uploaded
 * again.
 */
#include "engine/render/texture.h"

#include "engine/assets/assets.h"
#include "engine/assets/content.h"
#include "engine/platform/gl_api.h"
#include "engine/platform/platform.h"

namespace engine {
using namespace gl;

// Textures come from image files, never from JSON fields.
MA_REGISTER_ABSTRACT(Texture, Asset)
void Texture::Reflect(reflect::TypeBuilder<Texture>&) {}

namespace {
// Pixels that do not match their size would be read past their end: use one white pixel.
Image Checked(Image image) {
    // RGBA8 takes four bytes a pixel, so a 3x2 image must hold exactly 24. The size_t cast comes
    // first so that the product is not computed in int.
    if (image.Empty() || image.rgba.size() != size_t(image.width) * image.height * 4)
        return Image{1, 1, {255, 255, 255, 255}};
    return image;
}

std::shared_ptr<Asset> LoadContentTexture(const std::string& path, std::string& error) {
    std::string bytes;
    if (!Content::ReadText(path, bytes, error)) return nullptr;
    Image image;
    if (!LoadPngFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image,
                           error)) {
        error = path + ": " + error;
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(std::move(image));
    texture->SetPath(path);
    return texture;
}

// Initialising this constant is what registers the loader, before any code asks for its value.
[[maybe_unused]] const bool g_pngLoader = [] {
    Assets::RegisterLoader(".png", LoadContentTexture);
    return true;
}();
} // namespace

Texture::Texture(Image image) : _image(Checked(std::move(image))) {}

Texture::~Texture() { ReleaseGl(); }

std::unique_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba) {
    return std::make_unique<Texture>(Image{width, height, std::move(rgba)});
}

void Texture::SetImage(Image image) {
    _image = Checked(std::move(image));
    // The GL name is kept; the next GlHandle specifies its storage anew, so the size may change as
    // well.
    _uploaded = false;
}

void Texture::ReleaseGl() const {
    const Platform& platform = Platform::Instance();
    // A name from an older context died with it.
    if (_glName && platform.HasGL() && platform.ContextGeneration() == _glGeneration)
        glDeleteTextures(1, &_glName);
    _glName = 0;
    _uploaded = false;
}

unsigned Texture::GlHandle() const {
    const Platform& platform = Platform::Instance();
    if (!platform.HasGL()) return 0;
    if (_glName && _glGeneration != platform.ContextGeneration()) {
        _glName = 0;
        _uploaded = false;
    }
    if (!_glName) {
        glGenTextures(1, &_glName);
        _glGeneration = platform.ContextGeneration();
    }
    // Binding happens on every call, so the caller finds this texture bound to the active unit
    // even when nothing is uploaded.
    glBindTexture(GL_TEXTURE_2D, _glName);
    if (!_uploaded) {
        // Rows are tightly packed: with an alignment of 8, a row of three pixels (12 bytes) would
        // be read as 16.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _image.width, _image.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, _image.rgba.data());
        // GL's default minifying filter wants mipmaps; only level 0 is uploaded, so without this
        // the texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        _uploaded = true;
    }
    return _glName;
}

} // namespace engine
