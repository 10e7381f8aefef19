// Reads arbitrary text as a scene, as a template and as a saved record, through the parser and
// the object reader content files go through: it may only give errors, never crash, leak or
// leave objects behind.
#include "engine/assets/assets.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/reflect/record_json.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/template_builder.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>

namespace {

using namespace engine;

// Sends each input through three readers in turn. The text is first read into a Saved record, and
// the run ends early unless it also parses as a JSON object. That object is then built as a scene,
// which is activated and run for a frame, and as a template, which is instantiated and destroyed.
// Part and Saved offer fields of many kinds for the input to fill.
class Part : public Behaviour {
    MA_TYPE(Part)
    int _level = 0;
    float _speed = 0;
    Vec3 _offset{0};
    Quat _turn{1, 0, 0, 0};
    Color _tint;
    std::vector<std::string> _names;
    Ref<GameObject> _link;
    Ref<Part> _peer;
    EventList _onHit;
    // Gives event lists a method with an integer argument to name; calling it has no effect.
    void Hit(int) {}
};
MA_REGISTER(Part, Behaviour)
void Part::Reflect(reflect::TypeBuilder<Part>& t) {
    t.Field("_level", &Part::_level)
        .Field("_speed", &Part::_speed)
        .Field("_offset", &Part::_offset)
        .Field("_turn", &Part::_turn)
        .Field("_tint", &Part::_tint)
        .Field("_names", &Part::_names)
        .Field("_link", &Part::_link)
        .Field("_peer", &Part::_peer)
        .Field("_onHit", &Part::_onHit)
        .Method("Hit", &Part::Hit);
}

struct Saved {
    MA_TYPE(Saved)
    std::string Key;
    uint64_t Ticks = 0;
    std::vector<int> Indexes;
    float Progress = 0;
};
MA_REGISTER(Saved, reflect::NoBase)
void Saved::Reflect(reflect::TypeBuilder<Saved>& t) {
    t.Field("Key", &Saved::Key)
        .Field("Ticks", &Saved::Ticks)
        .Field("Indexes", &Saved::Indexes)
        .Field("Progress", &Saved::Progress);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs once, on the first input: the comma expression does both calls and yields true. The
    // last argument 0 keeps a content folder already set in the environment.
    static bool quiet =
        (Log::SetLevel(LogLevel::Error), setenv("MA_CONTENT_DIR", "/nonexistent", 0), true);
    (void)quiet;
    // The input has no closing zero byte, so its length must travel with it.
    std::string_view text(reinterpret_cast<const char*>(data), size);

    Saved saved;
    std::string error;
    // The result is ignored because a refusal is a fine outcome here.
    reflect::FromJson(text, saved, &error);

    reflect::Json root;
    if (!reflect::ParseJson(text, root, error) || !root.is_object()) return 0;
    World world;
    if (Scene* scene = SceneFile::Build(world, root, "fuzz.json", "Fuzz", -1, error)) {
        SceneFile::Activate(world, *scene);
        world.Frame();
    }
    if (std::shared_ptr<Template> templ = BuildTemplate("fuzz.json", root, world, error)) {
        // The shared_ptr keeps the template alive while its instance is made and destroyed.
        world.DestroyImmediate(Instantiate(templ.get()));
    }
    return 0;
}
