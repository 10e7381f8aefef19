/*
 * Checks animation data as it comes from files rather than from code. A sample controller is
 * loaded and driven through running, an attack and back to idle, with the fixture's probe counting
 * the hits. Then broken files are written to a temporary folder and loaded, and the log must say
 * which file is wrong and where.
 */
#include "anim_fixture.h"

#include "engine/anim/hash.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine::test {
namespace {

TEST(AnimationContentTest, SampleControllerDrivesLocomotionAndAttacks) {
    // Comes before the load, because loaded assets are kept in the cache of a world.
    World world;
    auto* controller = Assets::Load<AnimatorController>("animations/sample_unit.json");
    ASSERT_NE(controller, nullptr);
    Animated u(world);
    // A sibling of the fixture's "Arm" under "Body", for the sample's swing to move.
    GameObject* arm = world.CreateObject("RightArm", u.arm->Parent());
    u.animator->SetController(controller);
    // The first state is active as soon as the controller is set, without a frame.
    EXPECT_TRUE(u.animator->CurrentStateInfo().IsName("idle"));

    u.animator->SetInteger("MovementState", 2);
    world.Frame();
    EXPECT_TRUE(u.animator->CurrentStateInfo().IsName("run"));

    u.animator->Play(anim::StringToHash("attack_A"));
    // A parameter that asks for another movement must not cut the attack short; it is still
    // playing 0.2 s later.
    u.animator->SetInteger("MovementState", 0); // standing while it strikes
    world.RunSeconds(0.2);
    EXPECT_TRUE(u.animator->CurrentStateInfo().IsName("attack_A"));
    EXPECT_NE(arm->transform().LocalRotation(), math::Identity()); // the swing reached the arm
    world.RunSeconds(0.5);
    // By now 0.7 s have passed since `Play`, and the hit must have come exactly once.
    ASSERT_EQ(u.probe->calls.size(), 1u);
    EXPECT_EQ(u.probe->calls[0].arg, "Attack");
    EXPECT_TRUE(u.animator->CurrentStateInfo().IsName("idle")); // by its exit time
}

TEST(AnimationContentTest, BrokenFilesFailToLoadNamingFileAndPlace) {
    struct Case {
        const char* name;
        const char* json;
        const char* expected;
    };
    // `expected` is the place in the JSON, mostly with the reason. An index counts from 0, so
    // "/transitions/0/to" is the target of the first transition.
    const Case cases[] = {
        {"bad_target.json",
         R"({"$type": "AnimatorController", "states": [{"name": "a"}],
             "transitions": [{"from": "a", "to": "b"}]})",
         "/transitions/0/to: no state \"b\""},
        {"bad_parameter.json",
         R"({"$type": "AnimatorController", "states": [{"name": "a"}],
             "transitions": [{"from": "*", "to": "a",
                              "conditions": [{"parameter": "p", "mode": "Equals", "value": 1}]}]})",
         "/transitions/0/conditions/0/parameter: no parameter \"p\""},
        {"bad_mode.json",
         R"({"$type": "AnimatorController", "parameters": [{"name": "p"}],
             "transitions": [{"from": "*", "to": "a", "conditions": [{"parameter": "p", "mode": "Above"}]}]})",
         "/transitions/0/conditions/0/mode"},
        {"bad_curve.json",
         R"({"$type": "AnimationClip", "curves": [{"path": "Arm", "property": "Rotation", "keys": []}]})",
         "/curves/0/keys: empty"},
    };
    auto dir = std::filesystem::temp_directory_path() / "ma_anim_content_test";
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        // A new world for each file, so no case finds assets of an earlier one.
        World world;
        auto path = (dir / c.name).string();
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before it is loaded.
        std::ofstream(path) << c.json;
        LogCapture log;
        // Asks for the base type, since the cases hold both controllers and clips.
        EXPECT_EQ(Assets::Load(path, reflect::Registry::Get<Asset>()), nullptr) << c.name;
        bool named = false;
        // File name and place must stand in the same error line; two separate lines wouldn't do.
        for (const auto& line : log.Lines())
            named |= line.level == LogLevel::Error && line.text.find(c.name) != std::string::npos &&
                     line.text.find(c.expected) != std::string::npos;
        EXPECT_TRUE(named) << c.name << " should report " << c.expected;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace engine::test
