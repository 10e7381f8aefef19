// Live reload through a temporary content folder: each kind of file changes in place (a record's
// fields, a template's next clones, a sound, an image), a broken edit or a deleted file is
// reported and the last good version kept, and the fixed or restored file applies.
#include "engine/assets/assets.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_clip.h"
#include "engine/console/console.h"
#include "engine/core/log.h"
#include "engine/core/static_reset.h"
#include "engine/core/world.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/scene/instantiate.h"
#include "engine/watch/content_watcher.h"
#include "tests/engine/assets/temp_content.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace engine;

namespace {

class DamageConfig : public Asset {
    MA_TYPE(DamageConfig)
    int Damage = 0;
    int Range = 0;
};
MA_REGISTER(DamageConfig, Asset)
void DamageConfig::Reflect(reflect::TypeBuilder<DamageConfig>& t) {
    t.Field("Damage", &DamageConfig::Damage).Field("Range", &DamageConfig::Range);
}

constexpr const char* CONFIG = "Resources/Configs/DamageConfig.json";

std::string Config(int damage) {
    return R"({"$type": "DamageConfig", "Damage": )" + std::to_string(damage) + R"(, "Range": 3})";
}

std::string Wav(int frames) {
    std::string out;
    auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t rate = 8000, bytes = uint32_t(frames) * 2;
    out += "RIFF";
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

class ContentWatcherTest : public testing::Test {
protected:
    ContentWatcherTest() { ResetStaticState(); }
    ~ContentWatcherTest() override { ResetStaticState(); }

    // Writes a file and moves its time on: the file clock is coarse, and an edit of the same
    // size within its tick would look unchanged.
    void Edit(const std::string& path, const std::string& text) {
        content.Write(path, text);
        auto full = content.Root() / path;
        std::filesystem::last_write_time(full, std::filesystem::last_write_time(full) +
                                                   std::chrono::seconds(++_edits));
    }
    void Poll() { ContentWatcher::Of(world).Poll(); }
    bool OverlayShows(const std::string& fragment) const {
        for (const auto& line : Console::RecentOutput())
            if (line.text.find(fragment) != std::string::npos) return true;
        return false;
    }

    TempContent content;
    World world;
    LogCapture log;

private:
    int _edits = 0;
};

} // namespace

TEST_F(ContentWatcherTest, ChangedRecordUpdatesInPlaceOnTheNextPollOfTheFrameLoop) {
    Edit(CONFIG, Config(10));
    auto* config = Assets::Load<DamageConfig>(CONFIG);
    ASSERT_TRUE(config);
    ContentWatcher::Of(world);
    Edit(CONFIG, Config(60));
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
    EXPECT_EQ(config->Damage, 10);
    EXPECT_EQ(config->Range, 3);
    const std::string error = "DamageConfig.json: /Rnage: DamageConfig has no field 'Rnage'";
    EXPECT_TRUE(log.Contains(error)) << "the log has no located error";
    EXPECT_TRUE(OverlayShows(error)) << "the console overlay shows no located error";
    EXPECT_TRUE(log.Contains("the game keeps the last good version"));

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
    Edit(CONFIG, Config(25));
    Poll();
    EXPECT_EQ(config->Damage, 25);
}

TEST_F(ContentWatcherTest, TemplateChangeReachesTheNextCloneOfItsOldReferences) {
    const char* path = "templates/Enemy.json";
    Edit(path, R"({"name": "Enemy", "children": [{"name": "Sword"}]})");
    Template* templ = Assets::Load<Template>(path);
    ASSERT_TRUE(templ && templ->Root());
    const GameObject* heldRoot = templ->Root(); // as content holds it
    GameObject* before = Instantiate(heldRoot);
    ContentWatcher::Of(world);
    Edit(path, R"({"name": "Enemy", "children": [{"name": "Axes"}]})");
    Poll();
    GameObject* after = Instantiate(heldRoot);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(before->transform().GetChild(0)->gameObject().Name(),
              "Sword"); // made before: as it was
    EXPECT_EQ(after->transform().GetChild(0)->gameObject().Name(), "Axes");
    EXPECT_EQ(Assets::Load<Template>(path)->Root()->transform().GetChild(0)->gameObject().Name(),
              "Axes");
}

TEST_F(ContentWatcherTest, VariantsFollowTheirBaseTemplate) {
    Edit("templates/Sword.json", R"({"name": "Sword", "children": [{"name": "Blade"}]})");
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
    std::filesystem::create_directories(content.Root() / "images");
    ASSERT_TRUE(WritePng(small, (content.Root() / "images/Icon.png").string(), error)) << error;
    auto* clip = Assets::Load<AudioClip>("audio/Hit.wav");
    auto* texture = Assets::Load<Texture>("images/Icon.png");
    ASSERT_TRUE(clip && texture);
    EXPECT_FLOAT_EQ(clip->Length(), 0.1f);
    ContentWatcher::Of(world);

    Edit("audio/Hit.wav", Wav(4000));
    Image large;
    large.width = large.height = 4;
    large.rgba.assign(4 * 4 * 4, 128);
    ASSERT_TRUE(WritePng(large, (content.Root() / "images/Icon.png").string(), error)) << error;
    Poll();
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(texture->Width(), 4);

    Edit("audio/Hit.wav", "RIFF, cut short");
    Poll();
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_TRUE(log.Contains("audio/Hit.wav"));
}
