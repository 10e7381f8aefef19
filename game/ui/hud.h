// The HUD's level number: "LEVEL <n>" from the running count of levels ("LEVELNUM"), shown on
// start and refreshed whenever a level is loaded again (next level or restart).
#pragma once
#include "game/events/dispose_container.h"

#include "engine/core/component.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/text.h"

namespace game {

class LevelNumberView final : public engine::Behaviour {
    MA_TYPE(LevelNumberView)

    void Awake() override;
    void Start() override { Refresh(); }
    void OnDestroy() override;
    void Refresh();

private:
    engine::Ref<engine::ui::Text> _text;
    std::string _prefix = "LEVEL ";
    EventDisposal _disposal;
};

} // namespace game
