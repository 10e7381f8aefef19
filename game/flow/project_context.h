// The project scene's context: the loading and splash screens, reached through Instance.
#pragma once
#include "game/flow/first_scene_entry.h"

#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

namespace game {

class LoadingScreen;
class SplashScreen;

class ProjectContext : public engine::Behaviour {
    MA_TYPE(ProjectContext)

    // The context that last ran Init; null before that or once it is destroyed.
    static ProjectContext* Instance() { return _instance.Get(); }
    // Becomes Instance, then hides both screens.
    void Init();

    game::LoadingScreen* GetLoadingScreen() const { return _loadingScreen.Get(); }
    game::SplashScreen* GetSplashScreen() const { return _splashScreen.Get(); }

private:
    engine::Ref<game::LoadingScreen> _loadingScreen; // "LoadingScreen" in content
    engine::Ref<game::SplashScreen> _splashScreen;   // "SplashScreen" in content
    static inline engine::Ref<ProjectContext> _instance;
};

// Starts the game on the project scene's first frame: initialises the context and runs the
// UI-scene and game-scene loads behind the loading screen.
class ProjectEnterPoint : public engine::Behaviour, public IFirstSceneEntry {
    MA_TYPE(ProjectEnterPoint)
    void Start() override;

private:
    engine::Ref<ProjectContext> _projectContext;
};

} // namespace game
