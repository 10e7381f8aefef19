// The sound library: named containers of clips with a volume. Several containers may share a
// name; playing the name picks one of them, then one of its clips.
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
