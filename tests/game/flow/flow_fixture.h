// A fresh run of the game for a test: the game's static state reset, an in-memory preferences
// store, a world on a virtual clock and the real content (MA_CONTENT_DIR).
#pragma once
#include "engine/core/log.h"
#include "engine/core/static_reset.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace game::test {

class FlowTest : public ::testing::Test {
protected:
    explicit FlowTest(double dt = 1.0 / 60.0) : world(std::make_unique<engine::VirtualClock>(dt)) {
        engine::ResetStaticState();
    }
    ~FlowTest() override {
        for (auto& file : _files) std::filesystem::remove(file);
        engine::ResetStaticState();
    }

    // Runs frames until `done` holds (at most `maxFrames`); whether it held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && !done(); ++i) world.Frame();
        return done();
    }
    std::vector<std::string> SceneNames() const {
        std::vector<std::string> names;
        for (size_t i = 0; i < world.SceneCount(); ++i)
            names.push_back(world.GetSceneAt(i)->Name());
        return names;
    }
    bool HasScene(const std::string& name) const { return world.GetSceneByName(name) != nullptr; }
    // Builds a scene from JSON written to a temporary file (asset paths stay content paths).
    engine::Scene* LoadSceneText(const std::string& name, const std::string& json) {
        auto path = std::filesystem::temp_directory_path() /
                    ("ma_flow_" + std::to_string(::getpid()) + "_" + name + ".json");
        std::ofstream(path) << json;
        _files.push_back(path);
        return engine::SceneManager::Get().LoadSceneFile(path.string(), name);
    }

    engine::ScopedPrefs prefs;
    engine::World world;

private:
    std::vector<std::filesystem::path> _files;
};

} // namespace game::test
