// Tells the player, once each time it starts, that progress cannot be written to the disk now
// (a full or read-only disk, the data folder gone): the game goes on and keeps the progress in
// memory, and writes it once it can. A banner under the HUD, shown for a few seconds.
#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/reflect.h"

namespace game {

class SaveProblemNotice final : public engine::Behaviour {
    MA_TYPE(SaveProblemNotice)

    void Start() override;
    void Update() override;
    bool IsShown() const;

private:
    void Show(bool shown);

    engine::Ref<engine::GameObject> _banner;
    float _showSeconds = 6;
    int _toldRuns = 0;    // failure runs of the store already told
    float _shownLeft = 0; // real seconds the banner stays
};

} // namespace game
