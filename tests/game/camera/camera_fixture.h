// A camera rig built from a scene file as the game scene builds it: the rig with its parts, a
// pivot for animations and the camera with its noise and shake; states made in code and served
// under content paths; a target object to follow.
#pragma once
#include "game/camera/camera_animator.h"
#include "game/camera/camera_holder.h"
#include "game/camera/camera_manager.h"
#include "game/camera/camera_mover.h"
#include "game/camera/camera_rotator.h"
#include "game/camera/camera_state.h"
#include "game/camera/camera_state_switcher.h"
#include "game/camera/player_death_camera_shake.h"
#include "game/camera/virtual_camera_noise.h"
#include "game/events/event_manager.h"

#include "engine/assets/assets.h"
#include "engine/core/static_reset.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_file.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace game::test {

// A test first adds its states with AddState, then passes their Refs to BuildRig, which loads the
// scene that refers to them. The pointers at the end of the class are null until BuildRig has
// succeeded.
class CameraRigTest : public ::testing::Test {
protected:
    // Static state is cleared on both sides of a test, so nothing leaks in from an earlier test or
    // out to a later one. Both resets run while the world member exists.
    CameraRigTest() { engine::ResetStaticState(); }
    ~CameraRigTest() override { engine::ResetStaticState(); }

    // The rig stands at (0, 10, -10); the target at the origin.
    void BuildRig(const std::string& states, const char* mode = "Transform",
                  const std::string& extraObjects = "") {
        std::string error;
        // This is a fmt pattern: doubled braces come out as single ones, and the three plain pairs
        // take the mode, the states and the extra objects, in that order. No comma follows the
        // target object, so extraObjects has to begin with its own.
        const std::string text = fmt::format(R"({{"objects": [
          {{"name": "Rig", "position": [0, 10, -10],
            "components": [
              {{"$type": "CameraManager", "_mode": "{}"}},
              {{"$type": "CameraStateSwitcher", "_states": [{}]}},
              {{"$type": "CameraMover"}}, {{"$type": "CameraRotator"}},
              {{"$type": "Animator", "controller": "animations/camera/rig.json", "enabled": false}},
              {{"$type": "CameraAnimator"}}],
            "children": [
              {{"name": "Pivot", "children": [
                {{"name": "Camera", "tag": "MainCamera",
                  "components": [{{"$type": "Camera", "fieldOfView": 60}}, {{"$type": "CameraHolder"}},
                                 {{"$type": "VirtualCameraNoise"}},
                                 {{"$type": "PlayerDeathCameraShake", "_ampliduteByRealTime":
                                   {{"keys": [{{"time": 0, "value": 0}}, {{"time": 0.2, "value": 3}},
                                              {{"time": 0.5, "value": 0.5}}]}}}}]}}]}}]}},
          {{"name": "Target", "components": [{{"$type": "Rigidbody", "isKinematic": true}}]}}
          {}
        ]}})",
                                             mode, states, extraObjects);
        engine::Scene* scene = engine::SceneFile::Build(world, nlohmann::json::parse(text),
                                                        "camera_scene", "Test", -1, error);
        ASSERT_NE(scene, nullptr) << error;
        // The scene becomes the active one before its objects are activated, so whatever runs
        // during activation already finds it in place.
        world.SetActiveScene(scene);
        engine::SceneFile::Activate(world, *scene);
        // The manager and the camera are found by type and the target by name, so extra objects
        // should not bring a second one of these.
        manager = world.FindObjectOfType<CameraManager>();
        ASSERT_NE(manager, nullptr);
        switcher = manager->States();
        rig = &manager->transform();
        camera = world.FindObjectOfType<engine::Camera>();
        target = &world.FindObject("Target")->transform();
    }

    // A state served at Resources/Camera/<name>.json; its reference for the scene file.
    template <class S = FollowCameraState>
    S& AddState(const std::string& name, float smoothSpeed, float transitionTime, float fov,
                engine::Vec3 offset) {
        // The local pointer ends with this function, so the returned reference is good only as
        // long as the asset cache keeps the state.
        auto state = std::make_shared<S>();
        state->smoothSpeed = smoothSpeed;
        state->transitionTime = transitionTime;
        state->fov = fov;
        state->offset = offset;
        world.GetService<engine::AssetCache>().Add(Path(name), state);
        return *state;
    }
    // AddState and Refs both build their paths here, so a state is served under the very path the
    // scene asks for.
    static std::string Path(const std::string& name) {
        return "Resources/Camera/" + name + ".json";
    }
    // Refs({"A", "B"}) gives {"asset": "Resources/Camera/A.json"}, {"asset":
    // "Resources/Camera/B.json"}. The square brackets are left to the pattern in BuildRig, so an
    // empty list yields an empty string and the scene an empty array.
    static std::string Refs(std::initializer_list<const char*> names) {
        std::string refs;
        for (const char* name : names)
            refs += fmt::format(R"({}{{"asset": "{}"}})", refs.empty() ? "" : ", ", Path(name));
        return refs;
    }

    // Owns the objects that the pointers below refer to, so none of them may be used after the
    // fixture is gone.
    engine::World world;
    CameraManager* manager = nullptr;
    CameraStateSwitcher* switcher = nullptr;
    engine::Transform* rig = nullptr;
    engine::Camera* camera = nullptr;
    engine::Transform* target = nullptr;
};

} // namespace game::test
