/*
 * Drives the music through one volume made of three factors: the configured volume, a fade and a
 * dip. Game events only flip a flag; each Update then compares the current track with the one
 * Wanted asks for, fades out, changes the clip through Switch and fades in. Sound requests raised
 * by SoundPlayer reach OnSound, which sets how long the dip lasts, and Step moves the dip
 * accordingly. Awake finds the source and subscribes, and OnDestroy takes the same subscriptions
 * back.
 */
#include "game/audio/music_director.h"

#include "game/audio/sound_library.h"
#include "game/audio/sound_player.h"
#include "game/base/game_start_gate.h"
#include "game/base/level_loop_events.h"
#include "game/events/event_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

#include <algorithm>

namespace game {

MA_REGISTER(MusicConfig, ObjectConfigBase)
MA_REGISTER(MusicDirector, engine::Behaviour)

void MusicConfig::Reflect(engine::reflect::TypeBuilder<MusicConfig>& t) {
    using engine::reflect::Within;
    // The fade and dip times have a lower bound above zero because Step divides by them.
    t.Field("MenuTrack", &MusicConfig::MenuTrack)
        .Field("FightTrack", &MusicConfig::FightTrack)
        .Field("Volume", &MusicConfig::Volume, Within(0.f, 1.f))
        .Field("FadeOutSeconds", &MusicConfig::FadeOutSeconds, Within(0.01f, 10.f))
        .Field("FadeInSeconds", &MusicConfig::FadeInSeconds, Within(0.01f, 10.f))
        .Field("DuckUnder", &MusicConfig::DuckUnder)
        .Field("DuckVolume", &MusicConfig::DuckVolume, Within(0.f, 1.f))
        .Field("DuckAttackSeconds", &MusicConfig::DuckAttackSeconds, Within(0.01f, 10.f))
        .Field("DuckReleaseSeconds", &MusicConfig::DuckReleaseSeconds, Within(0.01f, 10.f));
}

void MusicDirector::Reflect(engine::reflect::TypeBuilder<MusicDirector>&) {}

void MusicDirector::Awake() {
    _source = GetComponent<engine::AudioSource>();
    if (!_source)
        engine::Log::Error("MusicDirector on '{}': needs an AudioSource on the same object",
                           gameObject().Name());
    using Callback = EventManager::Callback;
    EventManager::Add(GameStatesEM::OnWin, Callback::Bind(this, &MusicDirector::OnFightOver))
        .AddTo(_events);
    EventManager::Add(GameStatesEM::OnFail, Callback::Bind(this, &MusicDirector::OnFightOver))
        .AddTo(_events);
    for (const EventKey& key :
         {EventKey(GameStatesEM::StartGame), EventKey(MainEnumEvent::NextLevel),
          EventKey(MainEnumEvent::Restart)})
        EventManager::Add(key, Callback::Bind(this, &MusicDirector::OnFightAhead)).AddTo(_events);
    SoundPlayer::SoundFxRequested.Subscribe(
        engine::Delegate<void(const std::string&)>::Bind(this, &MusicDirector::OnSound));
}

void MusicDirector::OnDestroy() {
    // The signal is static and outlives this object, so the delegate is bound again to the same
    // object and method to take its subscription off.
    SoundPlayer::SoundFxRequested.Unsubscribe(
        engine::Delegate<void(const std::string&)>::Bind(this, &MusicDirector::OnSound));
    _events.Dispose();
}

void MusicDirector::OnFightOver() { _fightOver = true; }
void MusicDirector::OnFightAhead() { _fightOver = false; }

// The fight track plays from the moment the hero may fight (no start popup holds it) until its
// outcome; the menu track the rest of the time.
MusicDirector::Track MusicDirector::Wanted() const {
    return _fightOver || GameStartGate::IsHeld() ? Track::Menu : Track::Fight;
}

engine::AudioClip* MusicDirector::ClipOf(Track track) const {
    const MusicConfig* config = MusicConfig::InstanceOrNull();
    if (!config) return nullptr;
    return track == Track::Fight ? config->FightTrack.Get() : config->MenuTrack.Get();
}

void MusicDirector::OnSound(const std::string& name) {
    const MusicConfig* config = MusicConfig::InstanceOrNull();
    if (!config || std::find(config->DuckUnder.begin(), config->DuckUnder.end(), name) ==
                       config->DuckUnder.end())
        return;
    // Held for the longest clip the name may play.
    float seconds = 0;
    if (const SoundContainer* container = SoundPlayer::GetContainer(name))
        for (const auto& clip : container->Clips)
            if (clip) seconds = std::max(seconds, clip->Length());
    // The later end wins: with a dip held until 12, a half-second sound at 11 would end at 11.5
    // and leaves it at 12.
    _duckUntil = std::max(_duckUntil, engine::Time::UnscaledTime() + seconds);
}

void MusicDirector::Switch(Track track) {
    // Set even when the track has no clip, so that Step sees the change as done and does not come
    // back here every frame.
    _current = track;
    _fade = 0;
    engine::AudioSource* source = _source.Get();
    engine::AudioClip* clip = ClipOf(track);
    if (!source || !clip) return;
    source->SetClip(clip);
    source->SetLoop(true);
    source->SetVolume(0);
    source->Play();
}

void MusicDirector::Update() { Step(engine::Time::UnscaledDeltaTime()); }

void MusicDirector::Step(float dt) {
    const MusicConfig* config = MusicConfig::InstanceOrNull();
    engine::AudioSource* source = _source.Get();
    if (!config || !source) return;
    const Track wanted = Wanted();
    if (_current == Track::None) {
        Switch(wanted); // the first track fades in from silence
    } else if (wanted != _current) {
        // At 0.6 seconds a frame of 0.06 takes 0.1 off. If the wanted track turns back before
        // zero, the branch below raises the fade from where it stands and the clip is not
        // restarted.
        _fade -= dt / config->FadeOutSeconds;
        if (_fade <= 0) Switch(wanted);
    } else {
        _fade = std::min(1.f, _fade + dt / config->FadeInSeconds);
    }
    _fade = std::max(_fade, 0.f);
    // The slope spans the whole dip, so the move from 1 to DuckVolume takes DuckAttackSeconds:
    // with 0.35 and 0.08, a frame of 0.016 takes off 0.13 and five frames reach 0.35. The way back
    // uses the same span over DuckReleaseSeconds.
    if (engine::Time::UnscaledTime() < _duckUntil)
        _duck = std::max(config->DuckVolume,
                         _duck - dt * (1 - config->DuckVolume) / config->DuckAttackSeconds);
    else
        _duck = std::min(1.f, _duck + dt * (1 - config->DuckVolume) / config->DuckReleaseSeconds);
    source->SetVolume(config->Volume * _fade * _duck);
}

} // namespace game
