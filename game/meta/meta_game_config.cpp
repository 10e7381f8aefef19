/*
 * Exposes the switches to reflection, including the private ones, which other code can read only
 * through the Enable methods that combine them with EnableMetaGame.
 */
#include "game/meta/meta_game_config.h"

namespace game {

MA_REGISTER(MetaGameConfig, ObjectConfigBase)

void MetaGameConfig::Reflect(engine::reflect::TypeBuilder<MetaGameConfig>& t) {
    t.Field("EnableMetaGame", &MetaGameConfig::EnableMetaGame)
        .Field("_enableQuests", &MetaGameConfig::_enableQuests)
        .Field("_enableStickyFactor", &MetaGameConfig::_enableStickyFactor)
        .Field("_enableSkinsShop", &MetaGameConfig::_enableSkinsShop);
}

} // namespace game
