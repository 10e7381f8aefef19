#include "game/events/event_key.h"

#include "engine/core/log.h"
#include "engine/core/type_name.h"
#include "engine/reflect/type_info.h"

#include <set>
#include <typeindex>

namespace game {

std::string EnumKeyName(const std::type_info& type, int64_t value) {
    if (const auto* table = engine::reflect::Registry::FindEnum(type)) {
        if (const std::string* name = table->NameOf(value)) return *name;
    } else {
        // Without its table every constant of the enumeration would be a number: say so once.
        static std::set<std::type_index> reported;
        if (reported.insert(type).second)
            engine::Log::Error(
                "event key: enumeration {} is not registered with MA_ENUM; its keys are numbers",
                engine::TypeNameOf(type));
    }
    return std::to_string(value);
}

} // namespace game
