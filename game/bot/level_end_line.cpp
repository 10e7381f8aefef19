#include "game/bot/level_end_line.h"

#include <fmt/format.h>

namespace game::bot {

std::string LevelEndLine(const LevelEnd& end) {
    return fmt::format("autoplay: level {} {} {}, fight {:.1f} s, merges {}, equips {}, hero "
                       "{}/{}, coins {}",
                       end.level, end.scene, end.won ? "won" : "lost", end.fightSeconds, end.merges,
                       end.equips, end.heroHealth, end.heroMaxHealth, end.coins);
}

} // namespace game::bot
