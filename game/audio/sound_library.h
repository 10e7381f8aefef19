// The sound library: named containers of clips with a volume. Several containers may share a
// name; playing the name picks one of them, then one of its clips. A container may also ask
// that its clips never come twice in a row (the not-repeat mode, for the takes of an effect
// heard often) and for a small random pitch around 1, so repeated effects do not sound alike.
#pragma once
#include "game/base/object_config.h"

#include "engine/audio/audio_clip.h"
#include "engine/reflect/reflect.h"

#include <string>
#include <vector>

namespace game {

struct SoundContainer {
    MA_TYPE(SoundContainer)
    std::string Key;
    float Volume = 1;
    std::vector<engine::Ref<engine::AudioClip>> Clips; // entries may be unassigned
    bool NoRepeat = false;    // PlaySoundFx picks as PlayNotRepeatSoundFx does
    float PitchVariation = 0; // each play at a pitch from 1 - v to 1 + v (0 to 0.5)
};

class ISoundLibrary {
public:
    virtual ~ISoundLibrary() = default;
    virtual const std::vector<SoundContainer>& GetAllSound() const = 0;
};

class SoundConfig final : public ObjectConfig<SoundConfig>, public ISoundLibrary {
    MA_TYPE(SoundConfig)
    const std::vector<SoundContainer>& GetAllSound() const override { return _sounds; }

private:
    std::vector<SoundContainer> _sounds;
};

} // namespace game
