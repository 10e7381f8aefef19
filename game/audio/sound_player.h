// The static facade game code plays sounds through, by name: "Click", "Win", "Lose",
// "EnemyHit", "EnemyDie", "Upgrade_Successful" and the names of authored actions. Every call
// is ignored while no sound system is registered. Also the sound-effects and music switches,
// kept in the preferences store under "Sound_Enabled" and "Music_Enabled".
#pragma once
#include "engine/core/object.h"
#include "engine/core/signal.h"

#include <functional>
#include <string>

namespace game {

class SoundSystem;
struct SoundContainer;

class SoundPlayer {
public:
    static constexpr const char* SoundActiveKey = "Sound_Enabled";
    static constexpr const char* MusicActiveKey = "Music_Enabled";

    static void PlaySoundFx(const std::string& name);
    static void PlaySoundFxAtPitch(const std::string& name, float pitch);
    // "Merge" at a pitch that rises with the level the merge made (MergePitch).
    static void PlayMergeSound(int level);
    // A whole tone per level above level 2, the first level a merge can make.
    static float MergePitch(int level);
    static void PlayLoopFX(const std::string& name);
    static void StopLoopFX(const std::string& name);
    static void PlayNotRepeatSoundFx(const std::string& name);
    static void PlayNotPlaying(const std::string& name);
    // Calls onComplete when the clip has finished, or at once when nothing can be played.
    static void PlayCoroSoundFX(const std::string& name, std::function<void()> onComplete);
    static const SoundContainer* GetContainer(const std::string& name);

    static bool SoundEnabled();
    // Running sounds keep their state until InvokeEvents.
    static void SetSoundEnabled(bool enabled);
    static bool MusicEnabled();
    // Also mutes or unmutes the background music.
    static void SetMusicEnabled(bool enabled);
    // Raises UpdateMusic, then UpdateSound.
    static void InvokeEvents();

    // The settings popup's toggles ("SoundState", "MusicState", which it saves itself) drive
    // these switches too, and at once: a player who turns sound off expects silence now.
    static void ApplySoundToggle(bool on);
    static void ApplyMusicToggle(bool on);

    // Registers the system (a SoundSystem does so itself), or the one in the loaded scenes.
    static void Initialize(SoundSystem* system);
    static void Initialize();
    static SoundSystem* GetSoundSystem() { return _soundSystem.Get(); }

    static engine::Signal<> UpdateSound;
    static engine::Signal<> UpdateMusic;
    // Raised with the name of every one-shot effect asked for, played or not (sound off, no
    // system): lets tools and tests see what the game asked to hear.
    static engine::Signal<const std::string&> SoundFxRequested;

    // Forgets the system and the subscribers (tests).
    static void ResetForTests();

private:
    static inline engine::Ref<SoundSystem> _soundSystem;
};

} // namespace game
