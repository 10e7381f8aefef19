/*
 * Takes scene files from JSON to live scenes. Parse yields checked JSON, Build turns it into a
 * scene of waiting objects, and Activate wakes them, in that order. The held versions are shared
 * static state that Parse consults before the disk.
 */
#include "engine/scene/scene_file.h"

#include "engine/assets/content.h"
#include "engine/core/static_reset.h"
#include "engine/core/world.h"
#include "engine/scene/object_reader.h"

#include <nlohmann/json.hpp>

#include <map>

namespace engine {

namespace {

std::map<std::string, reflect::Json>& Held() {
    static std::map<std::string, reflect::Json> held; // by normalized path
    return held;
}
void ReleaseAll() { Held().clear(); }
MA_STATIC_RESET(ReleaseAll)

} // namespace

// Keys are normalized here, in Release and in Parse, so different spellings of one path meet at
// the same entry. Holding a path again replaces its version.
void SceneFile::Hold(const std::string& path, reflect::Json lastGood) {
    Held()[Content::Normalize(path)] = std::move(lastGood);
}

void SceneFile::Release(const std::string& path) { Held().erase(Content::Normalize(path)); }

bool SceneFile::Check(World& world, const std::string& path, reflect::Json& out,
                      std::string& error) {
    // Reads the file directly instead of through Parse, so a held version cannot hide the state of
    // the file being checked.
    if (!Content::ReadJson(path, out, error) || !Validate(path, out, error)) return false;
    Scene* scene = Build(world, out, path, "(checking " + path + ")", -1, error);
    if (!scene) return false;
    world.DestroyScene(scene);
    return true;
}

bool SceneFile::Parse(const std::string& path, reflect::Json& out, std::string& error) {
    // A held version is returned as it is, without being validated again.
    if (auto held = Held().find(Content::Normalize(path)); held != Held().end()) {
        out = held->second;
        return true;
    }
    return Content::ReadJson(path, out, error) && Validate(path, out, error);
}

// Checks the top level only; the entries are checked by ObjectReader during Build. A missing
// "objects" is accepted and gives an empty scene.
bool SceneFile::Validate(const std::string& path, const reflect::Json& out, std::string& error) {
    reflect::ReadContext ctx(path);
    if (!out.is_object()) {
        ctx.Expected("a scene {\"objects\": [...]}", out);
    } else {
        for (auto it = out.begin(); it != out.end(); ++it)
            if (it.key() != "objects") {
                auto scope = ctx.Enter(it.key());
                ctx.Fail("unknown member '" + it.key() + "' of a scene (expected objects)");
                break;
            }
        auto objects = out.find("objects");
        if (!ctx.Failed() && objects != out.end() && !objects->is_array()) {
            auto scope = ctx.Enter("objects");
            ctx.Expected("an array of objects", *objects);
        }
    }
    if (ctx.Failed()) error = ctx.Error();
    return !ctx.Failed();
}

Scene* SceneFile::Build(World& world, const reflect::Json& root, const std::string& path,
                        const std::string& name, int buildIndex, std::string& error) {
    Scene* scene = world.CreateScene(name, buildIndex, path);
    reflect::ReadContext ctx(path);
    // Set before any entry is read, because the references are collected during reading and
    // resolved after the loop.
    ctx.SetAllowsReferences(true);
    ObjectReader reader(world, ctx, LiveNodes(world, scene));
    bool ok = true;
    if (auto objects = root.find("objects"); objects != root.end()) {
        auto scope = ctx.Enter("objects");
        // Stops at the first bad entry, so ctx holds that entry's error.
        for (size_t i = 0; ok && i < objects->size(); ++i) {
            auto item = ctx.Enter(i);
            ok = reader.Read((*objects)[i], nullptr) != nullptr;
        }
    }
    // Paths start with a root object's name: "Hero/RightHand".
    ok = ok && ctx.ResolveReferences([scene](const std::string& p) -> GameObject* {
        std::string_view rest = p;
        size_t slash = rest.find('/');
        std::string_view head = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        for (GameObject* r : scene->RootObjects())
            if (r->Name() == head) return FindBelow(*r, rest);
        return nullptr;
    });
    if (!ok) {
        error = ctx.Error();
        world.DestroyScene(scene); // nothing in it has woken up
        return nullptr;
    }
    return scene;
}

void SceneFile::Activate(World& world, Scene& scene) {
    // A copy: objects created while waking up may join this scene.
    std::vector<GameObject*> roots = scene.RootObjects();
    // Covers the roots present at the start; roots that join during the loop are not activated by
    // it.
    for (GameObject* r : roots) world.ActivateTree(r);
}

} // namespace engine
