// Live reload through a temporary content folder: each kind of file changes in place (a record's
// fields, a template's next clones, a sound, an image), a broken edit or a deleted file is
// reported and the last good version kept, and the fixed or restored file applies.
#include "engine/assets/assets.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/console/console.h"
#include "engine/core/log.h"
#include "engine/core/static_reset.h"
#include "engine/core/world.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "engine/watch/content_watcher.h"
#include "tests/engine/assets/temp_content.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace engine;

namespace {

// The record that the tests edit on disk. Its JSON keys have to match the names given in Reflect,
// which is why the misspelt "Rnage" below is an error.
class DamageConfig : public Asset {
    MA_TYPE(DamageConfig)
    int Damage = 0;
    int Range = 0;
};
MA_REGISTER(DamageConfig, Asset)
void DamageConfig::Reflect(reflect::TypeBuilder<DamageConfig>& t) {
    t.Field("Damage", &DamageConfig::Damage).Field("Range", &DamageConfig::Range);
}

// A component with a whole-number field, for a template or scene edit of the wrong type.
class Reach : public Behaviour {
    MA_TYPE(Reach)
    int Range = 0;
};
// The component must be known by name, or the "far" edit below would fail on its type and never
// reach the Range field.
MA_REGISTER(Reach, Behaviour)
void Reach::Reflect(reflect::TypeBuilder<Reach>& t) { t.Field("Range", &Reach::Range); }

// Relative to the content root. The same string writes, loads and deletes the file, and it also
// appears in the expected messages.
constexpr const char* CONFIG = "Resources/Configs/DamageConfig.json";

// Range is the same in each version, so Damage is what tells one version from another.
std::string Config(int damage) {
    return R"({"$type": "DamageConfig", "Damage": )" + std::to_string(damage) + R"(, "Range": 3})";
}

// Builds a silent 16-bit mono file in memory. At 8000 frames a second, 800 frames last 0.1 s and
// take 1600 bytes, so the frame count alone sets the length the tests look for.
std::string Wav(int frames) {
    std::string out;
    // Copies the number's bytes as they lie in memory. WAV fields are little-endian, so this
    // relies on a little-endian machine.
    auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t rate = 8000, bytes = uint32_t(frames) * 2;
    out += "RIFF";
    // The size counts what follows this field: 36 bytes of remaining header plus the samples.
    u32(36 + bytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(bytes);
    out.append(bytes, '\0');
    return out;
}

// Static state is reset on both sides of a test, so assets and scenes cached by one do not reach
// the next. The constructor body runs after the members exist and the destructor body before they
// go.
class ContentWatcherTest : public testing::Test {
protected:
    ContentWatcherTest() { ResetStaticState(); }
    ~ContentWatcherTest() override { ResetStaticState(); }

    // Also creates the file when it is not there yet, so the first Edit in a test sets up the
    // content and later ones change it.
    void Edit(const std::string& path, const std::string& text) { content.Edit(path, text); }
    // Checks the files at once, so most tests need no frames and no waiting for the poll interval.
    void Poll() { ContentWatcher::Of(world).Poll(); }
    // Matches a part of a line in the recent console output. Lines from earlier polls of the same
    // test count too, so the fragment should be specific to the step being checked.
    bool OverlayShows(const std::string& fragment) const {
        for (const auto& line : Console::RecentOutput())
            if (line.text.find(fragment) != std::string::npos) return true;
        return false;
    }

    // Declared first and so destroyed last: the folder is there for the whole life of the world.
    TempContent content;
    World world;
    LogCapture log;
};

} // namespace

TEST_F(ContentWatcherTest, ChangedRecordUpdatesInPlaceOnTheNextPollOfTheFrameLoop) {
    Edit(CONFIG, Config(10));
    auto* config = Assets::Load<DamageConfig>(CONFIG);
    ASSERT_TRUE(config);
    // The result is not used. The call makes sure the world has its watcher before the file
    // changes, since this test leaves polling to the frame loop.
    ContentWatcher::Of(world);
    Edit(CONFIG, Config(60));
    // Two intervals, so that a poll falls inside the run wherever the timer happens to stand.
    world.RunSeconds(ContentWatcher::POLL_SECONDS * 2);
    EXPECT_EQ(config->Damage, 60);
    EXPECT_EQ(Assets::Load<DamageConfig>(CONFIG), config); // the same asset, for every holder
    EXPECT_TRUE(log.Contains("content reload: Resources/Configs/DamageConfig.json applied"));
}

TEST_F(ContentWatcherTest, BrokenEditIsReportedWithItsPlaceAndKeptOutUntilFixed) {
    Edit(CONFIG, Config(10));
    auto* config = Assets::Load<DamageConfig>(CONFIG);
    ContentWatcher::Of(world);
    Edit(CONFIG, R"({"$type": "DamageConfig", "Damage": 60, "Rnage": 3})");
    Poll();
    // The broken file holds a valid Damage of 60 ahead of the bad key. Still seeing 10 means that
    // a record is applied as a whole or not at all.
    EXPECT_EQ(config->Damage, 10);
    EXPECT_EQ(config->Range, 3);
    const std::string error = "DamageConfig.json: /Rnage: DamageConfig has no field 'Rnage'";
    EXPECT_TRUE(log.Contains(error)) << "the log has no located error";
    EXPECT_TRUE(OverlayShows(error)) << "the console overlay shows no located error";
    EXPECT_TRUE(log.Contains("the game keeps the last good version"));

    // Fails in the JSON parser, before any field is looked at, so the message gives a line instead
    // of a field path.
    Edit(CONFIG, R"({"$type": "DamageConfig", "Damage": 60, "Range": )"); // cut short
    Poll();
    EXPECT_EQ(config->Damage, 10);
    EXPECT_TRUE(log.Contains("DamageConfig.json: invalid JSON at line 1"));

    Edit(CONFIG, Config(60));
    Poll();
    EXPECT_EQ(config->Damage, 60);
}

TEST_F(ContentWatcherTest, DeletedFileKeepsTheLastGoodVersionAndItsReturnApplies) {
    Edit(CONFIG, Config(10));
    auto* config = Assets::Load<DamageConfig>(CONFIG);
    ContentWatcher::Of(world);
    std::filesystem::remove(content.Root() / CONFIG);
    Poll();
    EXPECT_EQ(config->Damage, 10);
    EXPECT_TRUE(OverlayShows("Resources/Configs/DamageConfig.json was deleted"));
    // 25 differs from the kept 10, so the returned file is seen to be read again and not just
    // noticed.
    Edit(CONFIG, Config(25));
    Poll();
    EXPECT_EQ(config->Damage, 25);
}

TEST_F(ContentWatcherTest, TemplateChangeReachesTheNextCloneOfItsOldReferences) {
    const char* path = "templates/Enemy.json";
    Edit(path, R"({"name": "Enemy", "children": [{"name": "Sword"}]})");
    Template* templ = Assets::Load<Template>(path);
    ASSERT_TRUE(templ && templ->Root());
    // A plain pointer taken before the reload. It has to stay usable afterwards and lead to the
    // new content.
    const GameObject* heldRoot = templ->Root(); // as content holds it
    // Cloned before the edit, to show that a reload leaves objects already in the world alone.
    GameObject* before = Instantiate(heldRoot);
    ContentWatcher::Of(world);
    Edit(path, R"({"name": "Enemy", "children": [{"name": "Axes"}]})");
    Poll();
    GameObject* after = Instantiate(heldRoot);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(before->transform().GetChild(0)->gameObject().Name(),
              "Sword"); // made before: as it was
    EXPECT_EQ(after->transform().GetChild(0)->gameObject().Name(), "Axes");
    // A fresh lookup has to agree with the pointer held since before the edit.
    EXPECT_EQ(Assets::Load<Template>(path)->Root()->transform().GetChild(0)->gameObject().Name(),
              "Axes");
}

TEST_F(ContentWatcherTest, VariantsFollowTheirBaseTemplate) {
    Edit("templates/Sword.json", R"({"name": "Sword", "children": [{"name": "Blade"}]})");
    // The variant adds nothing of its own, so its child comes from the base. Its file is never
    // edited below, and the change has to reach it through "base" alone.
    Edit("templates/Sword2.json",
         R"({"base": "templates/Sword.json", "name": "Sword2", "overrides": {}})");
    const GameObject* heldRoot = Assets::Load<Template>("templates/Sword2.json")->Root();
    ContentWatcher::Of(world);
    Edit("templates/Sword.json", R"({"name": "Sword", "children": [{"name": "Edge"}]})");
    Poll();
    GameObject* clone = Instantiate(heldRoot);
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->transform().GetChild(0)->gameObject().Name(), "Edge");
}

