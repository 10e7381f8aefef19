// Scene: a named set of root objects in order, with its index in the build list. Loading and
// unloading scenes from content lives in engine/scene.
#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex, std::string path)
        : _name(std::move(name)), _path(std::move(path)), _buildIndex(buildIndex) {}

    const std::string& Name() const { return _name; }
    const std::string& Path() const { return _path; }
    int BuildIndex() const { return _buildIndex; }
    bool IsLoaded() const { return _loaded; }
    void SetLoaded(bool loaded) { _loaded = loaded; }

    const std::vector<GameObject*>& RootObjects() const { return _roots; }
    size_t RootCount() const { return _roots.size(); }

private:
    friend class World;
    std::string _name;
    std::string _path;
    int _buildIndex;
    bool _loaded = false;
    std::vector<GameObject*> _roots;
};

} // namespace engine
