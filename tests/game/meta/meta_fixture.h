// Currencies made in code and served under content paths, and records read from content-like
// JSON (so polymorphic prices and rewards are built as the content builds them).
#pragma once
#include "game/meta/currency.h"

#include "engine/assets/assets.h"
#include "engine/core/static_reset.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/reflect/record_json.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game::test {

class MetaTest : public ::testing::Test {
protected:
    MetaTest() { engine::ResetStaticState(); }
    ~MetaTest() override { engine::ResetStaticState(); }

    // A currency asset named `name`, at "Resources/Currencies/<name>.json".
    template <class C = Currency>
    C& AddCurrency(const std::string& name, int32_t startCount) {
        auto currency = std::make_shared<C>();
        currency->StartCount = startCount;
        world.GetService<engine::AssetCache>().Add("Resources/Currencies/" + name + ".json",
                                                   currency);
        return *currency;
    }
    // Every reported difference of the currency.
    std::vector<int32_t>& Watch(Currency& currency) {
        auto& seen = _changes.emplace_back(std::make_unique<std::vector<int32_t>>());
        auto* list = seen.get();
        currency.CountChanged.Subscribe(
            [list](int32_t difference) { list->push_back(difference); });
        return *list;
    }
    template <class T>
    T Read(const std::string& json) {
        T value;
        std::string error;
        EXPECT_TRUE(engine::reflect::FromJson(json, value, &error)) << error;
        return value;
    }

    // Reads content-like JSON into an object that cannot be copied (assets, components).
    template <class T>
    void ReadInto(const std::string& json, T& target) {
        std::string error;
        EXPECT_TRUE(engine::reflect::RecordFromJson(json, engine::reflect::Registry::Get<T>(),
                                                    &target, error))
            << error;
    }
    // An asset read from JSON, served at `path` (named by its file stem).
    template <class T>
    T& AddAsset(const std::string& path, const std::string& json) {
        auto asset = std::make_shared<T>();
        ReadInto(json, *asset);
        asset->SetPath(path);
        world.GetService<engine::AssetCache>().Add(path, asset);
        return *asset;
    }

    engine::ScopedPrefs prefs;
    engine::World world;

private:
    std::vector<std::unique_ptr<std::vector<int32_t>>> _changes;
};

} // namespace game::test
