/*
 * Loads physics settings from the content file or from short JSON texts, and checks the layer
 * names, collision pairs and gravity that result; it also reads component fields and layer masks
 * through the reflection readers. The settings are static and shared by the whole process, so
 * tests of loading call Reset first and the fixture's destructor loads the content file again. A
 * bad file or entry must give a false return and a log line that says where the fault is, while
 * valid entries beside it still apply.
 */
#include "engine/physics/physics.h"

#include "engine/core/log.h"
#include "engine/reflect/json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>

namespace engine {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    // Runs even after a failed ASSERT, which only leaves the test body, so the next test in the
    // process starts from the content settings.
    ~SettingsTest() override {
        PhysicsSettings::Reset();
        PhysicsSettings::Load(std::string(MA_SOURCE_DIR) + "/content/physics.json");
    }
    std::string Write(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path reaches Load.
        std::ofstream(path) << text;
        return path;
    }
    // One file per test: ctest runs the tests of this suite at the same time.
    std::string path = ::testing::TempDir() + "physics_settings_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json";
};

TEST_F(SettingsTest, TheContentFileNamesLayersAndWhichIgnoreEachOther) {
    PhysicsSettings::Reset();
    ASSERT_TRUE(PhysicsSettings::Load(std::string(MA_SOURCE_DIR) + "/content/physics.json"));
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    int player = LayerMask::NameToLayer("Player"), ragdoll = LayerMask::NameToLayer("Ragdoll");
    ASSERT_GE(player, 0);
    ASSERT_GE(ragdoll, 0);
    EXPECT_EQ(LayerMask::LayerToName(player), "Player");
    // Asked in both orders because an ignored pair has to be symmetric; ignoring another layer
    // must not stop a layer from colliding with itself.
    EXPECT_FALSE(PhysicsSettings::LayersCollide(player, ragdoll));
    EXPECT_FALSE(PhysicsSettings::LayersCollide(ragdoll, player));
    EXPECT_TRUE(PhysicsSettings::LayersCollide(player, player));
    EXPECT_EQ(LayerMask::GetMask({"Player", "Ragdoll"}), (1 << player) | (1 << ragdoll));
    EXPECT_EQ(LayerMask::NameToLayer("Nothing"), -1);
}

TEST_F(SettingsTest, FaultyEntriesAreReportedAndSkipped) {
    PhysicsSettings::Reset();
    LogCapture log;
    // Valid and faulty entries are mixed: Ground is fine, 40 is past the last layer 31, Lava is
    // not a named layer, and gravity has two numbers instead of three.
    EXPECT_FALSE(PhysicsSettings::Load(Write(R"({"layers": {"Ground": 6, "Sky": 40},
        "ignoreCollisions": [["Ground", "Default"], ["Ground", "Lava"]], "gravity": [0, -5]})")));
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 6);
    EXPECT_EQ(LayerMask::NameToLayer("Sky"), -1);
    // The first pair applies although the second is faulty; 0 is the layer of Default.
    EXPECT_FALSE(PhysicsSettings::LayersCollide(6, 0));
    // A faulty vector is dropped whole, so the y of -5 is not taken over and the value from Reset
    // stays.
    EXPECT_EQ(PhysicsSettings::Gravity(), Vec3(0, -9.81f, 0));
    EXPECT_TRUE(
        log.Contains(path + ": \"layers\": \"Sky\": expected a layer number 0..31, got 40"));
    // The number after the slash is the zero-based index, so /1 is the second pair.
    EXPECT_TRUE(log.Contains(path + ": \"ignoreCollisions\"/1: expected two named layers"));
    EXPECT_TRUE(log.Contains(path + ": \"gravity\": expected [x, y, z]"));
}

TEST_F(SettingsTest, AMissingOrBrokenFileKeepsTheBuiltInLayers) {
    PhysicsSettings::Reset();
    LogCapture log;
    EXPECT_FALSE(PhysicsSettings::Load(Write("{ not json")));
    // The parser takes the n in column 3 for the start of null and stops at the o in column 4.
    EXPECT_TRUE(log.Contains(path + ": invalid JSON at line 1, column 4"));
    EXPECT_FALSE(PhysicsSettings::Load(path + ".missing"));
    EXPECT_TRUE(log.Contains(".missing: no such file"));
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    // Layers collide unless a loaded pair says otherwise, even layers without a name.
    EXPECT_TRUE(PhysicsSettings::LayersCollide(3, 7));
}

