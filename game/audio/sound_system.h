// Plays sounds by name on sound objects cloned from a template: one-shots, named
// loops, a not-repeat mode (never the same clip twice in a row) and a not-while-playing mode
// (no restart while the same clip still plays). A one-shot's object is put away (inactive) shortly
// after its clip and reused by a later one-shot, so a fight's sounds make no new objects. Reached
// through SoundPlayer. A container's own NoRepeat and PitchVariation (sound_library.h) apply to
// every one-shot played by name.
#pragma once
#include "game/audio/sound_library.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/reflect.h"

#include <functional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class AudioSource;
class Template;
} // namespace engine

namespace game {

// On the sound template: applies the sound switch to its audio source, now and whenever
// SoundPlayer::UpdateSound fires.
class SoundFx : public engine::Behaviour {
    MA_TYPE(SoundFx)
    void Awake() override;
    void OnDestroy() override;

    engine::AudioSource* GetAudioSource() const { return _audioSource.Get(); }

private:
    void ApplySwitch();
    engine::Ref<engine::AudioSource> _audioSource; // "AudioSource" in content; else its own
};

class SoundSystem : public engine::Behaviour {
    MA_TYPE(SoundSystem)
    static constexpr size_t RESERVED_ONE_SHOTS = 8; // sounds playing at once in a busy fight

    // Builds the map of names and registers with SoundPlayer.
    void Awake() override;

    void PlaySoundFx(const std::string& name);
    // The same at a pitch (times the container's random variation): the merge sound rises.
    void PlaySoundFxAtPitch(const std::string& name, float pitch);
    void PlayLoopFX(const std::string& name);
    void StopLoopFX(const std::string& name);
    void PlayNotRepeatSoundFx(const std::string& name);
    void PlayNotPlaying(const std::string& name);
    void PlayCoroSoundFX(const std::string& name, std::function<void()> onComplete);
    // A container of that name chosen at random, or null.
    const SoundContainer* GetContainer(const std::string& name) const;
    bool IsInit() const { return _isInit; }
    // The loop running under a name (tests and the console).
    SoundFx* GetLoop(const std::string& name) const;

private:
    engine::Task Initialize();
    engine::Task PlayAndWait(engine::AudioClip* clip, float volume,
                             std::function<void()> onComplete);
    static engine::AudioClip* PickClip(const SoundContainer& container);
    // Never the clip played last for `name` (remembered in the store); a container with one
    // clip plays it without remembering.
    void PlayWithoutRepeat(const std::string& name, const SoundContainer& container, float pitch);
    // The store key of the clip played last for `name`, made once per name.
    const std::string& LastPlayedKey(const std::string& name);
    // The keys of the sounds that never repeat a clip, made at start and present in the store
    // (as "none played" where absent), so that playing one (a landing) builds no string and adds
    // no entry to the store.
    void PrepareLastPlayedKeys();
    float VariedPitch(const SoundContainer& container);
    // Plays the clip on an idle one-shot object or a new clone of the template; null when sound
    // is off, the clip is missing or there is no usable template.
    SoundFx* Play(engine::AudioClip* clip, float volume, bool loop, float pitch = 1);
    SoundFx* NewSoundObject();
    struct OneShot {
        engine::Ref<SoundFx> fx;
        double putAwayAt; // game time
    };
    OneShot* IdleOneShot();
    // Puts away the one-shots whose clip has ended.
    void Update() override;

    engine::Ref<engine::Template> _soundTemplate;
    engine::Ref<engine::Asset> _library; // an ISoundLibrary
    std::unordered_map<std::string, std::vector<SoundContainer>> _nameToSoundList;
    std::unordered_map<std::string, engine::Ref<SoundFx>> _playingClips;
    std::unordered_map<std::string, engine::Ref<SoundFx>> _fxLoop;
    std::vector<OneShot> _oneShots;
    std::unordered_map<std::string, std::string> _lastPlayedKeys;
    bool _isInit = false;
    // Pitch variety draws from its own generator: the game's seeded one must give the same
    // fight whether sound is on or off.
    std::minstd_rand _pitchRandom{1};
};

} // namespace game
