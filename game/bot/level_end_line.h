// The one line the autoplay bot prints at each level end; the balance tool reads it, so its
// form is fixed:
//   autoplay: level 3 Level3 won, fight 31.2 s, merges 4, equips 2, hero 80/150, coins 65
#pragma once
#include <cstdint>
#include <string>

namespace game::bot {

struct LevelEnd {
    int64_t level = 1; // place in the play order, from 1
    std::string scene;
    bool won = false;
    float fightSeconds = 0;
    int merges = 0;
    int equips = 0;
    int32_t heroHealth = 0;
    int32_t heroMaxHealth = 0;
    int32_t coins = 0; // earned in the level
};

std::string LevelEndLine(const LevelEnd& end);

} // namespace game::bot
