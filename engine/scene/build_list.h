// The scenes in the build, from content/build.json:
//   {"scenes": [{"name": "Project", "path": "scenes/Project.json"}, ...]}
// A scene's build index is its position in the list.
#pragma once
#include <string>
#include <vector>

namespace engine {

struct BuildScene {
    std::string name;
    std::string path;
};

class BuildList {
public:
    static constexpr const char* kPath = "build.json";
    // False with the error naming the file and the JSON location.
    static bool Load(std::vector<BuildScene>& scenes, std::string& error);
};

} // namespace engine
