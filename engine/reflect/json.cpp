#include "engine/reflect/json.h"

#include <nlohmann/json.hpp>

#include <unordered_set>
#include <vector>

namespace engine::reflect {
namespace {

// Builds the tree as nlohmann's own reader does, and adds the checks it lacks: keys given twice,
// and nesting depth. It keeps the path to the value being read for those errors.
class CheckedSax {
public:
    explicit CheckedSax(Json& root) : _dom(root, /*allow_exceptions=*/false) {}

    bool null() { return Value() && _dom.null(); }
    bool boolean(bool v) { return Value() && _dom.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return Value() && _dom.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Value() && _dom.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) {
        return Value() && _dom.number_float(v, s);
    }
    bool string(Json::string_t& v) { return Value() && _dom.string(v); }
    bool binary(Json::binary_t& v) { return Value() && _dom.binary(v); }
    bool start_object(std::size_t n) { return Open(false) && _dom.start_object(n); }
    bool key(Json::string_t& k) {
        Level& level = _levels.back();
        level.key = k;
        if (!level.keys.insert(k).second) {
            _error = "the key '" + k + "' is given twice at " + Pointer(_levels.size() - 1);
            return false;
        }
        return _dom.key(k);
    }
    bool end_object() {
        _levels.pop_back();
        return _dom.end_object();
    }
    bool start_array(std::size_t n) { return Open(true) && _dom.start_array(n); }
    bool end_array() {
        _levels.pop_back();
        return _dom.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        // A syntax error is placed after the byte at fault; a number too large after its token:
        // both are made to point at the byte (or token) at fault.
        _errorAt = std::is_same_v<Exception, nlohmann::detail::out_of_range>
                       ? position - std::min(position, token.size())
                       : (position > 0 ? position - 1 : 0);
        _error = e.what();
        return false;
    }

    const std::string& Error() const { return _error; }
    // The byte offset of a syntax error or of a number too large, or npos for the errors
    // located by path.
    std::size_t ErrorAt() const { return _errorAt; }

private:
    struct Level {
        bool array = false;
        size_t next = 0; // index of the next element of an array
        std::string key; // the member being read in an object
        std::unordered_set<std::string> keys;
    };

    // Called for each value: in an array it is the next element.
    bool Value() {
        if (!_levels.empty() && _levels.back().array) ++_levels.back().next;
        return true;
    }
    bool Open(bool array) {
        Value();
        if (_levels.size() >= MAX_JSON_DEPTH) {
            _error = "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels at " +
                     Pointer(8) + "/...";
            return false;
        }
        _levels.push_back(Level{array, 0, {}, {}});
        return true;
    }
    // The JSON pointer of the value being read, through the first `depth` levels.
    std::string Pointer(size_t depth) const {
        std::string out;
        for (size_t i = 0; i < depth && i < _levels.size(); ++i)
            out += "/" + (_levels[i].array ? std::to_string(_levels[i].next - 1) : _levels[i].key);
        return out.empty() ? "/" : out;
    }

    nlohmann::detail::json_sax_dom_parser<Json> _dom;
    std::vector<Level> _levels;
    std::string _error;
    std::size_t _errorAt = std::string::npos;
};

// "line 3, column 5" of a byte offset, as editors count them.
std::string LineAndColumn(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') ++line, lineStart = i + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// nlohmann's message without its tag and its own place: "[json.exception.parse_error.101] parse
// error at line 1, column 4: syntax error ..." gives "syntax error ...".
std::string Reason(std::string what) {
    if (size_t tag = what.find("] "); tag != std::string::npos) what.erase(0, tag + 2);
    if (what.starts_with("parse error")) {
        if (size_t colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
    }
    return what;
}

} // namespace

bool ParseJson(std::string_view text, Json& out, std::string& error) {
    out = Json();
    CheckedSax sax(out);
    bool ok = false;
    try {
        ok = Json::sax_parse(text, &sax, nlohmann::detail::input_format_t::json, /*strict=*/true,
                             /*ignore_comments=*/true);
    } catch (const Json::exception& e) { // not expected from a reader that reports through sax
        error = std::string("invalid JSON: ") + Reason(e.what());
        out = Json();
        return false;
    }
    if (ok) return true;
    error =
        sax.ErrorAt() == std::string::npos
            ? "invalid JSON: " + sax.Error()
            : "invalid JSON at " + LineAndColumn(text, sax.ErrorAt()) + ": " + Reason(sax.Error());
    out = Json();
    return false;
}

namespace json {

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

} // namespace json
} // namespace engine::reflect
