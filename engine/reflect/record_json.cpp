/*
 * Turns a registered record into compact JSON text and back through its type's field table, with
 * parse and field errors handed back in `error`.
 */
#include "engine/reflect/record_json.h"

#include "engine/core/log.h"

#include <nlohmann/json.hpp>

namespace engine::reflect {

std::string RecordToJson(const TypeInfo& type, const void* record) {
    OrderedJson out;
    WriteFields(type, record, out);
    return out.dump();
}

bool RecordFromJson(std::string_view text, const TypeInfo& type, void* record, std::string& error) {
    ReadContext ctx("saved " + type.Name(), /*strict=*/false);
    Json j;
    std::string reason;
    if (!ParseJson(text, j, reason)) {
        error = ctx.File() + ": " + reason;
        return false;
    }
    // Fields read before a failure may already be changed, so FromJson passes a temporary record.
    if (!ReadFields(type, record, j, ctx)) {
        error = ctx.Error();
        return false;
    }
    return true;
}

void ReportRecordError(const std::string& message) { Log::Error("{}", message); }

} // namespace engine::reflect
