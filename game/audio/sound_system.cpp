/*
 * Plays named sounds on pooled one-shot objects and on separate loop objects, all cloned from one
 * sound template. Start-up copies the library into a map from name to containers, registers the
 * system with SoundPlayer and fills the pool; until _isInit is set, play requests make no sound. A
 * request picks a container at random, then a clip, and hands both to Play, which returns null
 * when sound is off or there is no clip. Update puts finished one-shots back by deactivating them,
 * and an inactive object is what marks a pool entry as free. The not-repeat path also keeps the
 * last clip's name in the preferences store.
 */
#include "game/audio/sound_system.h"

#include "game/audio/sound_player.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/task.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/instantiate.h"

#include <algorithm>

namespace game {

MA_REGISTER(SoundFx, engine::Behaviour)
MA_REGISTER(SoundSystem, engine::Behaviour)

void SoundFx::Reflect(engine::reflect::TypeBuilder<SoundFx>& t) {
    t.Field("AudioSource", &SoundFx::_audioSource);
}

void SoundSystem::Reflect(engine::reflect::TypeBuilder<SoundSystem>& t) {
    t.Field("_soundTemplate", &SoundSystem::_soundTemplate)
        .Field("_library", &SoundSystem::_library)
        .Method("PlaySoundFx", &SoundSystem::PlaySoundFx)
        .Method("PlayLoopFX", &SoundSystem::PlayLoopFX)
        .Method("StopLoopFX", &SoundSystem::StopLoopFX);
}

// ---------------------------------------------------------------- SoundFx

void SoundFx::Awake() {
    if (!_audioSource) _audioSource = GetComponent<engine::AudioSource>();
    // Applied once by hand, because the signal only reports later changes of the switch.
    ApplySwitch();
    SoundPlayer::UpdateSound.Subscribe(engine::Delegate<void()>::Bind(this, &SoundFx::ApplySwitch));
}

void SoundFx::OnDestroy() {
    // UpdateSound is static and outlives this object, so the subscription made in Awake has to be
    // taken back here.
    SoundPlayer::UpdateSound.Unsubscribe(
        engine::Delegate<void()>::Bind(this, &SoundFx::ApplySwitch));
}

// Mutes rather than stops, so a loop that is running when sound goes off is heard again when it
// comes back on.
void SoundFx::ApplySwitch() {
    if (auto* source = _audioSource.Get()) source->SetMute(!SoundPlayer::SoundEnabled());
}

// ---------------------------------------------------------------- SoundSystem

namespace {

// One element at a uniformly random index; null for an empty list.
template <class T>
const T* Pick(const std::vector<T>& list) {
    // The result points into the list, so it holds only while the list is unchanged.
    return list.empty() ? nullptr : &list[size_t(engine::Random::Range(0, int(list.size())))];
}

} // namespace

void SoundSystem::Awake() { StartTask(Initialize()); }

// The map is filled first because PrepareLastPlayedKeys walks it. Without a library the map stays
// empty and name lookups find nothing, but the system still registers.
engine::Task SoundSystem::Initialize() {
    auto* library = dynamic_cast<const ISoundLibrary*>(_library.Get());
    if (!library)
        engine::Log::Error("SoundSystem on '{}': no sound library set; every sound is silent",
                           gameObject().Name());
    else
        for (const SoundContainer& container : library->GetAllSound())
            _nameToSoundList[container.Key].push_back(container);
    PrepareLastPlayedKeys();
    SoundPlayer::Initialize(this);
    _isInit = true;
    // One-shot objects made now, put away: a fight's first sounds make none.
    while (_oneShots.size() < RESERVED_ONE_SHOTS && _soundTemplate) {
        SoundFx* fx = NewSoundObject();
        // A template that cannot make a usable object would fail again on each turn and the loop
        // would never end.
        if (!fx) break;
        fx->gameObject().SetActive(false);
        _oneShots.push_back(OneShot{engine::Ref<SoundFx>(fx), 0});
    }
    co_await engine::NextFrame{};
}

// Draws anew on each call when several containers share the name, so a caller keeps the returned
// pointer to take clip and volume from the same container.
const SoundContainer* SoundSystem::GetContainer(const std::string& name) const {
    auto it = _nameToSoundList.find(name);
    return it == _nameToSoundList.end() ? nullptr : Pick(it->second);
}

// Null for an empty list and also when the drawn entry is unassigned: with three entries, one of
// them unassigned, about a third of the draws give no clip and Play stays silent.
engine::AudioClip* SoundSystem::PickClip(const SoundContainer& container) {
    const engine::Ref<engine::AudioClip>* clip = Pick(container.Clips);
    return clip ? clip->Get() : nullptr;
}

// A variation of 0.2 gives a pitch between 0.8 and 1.2; values above 0.5 count as 0.5, and zero or
// less gives exactly 1 without a draw. The numbers come from _pitchRandom, not from
// engine::Random, which picks the clips.
float SoundSystem::VariedPitch(const SoundContainer& container) {
    const float v = std::clamp(container.PitchVariation, 0.f, 0.5f);
    if (v <= 0) return 1;
    return std::uniform_real_distribution<float>(1 - v, 1 + v)(_pitchRandom);
}

// Null means nothing was started: not initialised, sound off, no clip or no usable template. A
// one-shot takes an idle pool object or makes a new one. A loop gets its own object and stays out
// of the pool, since Update would put it away after one pass; the caller has to keep it to stop
// it.
SoundFx* SoundSystem::Play(engine::AudioClip* clip, float volume, bool loop, float pitch) {
    if (!_isInit || !SoundPlayer::SoundEnabled() || !clip) return nullptr;
    OneShot* oneShot = loop ? nullptr : IdleOneShot();
    SoundFx* fx = oneShot ? oneShot->fx.Get() : NewSoundObject();
    if (!fx) return nullptr;
    engine::AudioSource* source = fx->GetAudioSource();
    fx->gameObject().SetActive(true);
    source->SetClip(clip);
    source->SetVolume(volume);
    source->SetLoop(loop);
    source->SetPitch(pitch);
    source->Play();
    if (loop) return fx;
    // A newly made one-shot joins the pool, which so grows to the largest number that sounded at
    // once.
    if (!oneShot) oneShot = &_oneShots.emplace_back(OneShot{fx, 0});
    // Pitch changes the playing time: a 1.5 second clip at pitch 0.75 lasts 2 seconds and is put
    // away after 2.1, the extra 0.1 being a margin so its end is not cut.
    oneShot->putAwayAt = engine::Time::GameTime() + clip->Length() / source->Pitch() + 0.1;
    return fx;
}

SoundFx* SoundSystem::NewSoundObject() {
    engine::GameObject* object =
        _soundTemplate ? engine::Instantiate(_soundTemplate.Get(), nullptr) : nullptr;
    SoundFx* fx = object ? object->GetComponent<SoundFx>() : nullptr;
    if (fx && fx->GetAudioSource()) return fx;
    engine::Log::Error(
        "SoundSystem on '{}': the sound template needs a SoundFx with an AudioSource",
        gameObject().Name());
    // A clone that lacks the parts would otherwise stay in the scene with nothing holding it.
    if (object) engine::Destroy(object);
    return nullptr;
}

// The returned pointer goes into _oneShots and holds only until that vector changes. Dead entries
// go first, because the search below dereferences each fx.
SoundSystem::OneShot* SoundSystem::IdleOneShot() {
    std::erase_if(_oneShots, [](const OneShot& o) { return !o.fx; }); // gone with their scene
    for (OneShot& o : _oneShots)
        if (!o.fx->gameObject().ActiveSelf()) return &o;
    return nullptr;
}

void SoundSystem::Update() {
    const double now = engine::Time::GameTime();
    for (OneShot& o : _oneShots) {
        SoundFx* fx = o.fx.Get();
        if (fx && fx->gameObject().ActiveSelf() && now >= o.putAwayAt)
            fx->gameObject().SetActive(false); // its source stops; the next one-shot reuses it
    }
}

// An empty name counts as blank too.
static bool IsBlank(const std::string& name) {
    return name.find_first_not_of(" \t\r\n") == std::string::npos;
}

void SoundSystem::PlaySoundFx(const std::string& name) { PlaySoundFxAtPitch(name, 1); }

void SoundSystem::PlaySoundFxAtPitch(const std::string& name, float pitch) {
    if (!_isInit || IsBlank(name)) return;
    const SoundContainer* container = GetContainer(name);
    if (!container) return;
    // Both branches multiply the asked pitch by the container's variation: pitch 1.5 with a
    // variation of 0.1 lands between 1.35 and 1.65.
    if (container->NoRepeat)
        PlayWithoutRepeat(name, *container, pitch);
    else
        Play(PickClip(*container), container->Volume, false, pitch * VariedPitch(*container));
}

void SoundSystem::PlayLoopFX(const std::string& name) {
    if (!_isInit || IsBlank(name)) return;
    const SoundContainer* container = GetContainer(name);
    if (!container) return;
    engine::AudioClip* clip = PickClip(*container);
    if (GetLoop(name)) return; // a loop whose object went away with its scene counts as stopped
    // Nothing is recorded when Play returns null, so a loop asked for while sound is off does not
    // start by itself later.
    if (SoundFx* fx = Play(clip, container->Volume, true)) _fxLoop[name] = fx;
}

void SoundSystem::StopLoopFX(const std::string& name) {
    if (IsBlank(name)) return;
    auto it = _fxLoop.find(name);
    if (it == _fxLoop.end()) return;
    if (SoundFx* fx = it->second.Get()) engine::Destroy(&fx->gameObject());
    // The entry goes even when its object is already gone.
    _fxLoop.erase(it);
}

SoundFx* SoundSystem::GetLoop(const std::string& name) const {
    auto it = _fxLoop.find(name);
    return it == _fxLoop.end() ? nullptr : it->second.Get();
}

namespace {

size_t AssignedCount(const SoundContainer& container) {
    return size_t(std::count_if(container.Clips.begin(), container.Clips.end(),
                                [](const auto& clip) { return bool(clip); }));
}

// The index-th assigned clip not named `skip`; counted in place, so a play allocates nothing.
engine::AudioClip* NthOther(const SoundContainer& container, std::string_view skip, int index) {
    // The order of the tests matters: index drops only for clips that qualify. With clips A,
    // unassigned, B, C, skip B and index 1, A lowers it to 0, the next two are passed over and C
    // is returned.
    for (const auto& clip : container.Clips)
        if (clip && clip->Name() != skip && index-- == 0) return clip.Get();
    return nullptr;
}

// What the store holds for a sound none of whose clips was remembered yet.
constexpr std::string_view NONE_PLAYED = "_";

} // namespace

// Writes the placeholder only where the store has no entry, so a clip name already remembered is
// kept. Names whose containers each have fewer than two assigned clips need no entry.
void SoundSystem::PrepareLastPlayedKeys() {
    for (const auto& [name, containers] : _nameToSoundList) {
        const bool avoidsRepeats =
            std::any_of(containers.begin(), containers.end(),
                        [](const SoundContainer& c) { return AssignedCount(c) >= 2; });
        if (!avoidsRepeats) continue;
        const std::string& key = LastPlayedKey(name);
        if (!engine::Prefs::Find(key)) engine::Prefs::SetString(key, std::string(NONE_PLAYED));
    }
}

void SoundSystem::PlayNotRepeatSoundFx(const std::string& name) {
    if (!_isInit || !_nameToSoundList.count(name)) return;
    const SoundContainer* container = GetContainer(name);
    if (!container) return;
    const size_t assigned = AssignedCount(*container);
    if (assigned == 0) return;
    if (assigned < 2) {
        PlaySoundFx(name);
        return;
    }
    PlayWithoutRepeat(name, *container, 1);
}

const std::string& SoundSystem::LastPlayedKey(const std::string& name) {
    auto it = _lastPlayedKeys.find(name);
    if (it == _lastPlayedKeys.end())
        it = _lastPlayedKeys.emplace(name, "OldSoundName_" + name).first;
    return it->second;
}

// Chooses evenly among the assigned clips whose name differs from the remembered one. The memory
// is kept per sound name, so containers sharing a name share it.
void SoundSystem::PlayWithoutRepeat(const std::string& name, const SoundContainer& container,
                                    float pitch) {
    const size_t assigned = AssignedCount(container);
    if (assigned == 0) return;
    pitch *= VariedPitch(container);
    // With a single clip there is nothing to alternate with, so it plays each time and the store
    // is left alone.
    if (assigned < 2) {
        auto only = std::find_if(container.Clips.begin(), container.Clips.end(),
                                 [](const auto& clip) { return bool(clip); });
        Play(only->Get(), container.Volume, false, pitch);
        return;
    }
    const std::string& key = LastPlayedKey(name);
    const engine::PrefValue* stored = engine::Prefs::Find(key);
    const std::string* remembered = stored ? std::get_if<std::string>(stored) : nullptr;
    // This view points into the stored value, so it is used only before SetString replaces that
    // value.
    const std::string_view last = remembered ? std::string_view(*remembered) : NONE_PLAYED;
    const int others =
        int(std::count_if(container.Clips.begin(), container.Clips.end(),
                          [&](const auto& clip) { return clip && clip->Name() != last; }));
    // Reached when all assigned clips carry the remembered name; nothing plays then.
    if (others == 0) return;
    engine::AudioClip* picked = NthOther(container, last, engine::Random::Range(0, others));
    // Remembered even while sound is off, so the order goes on when it comes back.
    engine::Prefs::SetString(key, picked->Name());
    Play(picked, container.Volume, false, pitch);
}

void SoundSystem::PlayNotPlaying(const std::string& name) {
    if (!_isInit) return;
    // Entries whose object is gone are dropped first, as the lookup below dereferences what it
    // finds.
    std::erase_if(_playingClips, [](const auto& entry) { return !entry.second; });
    if (!_nameToSoundList.count(name)) return;
    const SoundContainer* container = GetContainer(name);
    if (!container) return;
    engine::AudioClip* clip = PickClip(*container);
    if (auto it = _playingClips.find(name); it != _playingClips.end()) {
        engine::AudioSource* source = it->second->GetAudioSource();
        // The clip is compared as well because a pooled object may since have been reused for
        // another sound. Only the clip just drawn is held back: if the name has several clips, a
        // different one still starts over the first.
        if (source && clip && source->Clip() == clip && source->IsPlaying()) return;
    }
    if (SoundFx* fx = Play(clip, container->Volume, false)) _playingClips[name] = fx;
}

void SoundSystem::PlayCoroSoundFX(const std::string& name, std::function<void()> onComplete) {
    const SoundContainer* container = _isInit ? GetContainer(name) : nullptr;
    if (!container) {
        if (onComplete) onComplete();
        return;
    }
    StartTask(PlayAndWait(PickClip(*container), container->Volume, std::move(onComplete)));
}

// When Play returns null the loop is skipped and onComplete runs without waiting. The Ref turns
// empty if the object is destroyed during playback, which also ends the wait, so the callback
// still comes.
engine::Task SoundSystem::PlayAndWait(engine::AudioClip* clip, float volume,
                                      std::function<void()> onComplete) {
    engine::Ref<SoundFx> fx = Play(clip, volume, false);
    while (fx && fx->GetAudioSource() && fx->GetAudioSource()->IsPlaying())
        co_await engine::NextFrame{};
    if (onComplete) onComplete();
}

} // namespace game
