#include "engine/scene/build_list.h"

#include "engine/assets/content.h"
#include "engine/reflect/codec.h"

#include <nlohmann/json.hpp>

namespace engine {

bool BuildList::Load(std::vector<BuildScene>& scenes, std::string& error) {
    scenes.clear();
    reflect::Json root;
    if (!Content::ReadJson(kPath, root, error)) return false;
    reflect::ReadContext ctx(kPath);
    auto list = root.is_object() ? root.find("scenes") : root.end();
    if (!root.is_object() || list == root.end() || !list->is_array()) {
        ctx.Expected("{\"scenes\": [{\"name\": ..., \"path\": ...}]}", root);
        error = ctx.Error();
        return false;
    }
    auto scope = ctx.Enter("scenes");
    for (size_t i = 0; i < list->size(); ++i) {
        auto item = ctx.Enter(i);
        const reflect::Json& entry = (*list)[i];
        BuildScene scene;
        const reflect::Json* name = reflect::json::Member(entry, "name");
        const reflect::Json* path = reflect::json::Member(entry, "path");
        if (!name || !path || !name->is_string() || !path->is_string() || entry.size() != 2) {
            ctx.Expected("{\"name\": \"Scene\", \"path\": \"scenes/Scene.json\"}", entry);
            error = ctx.Error();
            scenes.clear();
            return false;
        }
        scenes.push_back(BuildScene{name->get<std::string>(), path->get<std::string>()});
    }
    return true;
}

} // namespace engine
