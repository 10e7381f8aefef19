// The music of the game: a calm menu track while no fight runs (the start popup, the win and
// lose popups) and the fight track while one does, with a fade out and in between them, and a
// short dip of the music under the stings (the "Win" and "Lose" sounds) so they come through.
// It drives the volume of the audio source on its own object (the BackgroundMusic's), so the
// music switch, which mutes that source, still rules it. Tracks, volumes and times come from
// MusicConfig (Resources/Configs/MusicConfig.json). All times are unscaled: pausing the game
// does not freeze a fade.
#pragma once
#include "game/base/object_config.h"
#include "game/events/dispose_container.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

#include <string>
#include <vector>

namespace engine {
class AudioSource;
}

namespace game {

class MusicConfig final : public ObjectConfig<MusicConfig> {
    MA_TYPE(MusicConfig)
public:
    engine::Ref<engine::AudioClip> MenuTrack;
    engine::Ref<engine::AudioClip> FightTrack;
    float Volume = 0.5f;                // of the music at rest, 0 to 1
    float FadeOutSeconds = 0.6f;        // the old track's fade before a change
    float FadeInSeconds = 1.0f;         // the new track's fade in
    std::vector<std::string> DuckUnder; // sound names the music dips under
    float DuckVolume = 0.35f;           // the music's share of its volume under them
    float DuckAttackSeconds = 0.08f;
    float DuckReleaseSeconds = 0.8f;
};

class MusicDirector : public engine::Behaviour {
    MA_TYPE(MusicDirector)
public:
    enum class Track { None, Menu, Fight };

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    Track Current() const { return _current; }
    Track Wanted() const;
    // The source's volume share from the fade (0 to 1) and from the dip (DuckVolume to 1).
    float Fade() const { return _fade; }
    float Duck() const { return _duck; }

private:
    void OnSound(const std::string& name);
    void OnFightOver();
    void OnFightAhead();
    void Switch(Track track);
    engine::AudioClip* ClipOf(Track track) const;
    void Step(float dt);

    engine::Ref<engine::AudioSource> _source;
    Track _current = Track::None;
    bool _fightOver = false; // from a win or loss until the next level or restart
    float _fade = 0;
    float _duck = 1;
    double _duckUntil = 0; // unscaled time the current sting ends
    EventDisposal _events;
};

} // namespace game
