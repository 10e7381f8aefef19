// Cost of content: cloning templates (a weapon-sized one and one of 21 objects), loading a scene
// from its file, and saved-record JSON both ways.
#include "engine/assets/assets.h"
#include "engine/assets/content.h"
#include "engine/core/world.h"
#include "engine/reflect/record_json.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace engine;

// A component with a mix of field kinds (numbers, vector, string, references to an object and to a
// component, a list), so that cloning and loading exercise each of them.
class Part : public Behaviour {
    MA_TYPE(Part)
    int _level = 1;
    float _speed = 1;
    Vec3 _offset{0};
    std::string _label;
    Ref<GameObject> _link;
    Ref<Part> _next;
    std::vector<int> _weights;
};
MA_REGISTER(Part, Behaviour)
void Part::Reflect(reflect::TypeBuilder<Part>& t) {
    // These names are the JSON keys PartJson writes; a field renamed in one place must be renamed
    // in the other.
    t.Field("_level", &Part::_level)
        .Field("_speed", &Part::_speed)
        .Field("_offset", &Part::_offset)
        .Field("_label", &Part::_label)
        .Field("_link", &Part::_link)
        .Field("_next", &Part::_next)
        .Field("_weights", &Part::_weights);
}

struct Record {
    MA_TYPE(Record)
    std::string ScriptableName = "Kill enemies";
    int Type = 1;
    // Above 2^53 and not exactly representable as a double, so the JSON code has to carry it as an
    // integer to keep its last digits.
    uint64_t StartTime = 638412345678901234ULL;
    // The ULL suffixes matter: the product, 864,000,000,000, does not fit in 32 bits.
    uint64_t Time = 86400ULL * 10000000ULL;
    std::vector<int> OpenedIndexes{0, 1, 2, 5, 8};
    float NextItemProgress = 0.35f;
};
MA_REGISTER(Record, reflect::NoBase)
void Record::Reflect(reflect::TypeBuilder<Record>& t) {
    t.Field("ScriptableName", &Record::ScriptableName)
        .Field("Type", &Record::Type)
        .Field("StartTime", &Record::StartTime)
        .Field("Time", &Record::Time)
        .Field("OpenedIndexes", &Record::OpenedIndexes)
        .Field("NextItemProgress", &Record::NextItemProgress);
}

// `prefix` followed by the number (built step by step: GCC 12 warns falsely on "x" + string).
std::string Numbered(const char* prefix, int i) {
    std::string out = prefix;
    out += std::to_string(i);
    return out;
}

// A Part whose _link and _next refer to the objects at those paths.
std::string PartJson(const std::string& link, const std::string& next = ".") {
    // Put together by hand without escaping, so the paths passed in must hold no quotes or
    // backslashes.
    std::string out =
        R"({"$type": "Part", "_level": 3, "_speed": 2.5, "_offset": [0, 1, 0], "_label": "blade", )";
    out += R"("_weights": [1, 2, 3], "_next": {"ref": ")";
    out += next;
    out += R"("}, "_link": {"ref": ")";
    out += link;
    out += R"("}})";
    return out;
}

// A root with `children` children, each with one grandchild; every object has a Part that
// refers to another object of the tree.
std::string TreeJson(int children) {
    // Makes 1 + 2 * children objects: 3 for one child, 21 for ten. Paths leave out the root's
    // name: child C2 links to "C2/G", and that grandchild links back to "C2".
    std::string out = R"({"name": "Root", "components": [)";
    out += PartJson(".");
    out += R"(], "children": [)";
    for (int i = 0; i < children; ++i) {
        std::string name = Numbered("C", i);
        if (i) out += ",";
        out += R"({"name": ")";
        out += name;
        out += R"(", "position": [1, 0, 0], "components": [)";
        std::string grandchild = name;
        grandchild += "/G";
        out += PartJson(grandchild);
        out += R"(], "children": [{"name": "G", "components": [)";
        out += PartJson(name);
        out += "]}]}";
    }
    out += "]}";
    return out;
}

