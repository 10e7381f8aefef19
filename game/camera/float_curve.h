// FloatCurve: an authored curve of one value over time, linear between its keys; before the
// first key and after the last it holds that key's value. Keys may be listed in any order.
//   "_ampliduteByRealTime": {"keys": [{"time": 0, "value": 0}, {"time": 0.1, "value": 2},
//                                     {"time": 0.8, "value": 0}]}
#pragma once
#include "engine/reflect/reflect.h"

#include <vector>

namespace game {

struct FloatCurve {
    MA_TYPE(FloatCurve)

    struct Key {
        MA_TYPE(Key)
        float time = 0;
        float value = 0;
    };

    float Evaluate(float time) const;
    // The time of the last key; 0 without keys.
    float EndTime() const;
    void AddKey(float time, float value);

    std::vector<Key> keys;
};

} // namespace game
