/*
 * Clones an object tree into a world. The overloads differ only in where the original comes from
 * and whether a position and rotation are given; all end in detail::Clone, which picks the world,
 * copies the tree, places the root and activates it. A null original is logged and gives null, so
 * callers have to expect that result.
 */
#include "engine/scene/instantiate.h"

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/object_tree.h"
#include "engine/scene/template_builder.h"

namespace engine {
namespace {
// Here, so that every program that clones can also load templates.
[[maybe_unused]] const bool builderInstalled = (InstallTemplateBuilder(), true);
} // namespace

namespace detail {
// Position and rotation count only as a pair: if one is null, the other is ignored.
GameObject* Clone(const GameObject* original, const Vec3* position, const Quat* rotation,
                  Transform* parent, reflect::CloneMap& map) {
    if (!original) {
        Log::Error("Instantiate: nothing to clone (the template or object is missing)");
        return nullptr;
    }
    // A parent decides the world, so the clone lands in the parent's world even when that is not
    // the current one.
    World& world = parent ? parent->gameObject().GetWorld() : World::Current();
    // Done before the copy, so that the tree and the position read further down come from the same
    // root.
    if (const AssetCache* cache = world.FindService<AssetCache>())
        original = cache->NewestRoot(original); // a template reloaded since it was referred to
    GameObject* root = CloneTree(*original, parent, LiveNodes(world, nullptr), map);
    Transform& t = root->transform();
    // With a parent but no position and rotation, neither branch runs and the root keeps the
    // transform CloneTree gave it.
    if (position && rotation)
        t.SetPositionAndRotation(*position, *rotation);
    else if (!parent)
        t.SetPositionAndRotation(original->transform().Position(),
                                 original->transform().Rotation());
    // Activation comes last, so the tree is already in its place when it becomes active.
    world.ActivateTree(root);
    return root;
}
} // namespace detail

GameObject* Instantiate(const Template* templ, Transform* parent) {
    reflect::CloneMap map;
    // A null template turns into a null root here, which leaves the error to Clone.
    return detail::Clone(templ ? templ->Root() : nullptr, nullptr, nullptr, parent, map);
}

GameObject* Instantiate(const Template* templ, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
    reflect::CloneMap map;
    return detail::Clone(templ ? templ->Root() : nullptr, &position, &rotation, parent, map);
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    reflect::CloneMap map;
    return detail::Clone(original, nullptr, nullptr, parent, map);
}

GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
    reflect::CloneMap map;
    return detail::Clone(original, &position, &rotation, parent, map);
}

} // namespace engine
