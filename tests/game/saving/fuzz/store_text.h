// A preferences store written as text, for the fuzz targets over saved values: one entry per
// line, "<kind><key>=<value>" with kind i (integer), f (float) or s (string), e.g.
// "iss.keysCount=2147483647" or "sSkins={"OpenedIndexes":[0]}".
#pragma once
#include "engine/prefs/prefs_store.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace game::fuzz {

inline void AddEntry(std::string_view line, engine::PrefsStore& store) {
    size_t equals = line.find('=');
    if (line.size() < 2 || equals == std::string_view::npos) return;
    std::string key(line.substr(1, equals - 1));
    std::string_view value = line.substr(equals + 1);
    if (line[0] == 'i') {
        int32_t i = 0;
        std::from_chars(value.data(), value.data() + value.size(), i);
        store.SetInt(key, i);
    } else if (line[0] == 'f') {
        float f = 0;
        std::from_chars(value.data(), value.data() + value.size(), f);
        store.SetFloat(key, f);
    } else {
        store.SetString(key, std::string(value));
    }
}

inline void FillStore(std::string_view text, engine::PrefsStore& store) {
    for (size_t start = 0; start <= text.size();) {
        size_t end = std::min(text.find('\n', start), text.size());
        AddEntry(text.substr(start, end - start), store);
        start = end + 1;
    }
}

} // namespace game::fuzz
