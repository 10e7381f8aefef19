/*
 * Reads the list of scenes in the build and accepts it only when its whole shape is right. Checks
 * run from the outside in: the root object, its members, then each entry and its name against the
 * earlier ones. The scopes entered on ctx follow the place being read, so an error can name it.
 * The first error ends the load and leaves scenes empty.
 */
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
    // The root is tested again before list is used, so list is dereferenced only when it points at
    // a member.
    if (!root.is_object() || list == root.end() || !list->is_array()) {
        ctx.Expected("{\"scenes\": [{\"name\": ..., \"path\": ...}]}", root);
        error = ctx.Error();
        return false;
    }
    // As everywhere in content, a member that means nothing is an error, not silently ignored.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "scenes") {
            auto scope = ctx.Enter(it.key());
            ctx.Fail("unknown member '" + it.key() + "' of the build list (expected scenes)");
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
        // Since both members were found, a size of 2 also rules out any further member.
        if (!name || !path || !name->is_string() || !path->is_string() || entry.size() != 2) {
            ctx.Expected("{\"name\": \"Scene\", \"path\": \"scenes/Scene.json\"}", entry);
            error = ctx.Error();
            scenes.clear();
            return false;
        }
        // Only names must be unique; two names may share a path. If the third entry repeats the
        // name of the first, the message points at /scenes/0.
        for (size_t earlier = 0; earlier < scenes.size(); ++earlier)
            if (scenes[earlier].name == name->get<std::string>()) {
                auto member = ctx.Enter("name");
                ctx.Fail("the scene name '" + scenes[earlier].name +
                         "' is listed twice (also at /" + "scenes/" + std::to_string(earlier) +
                         ")");
                error = ctx.Error();
                scenes.clear();
                return false;
            }
        scenes.push_back(BuildScene{name->get<std::string>(), path->get<std::string>()});
    }
    return true;
}

} // namespace engine
