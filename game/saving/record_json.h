// The JSON text of a saved record: its reflected fields, compact, in declaration order; 64-bit
// integers exact. An empty std::optional is the empty string. A record with rules the JSON
// cannot state (an enumeration with only some values meaningful) says what is wrong with it in
// InvalidReason(), and a saved text breaking them does not read.
#pragma once
#include "engine/reflect/record_json.h"

#include <concepts>
#include <optional>
#include <string>

namespace game {

template <class T>
concept SelfCheckedRecord = requires(const T& record) {
    { record.InvalidReason() } -> std::convertible_to<std::string>;
};

template <class T>
struct RecordJson {
    static std::string Write(const T& value) { return engine::reflect::ToJson(value); }
    // The record, or nothing with `error` saying what was wrong.
    static std::optional<T> Read(const std::string& text, std::string& error) {
        T value{};
        if (!engine::reflect::FromJson(text, value, &error)) return std::nullopt;
        if constexpr (SelfCheckedRecord<T>) {
            std::string reason = value.InvalidReason();
            if (!reason.empty()) {
                error = std::move(reason);
                return std::nullopt;
            }
        }
        return value;
    }
};

template <class T>
struct RecordJson<std::optional<T>> {
    static std::string Write(const std::optional<T>& value) {
        return value ? RecordJson<T>::Write(*value) : std::string();
    }
    static std::optional<std::optional<T>> Read(const std::string& text, std::string& error) {
        if (text.empty()) return std::optional<T>();
        if (auto value = RecordJson<T>::Read(text, error))
            return std::optional<T>(std::move(*value));
        return std::nullopt;
    }
};

} // namespace game
