/*
 * Awake records this component and applies the saved music switch once to the source beside it;
 * SoundPlayer::SetMusicEnabled handles later changes.
 */
#include "game/audio/background_music.h"

#include "game/audio/sound_player.h"

#include "engine/audio/audio_source.h"

namespace game {

MA_REGISTER(BackgroundMusic, engine::Behaviour)

void BackgroundMusic::Reflect(engine::reflect::TypeBuilder<BackgroundMusic>&) {}

void BackgroundMusic::Awake() {
    _instance = this;
    if (!SoundPlayer::MusicEnabled())
        if (auto* source = GetComponent<engine::AudioSource>()) source->SetMute(true);
}

} // namespace game
