// Resources: assets under content/Resources, named by path without extension.
//   Resources::Load<WeaponConfig>("Configs/WeaponConfig") reads
//   content/Resources/Configs/WeaponConfig.json (or a file of another registered extension).
#pragma once
#include "engine/assets/assets.h"

#include <string>

namespace engine {

class Resources {
public:
    template <class T>
    static T* Load(const std::string& path) {
        return Assets::Load<T>(FilePath(path));
    }
    // The content path of a resource: "Resources/<path>.json" unless only a file of another
    // loadable extension exists.
    static std::string FilePath(const std::string& path);
};

} // namespace engine
