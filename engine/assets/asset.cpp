/*
 * Registers the abstract asset base and names an asset after the file stem of its path.
 */
#include "engine/assets/asset.h"

#include <filesystem>

namespace engine {

MA_REGISTER_ABSTRACT(Asset, reflect::NoBase)
void Asset::Reflect(reflect::TypeBuilder<Asset>&) {}

void Asset::SetPath(std::string path) {
    SetName(std::filesystem::path(path).stem().string());
    _path = std::move(path);
}

} // namespace engine
