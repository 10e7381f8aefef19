/*
 * Routes preference access to one process-wide slot, with a lasting in-memory store standing in
 * while the slot is empty. A swap commits the outgoing store but copies no entries to the incoming
 * one. A service tied to a world commits whichever store is current.
 */
#include "engine/prefs/prefs.h"

#include "engine/core/hook_order.h"
#include "engine/core/world.h"

#include <cstdlib>

namespace engine {
namespace {

std::unique_ptr<PrefsStore>& Installed() {
    static std::unique_ptr<PrefsStore> store;
    return store;
}

PrefsStore& InMemory() {
    static PrefsStore store;
    return store;
}

class PrefsCommitService final : public Service {
public:
    explicit PrefsCommitService(World& world) : _world(world) {
        // The hook captures no store, so one installed later is committed too.
        _hook = world.AddHook(
            Phase::EndOfFrame, [] { Prefs::Save(); }, hook_order::PREFS_COMMIT);
    }
    ~PrefsCommitService() override {
        _world.RemoveHook(_hook);
        // Catches writes made since the last end-of-frame commit.
        Prefs::Save();
    }

private:
    World& _world;
    World::HookId _hook;
};

std::filesystem::path FromEnv(const char* name) {
    const char* value = std::getenv(name);
    // Unset and empty count alike: HOME="" falls through to the relative directory.
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

} // namespace

std::unique_ptr<PrefsStore> Prefs::Install(std::unique_ptr<PrefsStore> store) {
    std::unique_ptr<PrefsStore> previous = std::move(Installed());
    if (previous) previous->Commit();
    Installed() = std::move(store);
    return previous;
}

// Dropping the returned pointer destroys the store, which closes its file.
void Prefs::Uninstall() { Install(nullptr); }

PrefsStore& Prefs::Current() {
    auto& installed = Installed();
    return installed ? *installed : InMemory();
}

void Prefs::AttachTo(World& world) { world.GetService<PrefsCommitService>(); }

std::filesystem::path Prefs::DefaultDataDirectory() {
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
    if (auto xdg = FromEnv("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / "merge-arena";
    if (auto home = FromEnv("HOME"); !home.empty())
        return home / ".local" / "share" / "merge-arena";
    return std::filesystem::path("merge-arena-data");
}

ScopedPrefs::ScopedPrefs(std::unique_ptr<PrefsStore> store)
    : _previous(Prefs::Install(std::move(store))) {}

// A null previous store brings the in-memory one back.
ScopedPrefs::~ScopedPrefs() { Prefs::Install(std::move(_previous)); }

} // namespace engine
