// A scene file (content/scenes/*.json): {"objects": [object entries ...]}. Built into a new scene
// whose objects wait, then activated as a whole, so that Awake sees every field and reference.
#pragma once
#include "engine/reflect/json.h"

#include <string>

namespace engine {

class Scene;
class World;

class SceneFile {
public:
    // Reads and checks the file; false with the error naming it.
    static bool Parse(const std::string& path, reflect::Json& out, std::string& error);
    // A new scene with every object of `root` built (none active yet); nullptr with the error
    // (and no scene left behind) on bad content.
    static Scene* Build(World& world, const reflect::Json& root, const std::string& path,
                        const std::string& name, int buildIndex, std::string& error);
    // Awake and OnEnable of the scene's objects, root by root in order.
    static void Activate(World& world, Scene& scene);
};

} // namespace engine
