/*
 * Makes weapons on the board fixture and checks what shows of them: the level label, the model and
 * its parts, the badge and the animator states. The helpers find these inside the weapon by path
 * or component, so the tests depend on node names such as WeaponRoot and Label/Badge. SwitchState
 * moves one and the same model between two parents, and the trail attached to the model is how
 * Model finds it.
 */
#include "tests/game/merge/board_fixture.h"

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/trail.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/merge/weapon_merge_entity.h"
#include "game/weapons/weapon_lvl_view.h"

namespace game {
namespace {

class WeaponTest : public BoardFixture {
protected:
    // Gives null for a path that does not exist; the tests use the result at once, so the paths
    // they pass must match the weapon's hierarchy.
    static engine::GameObject* Find(Weapon* w, const char* path) {
        engine::Transform* t = w->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // The label starts out hidden, so the search has to include inactive objects (the true
    // argument).
    static engine::GameObject* Label(Weapon* w) {
        return &w->GetComponentInChildren<WeaponLvlView>(true)->gameObject();
    }
    // The model is recognised as the parent of the trail. The trail's object is switched off in
    // the merging state, hence the search through inactive objects; a weapon without a trail gives
    // null.
    static engine::GameObject* Model(Weapon* w) {
        auto* trail = w->GetComponentInChildren<engine::Trail>(true);
        return trail ? &trail->transform().Parent()->gameObject() : nullptr;
    }
};

TEST_F(WeaponTest, AMadeWeaponHasItsLevelInAHiddenLabel) {
    Weapon* w = Make(WeaponType::Axes, 3);
    EXPECT_FALSE(Label(w)->ActiveSelf());
    EXPECT_EQ(w->GetComponentInChildren<engine::ui::Text>(true)->GetText(), "LVL 3");
    w->ShowLvlCanvas();
    EXPECT_TRUE(Label(w)->ActiveSelf());
}

TEST_F(WeaponTest, TheTwoStatesMoveTheModelAndTogglePickingTrailAndLabel) {
    Weapon* w = Make(WeaponType::Sword, 2);
    engine::GameObject* model = Model(w);
    ASSERT_NE(model, nullptr);
    auto* trail = w->GetComponentInChildren<engine::Trail>(true);
    // An offset other than zero, so that the zero expected below proves the switch resets the
    // position.
    model->transform().SetLocalPosition(engine::Vec3(1, 2, 3));

    w->SwitchState(Weapon::WeaponState::Weapon);
    EXPECT_EQ(model->transform().Parent(), &Find(w, "WeaponRoot")->transform());
    EXPECT_EQ(model->transform().LocalPosition(), engine::Vec3(0));
    EXPECT_FALSE(w->GetComponent<engine::Collider>()->IsEnabled());
    EXPECT_TRUE(trail->gameObject().ActiveSelf());
    EXPECT_FALSE(Label(w)->ActiveSelf());

    w->SwitchState(Weapon::WeaponState::MergingEntity);
    EXPECT_EQ(model->transform().Parent(), &Find(w, "MergingRoot/BoardPose")->transform());
    EXPECT_TRUE(w->GetComponent<engine::Collider>()->IsEnabled());
    EXPECT_FALSE(trail->gameObject().ActiveSelf());
    EXPECT_TRUE(Label(w)->ActiveSelf());
    // The shoot point lies below the model, so it moves along when the model changes parents.
    ASSERT_NE(w->ShootPoint(), nullptr);
    EXPECT_TRUE(w->ShootPoint()->IsChildOf(&model->transform()));
}

// A player tells the levels of a kind apart at a glance: each level is larger than the one
// before, has at least as many parts, and its badge has a colour of its own.
TEST_F(WeaponTest, EachLevelOfAKindLooksDifferent) {
    for (WeaponType kind : {WeaponType::Axes, WeaponType::Sword, WeaponType::Wand}) {
        // Starting again for each kind: level 1 passes with any scale above 0, and two kinds may
        // share a badge colour.
        float lastScale = 0;
        size_t lastParts = 0;
        std::vector<engine::Color> badges;
        for (int level = 1; level <= 5; ++level) {
            SCOPED_TRACE(fmt::format("{} {}", WeaponTypeName(kind), level));
            Weapon* w = Make(kind, level);
            const float scale = Model(w)->transform().LocalScale().x;
            const size_t parts =
                Model(w)->GetComponentsInChildren<engine::MeshRenderer>(true).size();
            EXPECT_GT(scale, lastScale);
            EXPECT_GE(parts, lastParts);
            engine::Color badge =
                Find(w, "Label/Badge")->GetComponent<engine::ui::Image>()->GetColor();
            // Compared with all earlier levels, not just the previous one: 0 + 1 + 2 + 3 + 4 = 10
            // pairs for a kind.
            for (const engine::Color& other : badges) EXPECT_NE(badge, other);
            badges.push_back(badge);
            lastScale = scale;
            lastParts = parts;
        }
    }
}

TEST_F(WeaponTest, AnimationsRestartTheirAnimatorStates) {
    Weapon* w = Make(WeaponType::Wand, 1);
    auto* animator = w->GetComponent<engine::Animator>();
    w->PlayAnimation(Weapon::WeaponAnim::Pickup);
    EXPECT_TRUE(animator->CurrentStateInfo().IsName("FromeGroundToMerge"));
    // No frame runs between the calls, so the new state has to replace the pickup at once and
    // start from time 0.
    w->PlayAnimation(Weapon::WeaponAnim::Merge);
    EXPECT_TRUE(animator->CurrentStateInfo().IsName("Bird"));
    EXPECT_FLOAT_EQ(animator->CurrentStateInfo().normalizedTime, 0.f);
    world.RunSeconds(1);
    EXPECT_TRUE(animator->CurrentStateInfo().IsName("Idle")); // back to rest once played
}

} // namespace
} // namespace game
