// The one line the autoplay bot prints at each level end, and its reader: the balance tool and
// the soak report read these lines from the game's output, so the form is fixed:
//   autoplay: level 3 Level3 won, fight 31.2 s, merges 4, equips 2, hero 80/150, coins 65
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game::bot {

struct LevelEnd {
    int64_t level = 1; // place in the play order, from 1
    std::string scene;
    bool won = false;
    double fightSeconds = 0;
    int32_t merges = 0;
    int32_t equips = 0;
    int32_t heroHealth = 0;
    int32_t heroMaxHealth = 0;
    int32_t coins = 0; // earned in the level
};

std::string LevelEndLine(const LevelEnd& end);

// Every level-end line in `text`, in order; other lines (and a log prefix before one) are
// skipped, and so is a line with a number beyond its type.
std::vector<LevelEnd> ReadLevelEnds(const std::string& text);

} // namespace game::bot