TEST_F(ContentWatcherTest, SoundAndImageReloadUnderTheSameAsset) {
    Edit("audio/Hit.wav", Wav(800));
    Image small;
    small.width = small.height = 2;
    small.rgba.assign(2 * 2 * 4, 255);
    std::string error;
    // WritePng writes straight to the path and not through the content helper, so the test makes
    // the folder itself.
    std::filesystem::create_directories(content.Root() / "images");
    ASSERT_TRUE(WritePng(small, (content.Root() / "images/Icon.png").string(), error)) << error;
    auto* clip = Assets::Load<AudioClip>("audio/Hit.wav");
    auto* texture = Assets::Load<Texture>("images/Icon.png");
    ASSERT_TRUE(clip && texture);
    // 800 frames at 8000 a second.
    EXPECT_FLOAT_EQ(clip->Length(), 0.1f);
    ContentWatcher::Of(world);

    Edit("audio/Hit.wav", Wav(4000));
    Image large;
    // Twice the old width, so Width() tells the two images apart.
    large.width = large.height = 4;
    large.rgba.assign(4 * 4 * 4, 128);
    ASSERT_TRUE(WritePng(large, (content.Root() / "images/Icon.png").string(), error)) << error;
    Poll();
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(texture->Width(), 4);

    Edit("audio/Hit.wav", "RIFF, cut short");
    // Both broken files begin like their real format and then stop making sense. The P after \x89
    // is not a hex digit, so the escape ends where it should.
    Edit("images/Icon.png", "\x89PNG, cut short");
    Poll();
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(texture->Width(), 4);
    // Both files broke before the same poll, so each must get its own report: one failure may not
    // hide the other.
    EXPECT_TRUE(OverlayShows("audio/Hit.wav"));
    EXPECT_TRUE(OverlayShows("images/Icon.png"));
}

