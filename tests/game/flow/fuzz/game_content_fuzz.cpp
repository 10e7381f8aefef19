// Reads arbitrary text as a content file of the game, with every game type registered and the
// real content around it (references to real assets resolve): as an asset (any "$type": a
// configuration, a quest, a shop item, a weapon...), as a template cloned into a world and as a
// scene activated in one, each run for a few frames. It may only give errors, never crash, leak
// or leave objects behind.
#include "engine/assets/assets.h"
#include "engine/assets/content.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/static_reset.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/reflect/json.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_file.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using namespace engine;

constexpr int FRAMES = 3;

// The input as a file outside the content folder, so that its own path is new to every cache.
std::string WriteInput(std::string_view text) {
    static const std::string path = "/tmp/ma-content-fuzz-" + std::to_string(::getpid()) + ".json";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(text.data(), std::streamsize(text.size()));
    return path;
}

void RunFrames(World& world) {
    for (int i = 0; i < FRAMES; ++i) world.Frame();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        Log::SetLevel(LogLevel::Error);
        Content::SetRoot(MA_SOURCE_DIR "/content");
        return true;
    }();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    reflect::Json root;
    std::string error;
    if (!reflect::ParseJson(text, root, error) || !root.is_object()) return 0;
    const std::string path = WriteInput(text);

    ScopedPrefs prefs;
    ResetStaticState();
    {
        World world(std::make_unique<VirtualClock>(1.0 / 60.0));
        if (Asset* asset = Assets::Load(path, reflect::Registry::Get<Asset>(), error)) {
            if (auto* templ = dynamic_cast<Template*>(asset)) {
                Instantiate(templ);
                RunFrames(world);
            }
        }
        if (Scene* scene = SceneFile::Build(world, root, path, "Fuzz", -1, error)) {
            SceneFile::Activate(world, *scene);
            RunFrames(world);
        }
    }
    ResetStaticState();
    return 0;
}
