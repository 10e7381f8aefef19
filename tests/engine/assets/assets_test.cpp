/*
 * Loads assets from files in a temporary content folder and checks which object comes back, what
 * is cached and what is logged. A path leads to a loader by its extension; JSON files name their
 * type and fill its registered fields, while a text loader registered by the fixture stands for
 * other formats. Each world has its own cache, so equal paths give the same object only within one
 * world. A failed load returns null, logs one error and leaves nothing behind.
 */
#include "engine/assets/assets.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "temp_content.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class WeaponConfig : public Asset {
    MA_TYPE(WeaponConfig)
    int _damage = 0;
    // References to its own type, so that files can point to each other and form a cycle.
    std::vector<Ref<WeaponConfig>> _next;
    Ref<Asset> _icon;
};

// An asset that checks its own content once it has been read.
class StrictConfig : public Asset {
    MA_TYPE(StrictConfig)
    int min = 0, max = 0;
    // Runs after the fields are filled. Returning false rejects the asset, and `error` becomes
    // part of the logged message. Equal limits are accepted.
    bool OnLoaded(std::string& error) override {
        if (min <= max) return true;
        error = "min is above max";
        return false;
    }
};

// What a module's loader for another extension produces.
class TextAsset : public Asset {
    MA_TYPE(TextAsset)
    std::string text;
};

// The registered names are the keys allowed in the file; any other key is an error, as the
// UnknownField case shows.
MA_REGISTER(WeaponConfig, Asset)
void WeaponConfig::Reflect(reflect::TypeBuilder<WeaponConfig>& t) {
    t.Field("_damage", &WeaponConfig::_damage)
        .Field("_next", &WeaponConfig::_next)
        .Field("_icon", &WeaponConfig::_icon);
}
MA_REGISTER(StrictConfig, Asset)
void StrictConfig::Reflect(reflect::TypeBuilder<StrictConfig>& t) {
    t.Field("min", &StrictConfig::min).Field("max", &StrictConfig::max);
}
MA_REGISTER(TextAsset, Asset)
void TextAsset::Reflect(reflect::TypeBuilder<TextAsset>& t) { t.Field("text", &TextAsset::text); }

class AssetsTest : public testing::Test {
protected:
    AssetsTest() {
        // Registered in upper case while the test files end in ".txt", so the extension's case
        // must not matter.
        Assets::RegisterLoader(
            ".TXT", [this](const std::string& path, std::string& error) -> std::shared_ptr<Asset> {
                // Counts every call of the loader, so a test can tell a cached asset from one that
                // was read again.
                ++textLoads;
                std::string text;
                // `ReadText` has filled `error` by then; a null result marks the load as failed.
                if (!Content::ReadText(path, text, error)) return nullptr;
                auto asset = std::make_shared<TextAsset>();
                asset->text = text;
                return asset;
            });
    }
    TempContent content;
    World world;
    LogCapture log;
    int textLoads = 0;
};

TEST_F(AssetsTest, JsonAssetIsLoadedOnceAndNamedByItsStem) {
    content.Write("Resources/Configs/WeaponConfig.json",
                  R"({"$type": "WeaponConfig", "_damage": 7})");
    // Resources are asked for without the "Resources/" folder and without an extension.
    auto* a = Resources::Load<WeaponConfig>("Configs/WeaponConfig");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->_damage, 7);
    EXPECT_EQ(a->Name(), "WeaponConfig");
    EXPECT_EQ(a->Path(), "Resources/Configs/WeaponConfig.json");
    // "./" and the double slash are removed before the lookup, so different spellings of a path
    // share one asset. Asking for the base type gives the same object too.
    EXPECT_EQ(Assets::Load<WeaponConfig>("./Resources/Configs//WeaponConfig.json"), a);
    EXPECT_EQ(Assets::Load<Asset>("Resources/Configs/WeaponConfig.json"), a);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AssetsTest, EachWorldHasItsOwnCache) {
    content.Write("a.json", R"({"$type": "WeaponConfig", "_damage": 1})");
    auto* first = Assets::Load<WeaponConfig>("a.json");
    first->_damage = 99; // changed at run time
    // From here on loads go to the new world's cache. The file is read again, so the value changed
    // in the first object doesn't show up in the second.
    World other;
    auto* second = Assets::Load<WeaponConfig>("a.json");
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->_damage, 1);
}

TEST_F(AssetsTest, AssetsReferToEachOtherByPathEvenInACycle) {
    // A reference may be an object with "asset" or just the path as a string; both forms are used
    // here.
    content.Write(
        "w/a.json",
        R"({"$type": "WeaponConfig", "_next": [{"asset": "w/b.json"}], "_icon": "icon.txt"})");
    content.Write("w/b.json", R"({"$type": "WeaponConfig", "_next": ["w/a.json"]})");
    content.Write("icon.txt", "pixels");
    auto* a = Assets::Load<WeaponConfig>("w/a.json");
    ASSERT_TRUE(a) << log.Lines().front().text;
    ASSERT_EQ(a->_next.size(), 1u);
    WeaponConfig* b = a->_next[0].Get();
    ASSERT_TRUE(b);
    // While "w/b.json" is loading, "w/a.json" isn't finished yet. Its reference must still give
    // that same object, otherwise the two would load each other without end.
    EXPECT_EQ(b->_next[0].Get(), a);
    auto* icon = dynamic_cast<TextAsset*>(a->_icon.Get());
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->text, "pixels");
    EXPECT_EQ(Assets::Load<TextAsset>("icon.txt"), icon);
    // Reached once through `_icon` and once directly, but read only once.
    EXPECT_EQ(textLoads, 1);
}

