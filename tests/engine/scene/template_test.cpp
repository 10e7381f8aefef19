/*
 * Checks that Instantiate makes independent copies of templates and live objects. References
 * inside the copied tree are redirected to the copy, while assets and objects outside it stay
 * shared. The fixture writes a sword template as JSON, and the tests load templates through
 * Assets, clone them and compare clone, source and journal. A loaded template belongs to no scene
 * and stays asleep, so loading one adds nothing to the journal until it is cloned.
 */
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/instantiate.h"
#include "probes.h"
#include "temp_content.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace scene_test;

namespace {

// Reference paths start at the template's root, even when they are written on a nested object. The
// "." in Blade's probe therefore means the Sword root and not Blade, and its event target is
// spelled out as Model/Blade.
constexpr const char* kSword = R"({
  "name": "Sword", "position": [1, 2, 3],
  "components": [{"$type": "Weapon", "_blade": {"ref": "Model/Blade"}, "_self": {"ref": "."},
                  "_config": "Resources/Tuning.json"}],
  "children": [{"name": "Model", "children": [
    {"name": "Blade", "position": [0, 1, 0],
     "components": [{"$type": "Probe", "_target": {"ref": "."},
                     "_onHit": [{"target": {"ref": "Model/Blade"}, "component": "Probe", "method": "Hit", "arg": 2}]}]}
  ]}]
})";

class TemplateTest : public testing::Test {
protected:
    TemplateTest() {
        Journal().clear();
        content.Write("templates/Sword.json", kSword);
        content.Write("Resources/Tuning.json", R"({"$type": "Tuning", "value": 1.5})");
    }
    // Repeated calls return the same template, because an asset that has been loaded is not read
    // again.
    const Template* Sword() { return Assets::Load<Template>("templates/Sword.json"); }
    static GameObject* Blade(GameObject* root) {
        // The root must have a Model/Blade below it: Find returns null for a path that doesn't
        // exist, and the result is dereferenced at once.
        return &root->transform().Find("Model/Blade")->gameObject();
    }

    TempContent content;
    World world;
    LogCapture log;
};

TEST_F(TemplateTest, ReferencesInsideAClonePointIntoThatClone) {
    const Template* templ = Sword();
    ASSERT_TRUE(templ) << log.Lines().at(0).text;
    GameObject* a = Instantiate(templ);
    // A second clone shows that references are redirected for each copy, and not just once for the
    // template.
    GameObject* b = Instantiate(templ);
    ASSERT_TRUE(a && b);

    auto* wa = a->GetComponent<Weapon>();
    auto* wb = b->GetComponent<Weapon>();
    EXPECT_EQ(wa->_blade.Get(), Blade(a));
    EXPECT_EQ(wb->_blade.Get(), Blade(b));
    EXPECT_EQ(wa->_self.Get(), wa);
    EXPECT_EQ(wb->_self.Get(), wb);
    EXPECT_EQ(Blade(b)->GetComponent<Probe>()->_target.Get(), b);
    // An asset is shared, not cloned.
    EXPECT_EQ(wa->_config.Get(), wb->_config.Get());
    // The template's own weapon holds the same Tuning object as both clones.
    EXPECT_EQ(wa->_config.Get(), templ->Root()->GetComponent<Weapon>()->_config.Get());

    // The clone's event list calls the clone's own probe.
    Blade(b)->GetComponent<Probe>()->_onHit.Invoke();
    // The event's "arg" is 2 and Hit adds it to hits, so one Invoke gives 2. The zeros below show
    // that neither the other clone nor the template was called.
    EXPECT_EQ(Blade(b)->GetComponent<Probe>()->hits, 2);
    EXPECT_EQ(Blade(a)->GetComponent<Probe>()->hits, 0);
    EXPECT_EQ(
        templ->Root()->transform().Find("Model/Blade")->gameObject().GetComponent<Probe>()->hits,
        0);
}

TEST_F(TemplateTest, AComponentOfATemplateClonesItsObjectAndGivesTheCopysComponent) {
    GameObject* holder = world.CreateObject("Holder");
    const Weapon* original = Sword()->Root()->GetComponent<Weapon>();
    // Given a component, Instantiate copies the whole object that owns it and returns the matching
    // component of the copy.
    Weapon* copy = Instantiate(original, &holder->transform());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->gameObject().Parent(), holder);
    EXPECT_EQ(copy->_self.Get(), copy);
}

