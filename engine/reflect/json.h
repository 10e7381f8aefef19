// The JSON types of content and records, and the few accessors the codec templates need. Headers
// only see the forward declarations, so that every file registering a type does not compile the
// whole JSON library.
#pragma once
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::reflect {

using Json = nlohmann::json;                // read side: content files and saved text
using OrderedJson = nlohmann::ordered_json; // write side: members in declaration order

namespace json {
bool IsNull(const Json& j);
bool IsArray(const Json& j);
bool IsObject(const Json& j);
bool IsString(const Json& j);
size_t Size(const Json& j);
const Json& At(const Json& j, size_t index);
// The member, or nullptr when absent (or j is not an object).
const Json* Member(const Json& j, std::string_view key);
const std::string& String(const Json& j); // j must be a string
bool IsInteger(const Json& j);
int64_t Integer(const Json& j); // j must be an integer
// A short rendering of a value for error messages.
std::string Brief(const Json& j);

void SetNull(OrderedJson& out);
void SetString(OrderedJson& out, std::string_view value);
void SetInteger(OrderedJson& out, int64_t value);
void SetEmptyArray(OrderedJson& out);
void SetEmptyObject(OrderedJson& out);
OrderedJson& Append(OrderedJson& array);                           // a new null element
OrderedJson& AddMember(OrderedJson& object, std::string_view key); // a new (or the) member
} // namespace json

} // namespace engine::reflect
