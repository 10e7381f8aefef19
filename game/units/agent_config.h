// AgentConfig: a unit's figures (health, pause between attack rounds, movement and turning
// speed). Each unit references its own asset; nothing writes it at run time.
#pragma once
#include "engine/assets/asset.h"
#include "engine/reflect/reflect.h"

#include <cstdint>

namespace game {

class AgentConfig : public engine::Asset {
public:
    MA_TYPE(AgentConfig)

    int32_t HP = 100;
    // Seconds of pause after each round of attacks.
    float AttackSpeed = 1;
    float MovementSpeed = 3;
    float AngularSpeed = 15;
};

} // namespace game