TEST_F(AssetsTest, ResourcesFindFilesOfRegisteredExtensions) {
    content.Write("Resources/Notes/Hello.txt", "hi");
    // The name has no extension; the file is found because a loader for ".txt" is registered.
    auto* note = Resources::Load<TextAsset>("Notes/Hello");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text, "hi");
}

// One file that must not load, with the text its error has to contain.
struct BadAsset {
    const char* name;
    const char* file;
    const char* text; // nullptr: the file is not written
    const char* error;
};
// GoogleTest finds this overload through the type's namespace. `PrintToStringParamName` uses it to
// name the tests, so names may hold only letters, digits and underscores.
void PrintTo(const BadAsset& c, std::ostream* os) { *os << c.name; }

class AssetErrors : public AssetsTest, public testing::WithParamInterface<BadAsset> {};

TEST_P(AssetErrors, GiveOneErrorNamingTheFileAndNothingIsCached) {
    // An empty text still writes a file; only null leaves it out. The ".png" case needs that, to
    // fail for its loader and not for a missing file.
    if (GetParam().text) content.Write(GetParam().file, GetParam().text);
    EXPECT_EQ(Assets::Load<WeaponConfig>(GetParam().file), nullptr);
    // Exactly one error, also when a referenced asset is at fault: its message is put behind the
    // place of the reference, as in "dangling.json: /_next/0: gone.json: no such file".
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(GetParam().error)) << log.Lines().back().text;
    // Nothing half-read may stay in the cache, where a later load would find it.
    EXPECT_EQ(world.GetService<AssetCache>().Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssetErrors,
    testing::Values(
        BadAsset{"MissingFile", "missing.json", nullptr, "missing.json: no such file"},
        BadAsset{"BrokenJson", "broken.json", "{\"$type\": \"WeaponConfig\",\n \"_damage\": }",
                 "broken.json: invalid JSON at line 2, column 13: syntax error"},
        BadAsset{"NotAnObject", "list.json", "[1, 2]",
                 "list.json: /: expected an object, got [1,2]"},
        BadAsset{"UnknownType", "nope.json", R"({"$type": "Nope"})",
                 "nope.json: /$type: unknown asset type 'Nope'"},
        BadAsset{"AbstractType", "abstract.json", R"({"$type": "Asset"})",
                 "abstract.json: /$type: 'Asset' cannot be created from a file"},
        BadAsset{"UnknownField", "field.json", R"({"$type": "WeaponConfig", "_damag": 1})",
                 "field.json: /_damag: WeaponConfig has no field '_damag'"},
        BadAsset{"WrongValue", "value.json", R"({"$type": "WeaponConfig", "_damage": "high"})",
                 "value.json: /_damage: expected an integer from -2147483648 to 2147483647, got "
                 "\"high\""},
        BadAsset{"ObjectReference", "ref.json",
                 R"({"$type": "WeaponConfig", "_next": [{"ref": "Hero"}]})",
                 "ref.json: /_next/0: expected an asset path or {\"asset\": \"path\"}"},
        BadAsset{"MissingReferencedAsset", "dangling.json",
                 R"({"$type": "WeaponConfig", "_next": ["gone.json"]})",
                 "dangling.json: /_next/0: gone.json: no such file"},
        BadAsset{"NoLoaderForTheExtension", "pic.png", "", "pic.png: no loader for '.png' files"}),
    testing::PrintToStringParamName());

TEST_F(AssetsTest, AskingForAnotherTypeFailsButTheAssetStaysLoaded) {
    content.Write("wrong.json", R"({"$type": "TextAsset", "text": "x"})");
    // The file itself is fine and only the requested type is wrong, so the second request with the
    // right type succeeds.
    EXPECT_EQ(Assets::Load<WeaponConfig>("wrong.json"), nullptr);
    EXPECT_TRUE(log.Contains("wrong.json: holds a TextAsset, expected a WeaponConfig"));
    EXPECT_TRUE(Assets::Load<TextAsset>("wrong.json"));
}

TEST_F(AssetsTest, AnAssetThatRejectsItsContentIsNotLoaded) {
    content.Write("s.json", R"({"$type": "StrictConfig", "min": 5, "max": 1})");
    EXPECT_EQ(Assets::Load<StrictConfig>("s.json"), nullptr);
    EXPECT_TRUE(log.Contains("s.json: /: min is above max"));
    // The same path with good content. A remembered failure would make the next load return null.
    content.Write("s.json", R"({"$type": "StrictConfig", "min": 1, "max": 5})");
    EXPECT_TRUE(Assets::Load<StrictConfig>("s.json")); // tried again, not cached as broken
}

TEST_F(AssetsTest, CommentsAreAllowedInContentJson) {
    // Covers both kinds of comment, one before the object and one inside it.
    content.Write(
        "c.json",
        "// damage of the first level\n{\"$type\": \"WeaponConfig\", /* inline */ \"_damage\": 3}");
    auto* a = Assets::Load<WeaponConfig>("c.json");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->_damage, 3);
}

} // namespace
