// Saved records as JSON text: one compact object of the record's registered fields in
// declaration order; 64-bit integers exact; on reading, members in any order, missing members
// left at their defaults and unknown members skipped. Bad text is reported and leaves the
// record at its defaults.
#pragma once
#include "engine/reflect/type_info.h"

#include <string>
#include <string_view>

namespace engine::reflect {

std::string RecordToJson(const TypeInfo& type, const void* record);
// Reads into `record` (which the caller has reset); false with `error` set on bad text.
bool RecordFromJson(std::string_view text, const TypeInfo& type, void* record, std::string& error);
void ReportRecordError(const std::string& message);

template <class T>
std::string ToJson(const T& record) {
    return RecordToJson(Registry::Get<T>(), &record);
}

// With `error` the message is handed back; without it the message is logged.
template <class T>
bool FromJson(std::string_view text, T& record, std::string* error = nullptr) {
    T read{};
    std::string message;
    if (RecordFromJson(text, Registry::Get<T>(), &read, message)) {
        record = std::move(read);
        return true;
    }
    record = T{};
    if (error)
        *error = std::move(message);
    else
        ReportRecordError(message);
    return false;
}

} // namespace engine::reflect
