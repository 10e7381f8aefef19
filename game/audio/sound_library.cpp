/*
 * Binds the fields of the sound containers and their config to the names used in authored data,
 * which SoundSystem later reads through GetAllSound.
 */
#include "game/audio/sound_library.h"

namespace game {

MA_REGISTER(SoundContainer, engine::reflect::NoBase)
MA_REGISTER(SoundConfig, ObjectConfigBase)

void SoundContainer::Reflect(engine::reflect::TypeBuilder<SoundContainer>& t) {
    // PitchVariation stops at 0.5, so 1 - v stays above zero.
    t.Field("Key", &SoundContainer::Key)
        .Field("Volume", &SoundContainer::Volume)
        .Field("Clips", &SoundContainer::Clips)
        .Field("NoRepeat", &SoundContainer::NoRepeat)
        .Field("PitchVariation", &SoundContainer::PitchVariation,
               engine::reflect::Within(0.f, 0.5f));
}

void SoundConfig::Reflect(engine::reflect::TypeBuilder<SoundConfig>& t) {
    t.Field("_sounds", &SoundConfig::_sounds);
}

} // namespace game