TEST_F(TemplateTest, CloningALiveObjectKeepsReferencesThatLeaveIt) {
    GameObject* outside = world.CreateObject("Outside");
    GameObject* hero = world.CreateObject("Hero");
    // Hand is a child of Hero and gets copied with it, while Outside is not part of the tree.
    GameObject* hand = world.CreateObject("Hand", &hero->transform());
    auto* probe = hero->AddComponent<Probe>();
    probe->_target = outside;
    probe->_peer = hand->AddComponent<Probe>();
    probe->_speed = 9;
    hero->transform().SetPosition(Vec3(5, 0, 0));

    GameObject* clone = Instantiate(hero);
    auto* copy = clone->GetComponent<Probe>();
    // The target lies outside the copied tree, so the copy keeps pointing to the same object.
    EXPECT_EQ(copy->_target.Get(), outside);
    EXPECT_EQ(copy->_peer.Get(),
              clone->transform().Find("Hand")->gameObject().GetComponent<Probe>());
    // The peer sits on Hand, inside the tree, so the copy must refer to its own Hand and not to
    // the source's.
    EXPECT_NE(copy->_peer.Get(), probe->_peer.Get());
    EXPECT_EQ(copy->_speed, 9);
    EXPECT_EQ(clone->transform().Position(), Vec3(5, 0, 0));
}

TEST_F(TemplateTest, PlacementIsTheTemplatesLocalOneOrTheGivenWorldOne) {
    GameObject* parent = world.CreateObject("Parent");
    // The parent is moved off the origin so that local and world placement give different numbers.
    parent->transform().SetPosition(Vec3(10, 0, 0));
    GameObject* local = Instantiate(Sword(), &parent->transform());
    // The template's position is kept as the local one, which puts the clone at (11, 2, 3) in the
    // world.
    EXPECT_EQ(local->transform().LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(local->Parent(), parent);

    // A given position is in world space even under a parent: the local position becomes (-10, 0,
    // 7) so that the clone lands on (0, 0, 7).
    GameObject* placed =
        Instantiate(Sword(), Vec3(0, 0, 7), math::Euler(0, 90, 0), &parent->transform());
    // Compared with a tolerance, because the placement is converted through the parent in floating
    // point.
    EXPECT_NEAR(glm::distance(placed->transform().Position(), Vec3(0, 0, 7)), 0, 1e-5);
    EXPECT_NEAR(math::Angle(placed->transform().Rotation(), math::Euler(0, 90, 0)), 0, 1e-3);

    GameObject* root = Instantiate(Sword());
    EXPECT_EQ(root->GetScene(), world.ActiveScene());
    // Without a parent, the local position is also the world position.
    EXPECT_EQ(root->transform().Position(), Vec3(1, 2, 3));
}

TEST_F(TemplateTest, AwakeSeesTheFinishedCloneAndStartComesBeforeTheFirstUpdate) {
    GameObject* clone = Instantiate(Sword(), Vec3(0, 0, 7), math::Identity());
    auto* probe = Blade(clone)->GetComponent<Probe>();
    EXPECT_TRUE(probe->targetSetOnAwake);
    // Blade sits 1 above a root placed at (0, 0, 7), which gives (0, 1, 7). Had Awake run before
    // the placement, the probe would have seen (1, 3, 3) from the template's own position.
    EXPECT_NEAR(glm::distance(probe->positionOnAwake, Vec3(0, 1, 7)), 0, 1e-5);
    // Weapon writes no journal lines, so the only ones come from Blade's probe.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake Blade", "OnEnable Blade"}));
    world.Frame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake Blade", "OnEnable Blade", "Start Blade",
                                                   "Update Blade"}));
}

TEST_F(TemplateTest, TheTemplateItselfNeverWakesUp) {
    const Template* templ = Sword();
    // Two frames give the template's probe the chance to start or update, if it were part of the
    // world.
    world.RunFrames(2);
    EXPECT_TRUE(Journal().empty());
    EXPECT_FALSE(templ->Root()->ActiveInHierarchy());
    EXPECT_EQ(templ->Root()->GetScene(), nullptr);
}

TEST_F(TemplateTest, AnInactiveRootWakesOnlyWhenActivated) {
    content.Write("templates/Off.json", R"({"active": false, "components": [{"$type": "Probe"}]})");
    GameObject* clone = Instantiate(Assets::Load<Template>("templates/Off.json"));
    ASSERT_TRUE(clone);
    EXPECT_TRUE(Journal().empty());
    // Activation runs the delayed Awake and OnEnable within the call, with no frame needed.
    clone->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake Off", "OnEnable Off"}));
}

