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
    Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (j.is_discarded()) {
        error = ctx.File() + ": not valid JSON";
        return false;
    }
    if (!ReadFields(type, record, j, ctx)) {
        error = ctx.Error();
        return false;
    }
    return true;
}

void ReportRecordError(const std::string& message) { Log::Error("{}", message); }

} // namespace engine::reflect
