// The banner of the real HUD template that tells the player that progress cannot be saved: once
// when writing stops working, for a few seconds, again only when it stops working another time.
#include "flow_fixture.h"

#include "game/ui/save_problem_notice.h"

#include "engine/assets/assets.h"
#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/instantiate.h"

#include <cstdlib>
#include <filesystem>

namespace game::test {
namespace {

namespace fs = std::filesystem;

class SaveNoticeTest : public FlowTest {
protected:
    SaveNoticeTest() {
        std::string pattern = (fs::temp_directory_path() / "ma-notice-XXXXXX").string();
        EXPECT_TRUE(mkdtemp(pattern.data()));
        folder = pattern;
        file = folder / engine::PrefsStore::FILE_NAME;
        previous = engine::Prefs::Install(engine::PrefsStore::Open(file));
        engine::Prefs::AttachTo(world);
        auto* templ = engine::Assets::Load<engine::Template>("templates/ui/SaveNotice.json");
        EXPECT_TRUE(templ);
        notice = engine::Instantiate(templ)->GetComponent<SaveProblemNotice>();
        EXPECT_TRUE(notice);
    }
    ~SaveNoticeTest() override {
        engine::Prefs::Install(std::move(previous));
        fs::remove_all(folder);
    }
    // Seconds of play, each frame saving something as the game does.
    void Play(double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            engine::Prefs::SetInt("frame", i);
            world.Frame();
        }
    }
    void BlockTheFile() {
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
        fs::create_directory(file);
    }

    fs::path folder, file;
    std::unique_ptr<engine::PrefsStore> previous;
    SaveProblemNotice* notice = nullptr;
};

TEST_F(SaveNoticeTest, ShowsOncePerTimeSavingStopsWorking) {
    Play(1);
    EXPECT_FALSE(notice->IsShown());

    BlockTheFile();
    Play(0.1);
    EXPECT_TRUE(notice->IsShown());
    Play(7);
    EXPECT_FALSE(notice->IsShown()); // told; the fault goes on, the banner does not come back
    Play(3);
    EXPECT_FALSE(notice->IsShown());

    fs::remove(file);
    Play(1); // written again at the next try
    EXPECT_FALSE(engine::Prefs::Current().IsWriteFailing());
    BlockTheFile();
    Play(0.1);
    EXPECT_TRUE(notice->IsShown()); // a new time it stopped working
}

} // namespace
} // namespace game::test
