// The switches of the meta-game features; each feature is on only while the meta-game is.
#pragma once
#include "game/base/object_config.h"

#include "engine/reflect/reflect.h"

namespace game {

class MetaGameConfig final : public ObjectConfig<MetaGameConfig> {
    MA_TYPE(MetaGameConfig)
    bool EnableQuests() const { return EnableMetaGame && _enableQuests; }
    // The daily reward.
    bool EnableStickyFactor() const { return EnableMetaGame && _enableStickyFactor; }
    bool EnableSkinsShop() const { return EnableMetaGame && _enableSkinsShop; }

    bool EnableMetaGame = true;

private:
    bool _enableQuests = true;
    bool _enableStickyFactor = true;
    bool _enableSkinsShop = true;
};

} // namespace game
