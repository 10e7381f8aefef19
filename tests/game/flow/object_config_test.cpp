/*
 * Checks how a configuration object is found from its C++ type: the look-up builds a resource path
 * from the type's short name and goes through the asset cache. Tests put objects into the cache
 * under such a path to stand for content files, then compare what the throwing, the logging and
 * the listing look-ups return. Two configuration types without a content file are registered here
 * for the cases where nothing is found or a tool name differs.
 */
#include "flow_fixture.h"

#include "game/flow/game_config.h"
#include "game/flow/levels_manager.h"

#include "engine/assets/assets.h"

namespace game {

// A configuration type that the content does not provide.
class AbsentTestConfig final : public ObjectConfig<AbsentTestConfig> {
    // The macro has to declare Reflect, because the class body has no other declaration for the
    // definition below.
    MA_TYPE(AbsentTestConfig)
    int32_t Value = 0;
};
MA_REGISTER(AbsentTestConfig, ObjectConfigBase)
void AbsentTestConfig::Reflect(engine::reflect::TypeBuilder<AbsentTestConfig>& t) {
    t.Field("Value", &AbsentTestConfig::Value);
}

// A configuration listed for tools under another name; its look-up keeps the type's own name.
class RenamedTestConfig final : public ObjectConfig<RenamedTestConfig> {
    MA_TYPE(RenamedTestConfig)
};
MA_REGISTER(RenamedTestConfig, ObjectConfigBase)
void RenamedTestConfig::Reflect(engine::reflect::TypeBuilder<RenamedTestConfig>& t) {
    t.Attribute(CustomConfigNameAttribute{"Tuning"});
}

namespace test {
namespace {

class ObjectConfigTest : public FlowTest {
protected:
    // Entries must be added under the full path, folder and .json ending included, to be found by
    // the look-up.
    engine::AssetCache& Cache() { return world.GetService<engine::AssetCache>(); }
};

TEST_F(ObjectConfigTest, AConfigurationIsLoadedOnceByItsTypeName) {
    GameLoopDelaysConfig* first = GameLoopDelaysConfig::Instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Path(), "Resources/Configs/GameLoopDelaysConfig.json");
    EXPECT_FLOAT_EQ(first->AfterWin, 1.5f);
    // Counted after the first load, so an unchanged count later means that neither repeated
    // look-up added an entry.
    size_t cached = Cache().Count();
    EXPECT_EQ(GameLoopDelaysConfig::Instance(), first);
    EXPECT_EQ(ObjectConfigBase::GetConfig<GameLoopDelaysConfig>(), first);
    EXPECT_EQ(Cache().Count(), cached);
}

TEST_F(ObjectConfigTest, MissingConfigurationFailsWithTheFixedMessageAndIsLookedUpAgainLater) {
    try {
        AbsentTestConfig::Instance();
        FAIL() << "no error";
    } catch (const ConfigLookupError& e) {
        // The text says that the config name is taken by something that is not a config. The same
        // message is used when there is no resource at all, as here, and it holds the qualified
        // type name, while the path uses the short one.
        EXPECT_STREQ(e.what(), "Имя конфига game::AbsentTestConfig занято не конфигом!");
    }
    auto config = std::make_shared<AbsentTestConfig>();
    config->Value = 7;
    // The earlier failure must not be remembered, or this entry would never be seen.
    Cache().Add("Resources/Configs/AbsentTestConfig.json", config);
    ASSERT_TRUE(AbsentTestConfig::Instance());
    EXPECT_EQ(AbsentTestConfig::Instance()->Value, 7);
}

TEST_F(ObjectConfigTest, ACustomConfigNameIsForToolsAndTheLookUpIgnoresIt) {
    const auto* attribute = engine::reflect::Registry::Get<RenamedTestConfig>()
                                .FindAttribute<CustomConfigNameAttribute>();
    ASSERT_TRUE(attribute);
    EXPECT_EQ(attribute->Name, "Tuning");
    EXPECT_FALSE(engine::reflect::Registry::Get<AbsentTestConfig>()
                     .FindAttribute<CustomConfigNameAttribute>());
    Cache().Add("Resources/Configs/Tuning.json", std::make_shared<RenamedTestConfig>());
    // The only entry is under the attribute's name, so null proves that the attribute plays no
    // part in the path.
    EXPECT_EQ(RenamedTestConfig::InstanceOrNull(), nullptr);
    auto config = std::make_shared<RenamedTestConfig>();
    Cache().Add("Resources/Configs/RenamedTestConfig.json", config);
    EXPECT_EQ(RenamedTestConfig::Instance(), config.get());
}

TEST_F(ObjectConfigTest, InstanceOrNullLogsTheFailureAndGivesNull) {
    engine::LogCapture log;
    EXPECT_EQ(AbsentTestConfig::InstanceOrNull(), nullptr);
    EXPECT_TRUE(log.Contains("Имя конфига game::AbsentTestConfig занято не конфигом!"));
}

TEST_F(ObjectConfigTest, AConfigurationOfAnotherTypeUnderTheNameIsCachedButIsNoInstance) {
    auto other = std::make_shared<LoadingConfig>();
    // Added before the first look-up, so this entry is found in place of the real content file.
    Cache().Add("Resources/Configs/GameLoopDelaysConfig.json", other);
    engine::LogCapture log;
    EXPECT_EQ(ObjectConfigBase::GetConfig(typeid(GameLoopDelaysConfig)), other.get());
    // The untyped look-up accepts any configuration, and the typed one then gives null for the
    // wrong type. This is neither thrown nor logged, unlike a missing resource.
    EXPECT_EQ(GameLoopDelaysConfig::Instance(), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ObjectConfigTest, AResourceThatIsNoConfigurationIsAnError) {
    Cache().Add("Resources/Configs/AbsentTestConfig.json", std::make_shared<LevelsOrderConfig>());
    EXPECT_THROW(ObjectConfigBase::GetConfig(typeid(AbsentTestConfig)), ConfigLookupError);
}

TEST_F(ObjectConfigTest, AllConfigurationsAreListedByTypeName) {
    // The content has no files for these two registered types, so their entries are supplied
    // before listing.
    Cache().Add("Resources/Configs/AbsentTestConfig.json", std::make_shared<AbsentTestConfig>());
    Cache().Add("Resources/Configs/RenamedTestConfig.json", std::make_shared<RenamedTestConfig>());
    std::vector<std::string> names;
    for (ObjectConfigBase* config : ObjectConfigBase::GetAllConfigs())
        names.push_back(config->Name());
    // Only a subset is required, so a new configuration in the content does not break the test.
    for (const char* expected :
         {"AbsentTestConfig", "ApplicationConfig", "GameConfig", "GameLoopDelaysConfig",
          "LoadingConfig", "SaveConfig", "SoundConfig"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

} // namespace
} // namespace test
} // namespace game
