#include "engine/reflect/json.h"

#include <nlohmann/json.hpp>

namespace engine::reflect::json {

bool IsNull(const Json& j) { return j.is_null(); }
bool IsArray(const Json& j) { return j.is_array(); }
bool IsObject(const Json& j) { return j.is_object(); }
bool IsString(const Json& j) { return j.is_string(); }
size_t Size(const Json& j) { return j.size(); }
const Json& At(const Json& j, size_t index) { return j[index]; }

const Json* Member(const Json& j, std::string_view key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

const std::string& String(const Json& j) { return j.get_ref<const std::string&>(); }
bool IsInteger(const Json& j) { return j.is_number_integer(); }
int64_t Integer(const Json& j) { return j.get<int64_t>(); }

std::string Brief(const Json& j) {
    std::string text = j.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

void SetNull(OrderedJson& out) { out = nullptr; }
void SetString(OrderedJson& out, std::string_view value) { out = std::string(value); }
void SetInteger(OrderedJson& out, int64_t value) { out = value; }
void SetEmptyArray(OrderedJson& out) { out = OrderedJson::array(); }
void SetEmptyObject(OrderedJson& out) { out = OrderedJson::object(); }

OrderedJson& Append(OrderedJson& array) {
    array.push_back(nullptr);
    return array.back();
}

OrderedJson& AddMember(OrderedJson& object, std::string_view key) {
    if (!object.is_object()) object = OrderedJson::object();
    return object[std::string(key)];
}

} // namespace engine::reflect::json
