/*
 * Lets content play a sound when an action fires, handing the authored name unchanged to the sound
 * player.
 */
#include "game/utilities/play_sound_action.h"

#include "game/audio/sound_player.h"

namespace game {

MA_REGISTER(PlaySoundAction, ActionBase)

void PlaySoundAction::Reflect(engine::reflect::TypeBuilder<PlaySoundAction>& t) {
    t.Field("_clipName", &PlaySoundAction::_clipName);
}

void PlaySoundAction::Fire() { SoundPlayer::PlaySoundFx(_clipName); }

} // namespace game