TEST_F(TemplateTest, TemplatesWithoutANameAreNamedByTheirFile) {
    content.Write("templates/Plain.json", R"({"components": []})");
    // A variant without a name takes its own file's name and not the one of its base.
    content.Write("templates/Sword3.json", R"({"base": "templates/Sword.json"})");
    EXPECT_EQ(Instantiate(Assets::Load<Template>("templates/Plain.json"))->Name(), "Plain");
    EXPECT_EQ(Instantiate(Assets::Load<Template>("templates/Sword3.json"))->Name(), "Sword3");
}

TEST_F(TemplateTest, AVariantPatchesAndExtendsItsBase) {
    // Overrides patch objects that the base already has, addressed by path, and "add" hangs new
    // children under a path. Gem's reference to Model/Blade shows that added objects can refer to
    // those of the base.
    content.Write("templates/Sword2.json", R"({
      "base": "templates/Sword.json", "name": "Sword2",
      "overrides": {"": {"components": {"Weapon": {"_level": 2}}, "scale": [2, 2, 2]},
                    "Model/Blade": {"active": false}},
      "add": {"Model": [{"name": "Gem", "components": [{"$type": "Probe", "_target": {"ref": "Model/Blade"}}]}]}
    })");
    const Template* variant = Assets::Load<Template>("templates/Sword2.json");
    ASSERT_TRUE(variant) << log.Lines().at(0).text;
    GameObject* clone = Instantiate(variant);
    EXPECT_EQ(clone->Name(), "Sword2");
    EXPECT_EQ(clone->GetComponent<Weapon>()->_level, 2);
    EXPECT_EQ(clone->transform().LocalScale(), Vec3(2));
    EXPECT_FALSE(Blade(clone)->ActiveSelf());
    // A reference inherited from the base must also lead into the clone of the variant.
    EXPECT_EQ(clone->GetComponent<Weapon>()->_blade.Get(), Blade(clone));
    GameObject* gem = &clone->transform().Find("Model/Gem")->gameObject();
    EXPECT_EQ(gem->GetComponent<Probe>()->_target.Get(), Blade(clone));

    // The base is untouched.
    GameObject* plain = Instantiate(Sword());
    // Sword.json sets no level, so this is the weapon's default of 1.
    EXPECT_EQ(plain->GetComponent<Weapon>()->_level, 1);
    EXPECT_TRUE(Blade(plain)->ActiveSelf());
    EXPECT_EQ(plain->transform().Find("Model/Gem"), nullptr);
}

TEST_F(TemplateTest, ATemplateIsReadOnce) {
    const Template* first = Sword();
    // The file changes after the first load, so a second read would give a different name.
    content.Write("templates/Sword.json", R"({"name": "Changed"})");
    EXPECT_EQ(Sword(), first);
    EXPECT_EQ(Instantiate(Sword())->Name(), "Sword");
}

TEST_F(TemplateTest, AReferenceToATemplateComponentCanBeCloned) {
    content.Write("templates/Rack.json", R"({"components": [{"$type": "Probe",
        "_peer": {"asset": "templates/Holder.json"}}]})");
    // Has to exist before Rack is loaded, because Rack's probe refers to it as an asset.
    content.Write("templates/Holder.json", R"({"components": [{"$type": "Probe", "_speed": 3}]})");
    const Template* rack = Assets::Load<Template>("templates/Rack.json");
    ASSERT_TRUE(rack) << log.Lines().at(0).text;
    // This is a component of the Holder template itself, not of a copy, so it can serve as a
    // prototype to clone.
    const Probe* prototype = rack->Root()->GetComponent<Probe>()->_peer.Get();
    ASSERT_TRUE(prototype);
    Probe* made = Instantiate(prototype);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->_speed, 3);
    EXPECT_EQ(made->gameObject().GetScene(), world.ActiveScene());
}

TEST_F(TemplateTest, ATemplateThatContainsItselfIsAnError) {
    content.Write("templates/Loop.json", R"({"children": [{"template": "templates/Loop.json"}]})");
    // The load gives null instead of recursing without end, and the loop is logged once, not once
    // per level.
    EXPECT_EQ(Assets::Load<Template>("templates/Loop.json"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // The message names the file, then the place within its JSON, then the template that was asked
    // for.
    EXPECT_TRUE(log.Contains("templates/Loop.json: /children/0/template: templates/Loop.json: the "
                             "template refers to itself"));
}

} // namespace