// 50 template instances (3 objects each) and 50 plain objects referring to each other.
std::string SceneJson() {
    // Holds 50 * 3 + 50 = 200 objects, the figure BM_LoadScene reports. The three per instance
    // depend on Weapon.json being TreeJson(1).
    std::string out = R"({"objects": [)";
    for (int i = 0; i < 50; ++i) {
        if (i) out += ",";
        out += R"({"template": "templates/Weapon.json", "position": [1, 0, 2], "name": "W)";
        out += std::to_string(i);
        out += R"("})";
    }
    for (int i = 0; i < 50; ++i) {
        std::string name = Numbered("O", i);
        std::string weapon = Numbered("W", i);
        weapon += "/C0";
        // The comma can be written unconditionally because the template instances already precede
        // this entry. O7, for instance, links to "W7/C0", the child inside instance W7, and its
        // _next names O7 itself.
        out += R"(,{"name": ")";
        out += name;
        out += R"(", "components": [)";
        out += PartJson(weapon, name);
        out += "]}";
    }
    out += "]}";
    return out;
}

// Writes the templates and the scene to a temporary folder and makes it the content root for as
// long as the object lives. It hides the engine's class of the same name here, hence the qualified
// engine::Content below.
class Content {
public:
    Content() {
        // The process id keeps two runs at the same time out of each other's folder.
        _root = std::filesystem::temp_directory_path() /
                ("ma_content_bench_" + std::to_string(::getpid()));
        // The folders must exist before Write, since an ofstream creates files but not
        // directories.
        std::filesystem::create_directories(_root / "templates");
        std::filesystem::create_directories(_root / "scenes");
        engine::Content::SetRoot(_root);
        Write("templates/Weapon.json", TreeJson(1) /* 3 objects */);
        Write("templates/Tree.json", TreeJson(10) /* 21 objects */);
        Write("scenes/Bench.json", SceneJson());
    }
    ~Content() { std::filesystem::remove_all(_root); }

private:
    void Write(const std::string& path, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on file before
        // anything loads it.
        std::ofstream(_root / path) << text;
    }
    std::filesystem::path _root;
};

void BM_InstantiateWeapon(benchmark::State& state) {
    // Declared before the world, so the folder is removed only after the world is gone.
    Content content;
    World world;
    // Loaded once outside the loop; reading and parsing the template are not part of the time.
    const Template* templ = Assets::Load<Template>("templates/Weapon.json");
    for (auto _ : state) {
        GameObject* clone = Instantiate(templ);
        benchmark::DoNotOptimize(clone);
        // Destroyed within the timed loop, so the figure is for a clone and its removal together,
        // and the world does not grow with the iterations.
        world.DestroyImmediate(clone);
    }
    state.counters["objects"] = 3;
}
BENCHMARK(BM_InstantiateWeapon)->Unit(benchmark::kMicrosecond);

void BM_InstantiateTree21(benchmark::State& state) {
    Content content;
    World world;
    const Template* templ = Assets::Load<Template>("templates/Tree.json");
    // Clones go under this one parent, so attaching to an existing transform is part of the cost,
    // unlike in BM_InstantiateWeapon.
    GameObject* parent = world.CreateObject("Parent");
    for (auto _ : state) {
        GameObject* clone = Instantiate(templ, &parent->transform());
        benchmark::DoNotOptimize(clone);
        world.DestroyImmediate(clone);
    }
    state.counters["objects"] = 21;
}
BENCHMARK(BM_InstantiateTree21)->Unit(benchmark::kMicrosecond);

// The scene of SceneJson, read from its file each time.
void BM_LoadScene(benchmark::State& state) {
    Content content;
    World world;
    SceneManager& scenes = world.GetService<SceneManager>();
    for (auto _ : state) {
        Scene* scene = scenes.LoadSceneFile("scenes/Bench.json", "Bench");
        benchmark::DoNotOptimize(scene);
        // Unloading is timed along with loading; without it each pass would add another 200
        // objects to the world.
        world.DestroyScene(scene);
    }
    state.counters["objects"] = 200;
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMicrosecond);

void BM_RecordToJson(benchmark::State& state) {
    Record record;
    for (auto _ : state) benchmark::DoNotOptimize(reflect::ToJson(record));
}
BENCHMARK(BM_RecordToJson);

void BM_RecordFromJson(benchmark::State& state) {
    // The input is ToJson's own output, so both record benchmarks work on the same text.
    std::string text = reflect::ToJson(Record{});
    for (auto _ : state) {
        // A new record per pass keeps the previous one's string and vector storage from being
        // reused; building its defaults is therefore included in the time.
        Record record;
        benchmark::DoNotOptimize(reflect::FromJson(text, record));
    }
}
BENCHMARK(BM_RecordFromJson);

} // namespace

BENCHMARK_MAIN();
