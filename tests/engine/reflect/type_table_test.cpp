/*
 * Checks the type registry: how names are formed, how types relate to their bases, and how fields
 * and methods are reached by name. SpecialCounter serves as the deepest case, since its table must
 * combine entries from Counter and Behaviour with its own. Field tests go through ReadFields and
 * method tests through Invoke, and both then look at the plain members to see what happened.
 * Refused calls are checked by the false result and by an unchanged total.
 */
#include "test_types.h"

#include "engine/core/world.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;
using namespace engine::reflect;
using namespace reflect_test;

namespace {

TEST(TypeTable, ContentNamesDropNamespacesAndJoinNestedTypes) {
    // Content refers to types by these short names. Namespaces such as game go, but an enclosing
    // class stays and is joined with a dot: SaveData inside SkinsManager is
    // "SkinsManager.SaveData".
    EXPECT_EQ(ContentName("WeaponSlot"), "WeaponSlot");
    EXPECT_EQ(ContentName("game::WeaponSlot"), "WeaponSlot");
    EXPECT_EQ(ContentName("::game::SkinsManager::SaveData"), "SkinsManager.SaveData");
    EXPECT_EQ(ContentName("engine::reflect::NoBase"), "NoBase");
}

TEST(TypeTable, ComponentsAreFoundByContentNameAndKnowTheirBases) {
    const TypeInfo* special = Registry::FindByName("SpecialCounter");
    // Stops the test on null, because the lines below dereference the pointer.
    ASSERT_TRUE(special);
    // IsA follows the whole chain, from SpecialCounter over Counter and Behaviour to Component,
    // and only upwards: a Counter is not a SpecialCounter.
    EXPECT_TRUE(special->IsA(Registry::Get<Counter>()));
    EXPECT_TRUE(special->IsA(Registry::Get<Behaviour>()));
    EXPECT_TRUE(special->IsA(Registry::Get<Component>()));
    EXPECT_FALSE(Registry::Get<Counter>().IsA(*special));
    EXPECT_TRUE(special->CanCreate());
    // The two engine bases are registered so that types can derive from them, but content cannot
    // create them by name.
    EXPECT_FALSE(Registry::Get<Behaviour>().CanCreate());
    EXPECT_FALSE(Registry::Get<Component>().CanCreate());

    // Base fields first, each usable through a pointer to the derived type.
    std::vector<std::string> names;
    for (auto& f : special->Fields()) names.push_back(f.name);
    // The order matters: enabled comes from Behaviour, _level from Counter and _bonus from the
    // type itself.
    EXPECT_EQ(names, (std::vector<std::string>{"enabled", "_level", "_bonus"}));
}

TEST(TypeTable, TypeNameIsTheContentName) {
    World world;
    GameObject* o = world.CreateObject("o");
    auto* c = o->AddComponent<SpecialCounter>();
    EXPECT_EQ(c->TypeName(), "SpecialCounter");
}

TEST(TypeTable, FieldsOfABaseWorkOnTheDerivedType) {
    // Reading fields needs no world, so the component is a plain local here.
    SpecialCounter c;
    const TypeInfo& type = Registry::Get<SpecialCounter>();
    ReadContext ctx("test");
    // One pointer to the derived object has to serve all three keys, although two of the members
    // live in base classes.
    ASSERT_TRUE(
        ReadFields(type, &c, Json::parse(R"({"_level": 4, "_bonus": 2, "enabled": false})"), ctx))
        << ctx.Error();
    EXPECT_EQ(c._level, 4);
    EXPECT_EQ(c._bonus, 2);
    EXPECT_FALSE(c.IsEnabled());
}

TEST(TypeTable, MethodsAreCalledByNameWithTheirArgument) {
    World world;
    GameObject* o = world.CreateObject("o");
    auto* c = o->AddComponent<SpecialCounter>();
    // The two calls add up to 7 below, so each must have run once with its own argument.
    EXPECT_TRUE(Invoke(*c, "Add", 3));
    EXPECT_TRUE(Invoke(*c, "Add", 4));
    EXPECT_TRUE(Invoke(*c, "Scale", 2)); // an integer constant fits a float parameter
    EXPECT_TRUE(Invoke(*c, "Name", std::string("hi")));
    EXPECT_TRUE(Invoke(*c, "Toggle", true));
    // Objects are passed as Object*, and the call narrows that to the GameObject* the method
    // takes.
    EXPECT_TRUE(Invoke(*c, "Point", static_cast<Object*>(o)));
    EXPECT_EQ(c->total, 7);
    EXPECT_FLOAT_EQ(c->scaled, 2);
    EXPECT_EQ(c->text, "hi");
    EXPECT_TRUE(c->on);
    EXPECT_EQ(c->pointed, o);
    EXPECT_TRUE(Invoke(*c, "SetEnabled", false)); // from Behaviour
    EXPECT_FALSE(c->IsEnabled());
    EXPECT_TRUE(Invoke(*o, "SetActive", false)); // from GameObject
    EXPECT_FALSE(o->ActiveSelf());
}

TEST(TypeTable, AMethodRefusesAnArgumentOfAnotherKind) {
    Counter c;
    // Arguments are not converted between kinds: the text "3" is no int, and 1 is no bool. The
    // integer given to Scale above is the exception.
    EXPECT_FALSE(Invoke(c, "Add", std::string("3")));
    EXPECT_FALSE(Invoke(c, "Toggle", 1));
    // A Counter is an Object, so this compiles, but the check at run time finds that it is not a
    // GameObject.
    EXPECT_FALSE(Invoke(c, "Point", static_cast<Object*>(&c))); // not a GameObject
    EXPECT_FALSE(Invoke(c, "Missing"));
    // Still 0, so the refused Add did not run with some substitute value.
    EXPECT_EQ(c.total, 0);
}

} // namespace
