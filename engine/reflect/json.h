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

// Nesting deeper than this (objects and arrays inside each other) is refused when text is parsed:
// every reader of the tree may then recurse without running out of stack.
constexpr size_t MAX_JSON_DEPTH = 256;

// Parses JSON text (comments allowed). Every fault is one error with its place: bad syntax and
// numbers beyond a double ("1e400") by line and column, a key given twice in one object and
// nesting beyond MAX_JSON_DEPTH by JSON pointer. False with `error` set, `out` then null.
bool ParseJson(std::string_view text, Json& out, std::string& error);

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
