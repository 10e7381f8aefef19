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
    // Reads and checks the file (or its held version, below); false with the error naming it.
    static bool Parse(const std::string& path, reflect::Json& out, std::string& error);
    // Parse, then a build into a scene that is thrown away at once: false with the located
    // content error of a file that parses but does not build (an unknown component, a field of
    // the wrong type, a missing template). The objects never wake up.
    static bool Check(World& world, const std::string& path, reflect::Json& out,
                      std::string& error);
    // Live reload: while a file is held (an edit broke it, or it was deleted), loads of it read
    // `lastGood` instead, until it is released.
    static void Hold(const std::string& path, reflect::Json lastGood);
    static void Release(const std::string& path);
    // A new scene with every object of `root` built (none active yet); nullptr with the error
    // (and no scene left behind) on bad content.
    static Scene* Build(World& world, const reflect::Json& root, const std::string& path,
                        const std::string& name, int buildIndex, std::string& error);
    // Awake and OnEnable of the scene's objects, root by root in order.
    static void Activate(World& world, Scene& scene);

private:
    // The top of the file: an object with its objects.
    static bool Validate(const std::string& path, const reflect::Json& out, std::string& error);
};

} // namespace engine
