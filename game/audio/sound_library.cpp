#include "game/audio/sound_library.h"

namespace game {

MA_REGISTER(SoundContainer, engine::reflect::NoBase)
MA_REGISTER(SoundConfig, ObjectConfigBase)

void SoundContainer::Reflect(engine::reflect::TypeBuilder<SoundContainer>& t) {
    t.Field("Key", &SoundContainer::Key)
        .Field("Volume", &SoundContainer::Volume)
        .Field("Clips", &SoundContainer::Clips);
}

void SoundConfig::Reflect(engine::reflect::TypeBuilder<SoundConfig>& t) {
    t.Field("_sounds", &SoundConfig::_sounds);
}

} // namespace game
