// PlaySoundAction: plays a sound of the sound library by name (content's own sound names).
#pragma once
#include "game/utilities/action_base.h"

#include <string>

namespace game {

class PlaySoundAction : public ActionBase {
    MA_TYPE(PlaySoundAction)
    void Fire() override;

    std::string _clipName;
};

} // namespace game