// Content names of the physics fields, read the way scene files are read.
TEST_F(SettingsTest, ComponentsReadTheirContentFields) {
    using reflect::Json;
    PhysicsSettings::Load(std::string(MA_SOURCE_DIR) + "/content/physics.json");
    World world;
    GameObject* o = world.CreateObject("Bone", nullptr, nullptr, true);
    auto* body = o->AddComponent<Rigidbody>();
    auto* capsule = o->AddComponent<CapsuleCollider>();
    auto* joint = o->AddComponent<CharacterJoint>();
    reflect::ReadContext ctx("test.json");
    // Looks up the field table from the object itself, so one helper serves all three components;
    // errors gather in the shared ctx, which the assertions print.
    auto read = [&](Object& component, const char* text) {
        return reflect::ReadFields(*reflect::Registry::Of(component), &component, Json::parse(text),
                                   ctx);
    };
    ASSERT_TRUE(read(*body, R"({"mass": 3.125, "drag": 0.5, "angularDrag": 0.1, "useGravity": false,
                               "isKinematic": true, "constraints": "FreezeRotation"})"))
        << ctx.Error();
    ASSERT_TRUE(
        read(*capsule, R"({"center": [0, 1, 0], "radius": 0.3, "height": 1.8, "direction": 2,
                                  "isTrigger": true})"))
        << ctx.Error();
    // Limits are nested objects and may give only some of their fields, as lowTwistLimit does
    // here.
    ASSERT_TRUE(read(*joint, R"({"anchor": [0, 0.5, 0], "axis": [0, 1, 0], "swingAxis": [1, 0, 0],
        "lowTwistLimit": {"limit": -30}, "highTwistLimit": {"limit": 10, "bounciness": 0.2},
        "swing1Limit": {"limit": 25, "contactDistance": 0.1}, "swing2Limit": {"limit": 15},
        "enableCollision": true})"))
        << ctx.Error();
    EXPECT_FLOAT_EQ(body->Mass(), 3.125f);
    EXPECT_FLOAT_EQ(body->Drag(), 0.5f);
    EXPECT_FALSE(body->UseGravity());
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(body->Constraints(), RigidbodyConstraints::FreezeRotation);
    // Constraints are accepted as a name or as a plain number, and the number has to come back
    // unchanged.
    EXPECT_TRUE(read(*body, R"({"constraints": 116})"));
    EXPECT_EQ(static_cast<int>(body->Constraints()), 116);
    EXPECT_EQ(capsule->Center(), Vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(capsule->Height(), 1.8f);
    EXPECT_EQ(capsule->Direction(), 2);
    EXPECT_TRUE(capsule->IsTrigger());
    EXPECT_FLOAT_EQ(joint->LowTwistLimit().limit, -30);
    EXPECT_FLOAT_EQ(joint->HighTwistLimit().bounciness, 0.2f);
    EXPECT_FLOAT_EQ(joint->Swing1Limit().contactDistance, 0.1f);
    EXPECT_TRUE(joint->EnableCollision());
}

TEST_F(SettingsTest, LayerMasksReadAsNumbersOrLayerNames) {
    using reflect::Json;
    // Must come before the reads below, which look up Ground and Tile among the loaded layers.
    PhysicsSettings::Load(std::string(MA_SOURCE_DIR) + "/content/physics.json");
    reflect::ReadContext ctx("mask.json");
    LayerMask mask;
    ASSERT_TRUE(reflect::Codec<LayerMask>::Read(Json::parse(R"(["Ground", "Tile"])"), mask, ctx));
    EXPECT_EQ(mask.value, LayerMask::GetMask({"Ground", "Tile"}));
    ASSERT_TRUE(reflect::Codec<LayerMask>::Read(Json::parse("-5"), mask, ctx));
    // -5 is every bit set except bit 2 (value 4), and layer 2 is Ignore Raycast.
    EXPECT_EQ(mask.value, PhysicsWorld::DEFAULT_RAYCAST_LAYERS);
    EXPECT_FALSE(reflect::Codec<LayerMask>::Read(Json::parse(R"(["Ground", "Lava"])"), mask, ctx));
    EXPECT_NE(ctx.Error().find("/1: expected the name of a layer"), std::string::npos)
        << ctx.Error();
}

} // namespace
} // namespace engine