namespace {

// A file of objects that a live edit must not break: a template (its first child) and a scene
// (its first object), read as the game reads them.
struct TreeKind {
    std::string name;
    std::string path;
    // Wraps one object entry into a complete file of this kind, so the same good or broken entry
    // can be tried in templates and scenes.
    std::string (*file)(const std::string& entry);
    // Returns the name of that entry as the game would see it now. These are plain function
    // pointers, so the lambdas cannot capture the path and repeat it; the two must be kept equal.
    std::string (*current)();
};

const TreeKind TEMPLATE{
    "Template", "templates/Enemy.json",
    [](const std::string& entry) { return R"({"name": "Enemy", "children": [)" + entry + "]}"; },
    [] {
        // Asks for the asset again on each call instead of holding a pointer, and reads the first
        // child, which is where file() put the entry.
        return Assets::Load<Template>("templates/Enemy.json")
            ->Root()
            ->transform()
            .GetChild(0)
            ->gameObject()
            .Name();
    }};

const TreeKind SCENE{"Scene", "scenes/Arena.json",
                     [](const std::string& entry) { return R"({"objects": [)" + entry + "]}"; },
                     [] {
                         // Loads the scene anew on each call, even while the file on disk is
                         // broken or gone, so the kept version has to be what the loader hands
                         // out.
                         Scene* scene =
                             SceneManager::Get().LoadSceneFile("scenes/Arena.json", "Arena");
                         // Gives the comparison a readable value to fail on, instead of calling
                         // front() on an empty list.
                         if (!scene || scene->RootObjects().empty())
                             return std::string("(did not load)");
                         // Copied before the scene is destroyed, because the object that holds the
                         // name goes with it.
                         std::string name = scene->RootObjects().front()->Name();
                         World::Current().DestroyScene(scene);
                         return name;
                     }};

std::string Named(const std::string& name) { return R"({"name": ")" + name + R"("})"; }

// An object entry that parses but does not build, and the error that must be shown.
struct Breakage {
    // Joined to the kind's name to form the test's name, as in "SceneWrongFieldType".
    std::string name;
    std::string entry;
    std::string error;
};

// The expected paths start at the entry itself. Where the entry sits differs between templates and
// scenes, and as the checks look for a fragment, one text serves both.
const Breakage BREAKAGES[] = {
    {"UnknownComponent", R"({"name": "Broken", "components": [{"$type": "NoSuchPart"}]})",
     "/components/0/$type: unknown component type 'NoSuchPart'"},
    {"WrongFieldType", R"({"name": "Broken", "components": [{"$type": "Reach", "Range": "far"}]})",
     "/components/0/Range: expected"},
    {"MissingTemplate", R"({"template": "templates/Missing.json"})", "templates/Missing.json"},
};

// Two kinds and three breakages make six tests.
class BrokenTreeTest : public ContentWatcherTest,
                       public testing::WithParamInterface<std::tuple<TreeKind, Breakage>> {};

class DeletedTreeTest : public ContentWatcherTest, public testing::WithParamInterface<TreeKind> {};

} // namespace

TEST_P(BrokenTreeTest, IsKeptOutWithItsLocatedErrorAndTheFixApplies) {
    const auto& [kind, breakage] = GetParam();
    Edit(kind.path, kind.file(Named("First")));
    // Reads the good version once before the edit, so that there is a last good version to keep.
    ASSERT_EQ(kind.current(), "First");
    ContentWatcher::Of(world);
    Edit(kind.path, kind.file(breakage.entry));
    Poll();
    // For a scene this is a new load with the broken file on disk, and it still has to give
    // "First".
    EXPECT_EQ(kind.current(), "First");
    EXPECT_TRUE(log.Contains(kind.path + ": ")) << "the log does not name the file";
    EXPECT_TRUE(log.Contains(breakage.error)) << "the log has no located error";
    EXPECT_TRUE(OverlayShows(breakage.error)) << "the console overlay shows no located error";
    EXPECT_TRUE(OverlayShows("the game keeps the last good version"));

    // A third name, so the fixed file cannot be mistaken for the kept one.
    Edit(kind.path, kind.file(Named("Fixed")));
    Poll();
    EXPECT_EQ(kind.current(), "Fixed");
    EXPECT_TRUE(OverlayShows(kind.path + " applied"));
}

