// The music track: an audio source on the same object plays it as authored; this component
// only mutes it while the music switch is off.
#pragma once
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

namespace game {

class BackgroundMusic : public engine::Behaviour {
    MA_TYPE(BackgroundMusic)

    // The last one created.
    static BackgroundMusic* Instance() { return _instance.Get(); }
    void Awake() override;

private:
    static inline engine::Ref<BackgroundMusic> _instance;
};

} // namespace game
