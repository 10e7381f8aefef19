// Material: how a mesh renderer colours its mesh.
#pragma once
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/reflect/reflect.h"
#include "engine/render/texture.h"

namespace engine {

struct Material {
    MA_TYPE(Material)

    Color color;              // multiplied with the texture; alpha counts when transparent
    bool lit = true;          // soft directional shading, else the plain colour
    Ref<Texture> texture;     // none: plain colour
    bool transparent = false; // blended and drawn back to front after opaque meshes
};

} // namespace engine