INSTANTIATE_TEST_SUITE_P(Edits, BrokenTreeTest,
                         testing::Combine(testing::Values(TEMPLATE, SCENE),
                                          testing::ValuesIn(BREAKAGES)),
                         [](const auto& param) {
                             return std::get<0>(param.param).name + std::get<1>(param.param).name;
                         });

TEST_P(DeletedTreeTest, KeepsTheLastGoodVersionUntilItIsBack) {
    const TreeKind& kind = GetParam();
    Edit(kind.path, kind.file(Named("First")));
    ASSERT_EQ(kind.current(), "First");
    ContentWatcher::Of(world);
    std::filesystem::remove(content.Root() / kind.path);
    Poll();
    // The file no longer exists here, so the name has to come from what was read earlier.
    EXPECT_EQ(kind.current(), "First");
    EXPECT_TRUE(OverlayShows(kind.path + " was deleted"));
    Edit(kind.path, kind.file(Named("Back")));
    Poll();
    EXPECT_EQ(kind.current(), "Back");
}

INSTANTIATE_TEST_SUITE_P(Files, DeletedTreeTest, testing::Values(TEMPLATE, SCENE),
                         [](const auto& param) { return param.param.name; });

namespace {

// What the sources asked the device to play: which content (its length) and from where.
struct Started {
    float clipLength;
    bool streamed;
    double offset;
};

// Plays nothing and notes each start. The list is held by reference because the audio system takes
// ownership of the backend while the test goes on reading the list, which must outlive the starts.
class StartsBackend final : public AudioBackend {
public:
    explicit StartsBackend(std::vector<Started>& started) : _started(started) {}
    void Start(uint32_t, const AudioClip& clip, float, float, bool, double offset) override {
        _started.push_back({clip.Length(), clip.Streamed(), offset});
    }
    void StopOwner(uint32_t) override {}
    void SetOwnerGain(uint32_t, float) override {}
    void SetMasterVolume(float) override {}
    bool HasDevice() const override { return true; }

private:
    std::vector<Started>& _started;
};

// Reads a real music file from the source tree, in binary so that no byte is changed. A file that
// cannot be opened gives an empty string, not an error.
std::string Track(const char* name) {
    std::ifstream in(std::string(MA_SOURCE_DIR) + "/content/audio/music/" + name + ".ogg",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST_F(ContentWatcherTest, ChangedMusicStreamStartsAgainFromTheNewFileWhereItWas) {
    const char* path = "audio/music/Theme.ogg";
    Edit(path, Track("menu"));
    AudioClip* clip = Assets::Load<AudioClip>(path);
    ASSERT_TRUE(clip && clip->Streamed());
    const float menuLength = clip->Length();
    std::vector<Started> started;
    // Installed before Play(), so that the first start is recorded as well.
    world.GetService<AudioSystem>().SetBackend(std::make_unique<StartsBackend>(started));
    GameObject* music = world.CreateObject("Music", nullptr, nullptr, true);
    auto* source = music->AddComponent<AudioSource>();
    // Set before the object is activated, so that Play() below accounts for the one start expected
    // before the edit.
    source->SetPlayOnAwake(false);
    source->SetClip(clip);
    source->SetLoop(true);
    world.ActivateTree(music);
    source->Play();
    ContentWatcher::Of(world);
    world.RunSeconds(3);
    // Taken just before the edit. No frame runs between here and the checks, so the position
    // should not move on by itself.
    const float at = source->Time();

    Edit(path, Track("fight"));
    Poll();
    // The length is how the test knows which file was started. Two tracks of equal length would
    // let the check on started[1] pass with the old one.
    ASSERT_NE(clip->Length(), menuLength) << "the two tracks should differ";
    // One start from Play() and one from the reload. The count is asserted because started[1] is
    // read next.
    ASSERT_EQ(started.size(), 2u) << "the stream was not started again";
    EXPECT_FLOAT_EQ(started[1].clipLength, clip->Length()); // from the new file
    EXPECT_TRUE(started[1].streamed);
    // The new stream picks up at the old position, about 3 seconds in, and not at the beginning.
    EXPECT_NEAR(started[1].offset, at, 1e-3);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), at, 1e-3);
}
