// A hit flashes a unit's meshes towards the flash colour for a moment and puts their own colours
// back; hits during a flash lengthen it without losing those colours.
#include "tests/game/damage/damage_fixture.h"

#include "game/damage/hit_flash.h"

#include "engine/render/mesh_renderer.h"

namespace game::test {
namespace {

class HitFlashTest : public DamageTest {
protected:
    void SetUp() override {
        // The body's renderer sits on the unit and the arm's on a child, so a flash has to reach
        // meshes below its own object. HitFlash is added before either renderer exists.
        unit = Make("Unit", Team::Enemy, 100, [this](engine::GameObject& o) {
            o.AddComponent<HitFlash>();
            body = o.AddComponent<engine::MeshRenderer>();
            body->SetColor(red);
            engine::GameObject* limb = world.CreateObject("Arm", &o.transform());
            limb->AddComponent<engine::MeshRenderer>()->SetColor(blue);
        });
        arm = world.FindObject("Unit/Arm")->GetComponent<engine::MeshRenderer>();
        flash = unit->GetComponent<HitFlash>();
    }
    // A difference in either direction counts; the first test checks one channel as well to see
    // which way the colour moved.
    bool Flashed(const engine::MeshRenderer* renderer, engine::Color own) const {
        return renderer->GetColor() != own;
    }

    const engine::Color red{0.8f, 0.1f, 0.1f, 1}, blue{0.1f, 0.2f, 0.9f, 1};
    Damageable* unit = nullptr;
    HitFlash* flash = nullptr;
    engine::MeshRenderer* body = nullptr;
    engine::MeshRenderer* arm = nullptr;
};

TEST_F(HitFlashTest, AHitBrightensEveryMeshForAMomentThenTheirColoursReturn) {
    unit->DealDamage(10, Team::Player, {});
    EXPECT_TRUE(flash->IsFlashing());
    EXPECT_TRUE(Flashed(body, red));
    EXPECT_TRUE(Flashed(arm, blue));
    EXPECT_GT(body->GetColor().g, red.g); // towards white

    world.RunSeconds(0.3);
    EXPECT_FALSE(flash->IsFlashing());
    EXPECT_EQ(body->GetColor(), red);
    EXPECT_EQ(arm->GetColor(), blue);
}

TEST_F(HitFlashTest, HitsDuringAFlashKeepTheUnitsOwnColours) {
    unit->DealDamage(10, Team::Player, {});
    world.RunSeconds(0.05);
    // This hit lands while the meshes still show the flash colour. If their colours were recorded
    // again here, the checks at the end would find the flash colour instead of red and blue.
    unit->DealDamage(10, Team::Player, {});
    world.RunSeconds(0.05);
    EXPECT_TRUE(flash->IsFlashing()); // lengthened by the second hit
    world.RunSeconds(0.3);
    EXPECT_EQ(body->GetColor(), red);
    EXPECT_EQ(arm->GetColor(), blue);
}

TEST_F(HitFlashTest, AUnitSwitchedOffMidFlashGetsItsColoursBack) {
    unit->DealDamage(10, Team::Player, {});
    // No frame runs between the hit and the checks, so switching the unit off must itself put the
    // colours back, without waiting for the flash to run out.
    unit->gameObject().SetActive(false);
    EXPECT_EQ(body->GetColor(), red);
    EXPECT_EQ(arm->GetColor(), blue);
}

} // namespace
} // namespace game::test
