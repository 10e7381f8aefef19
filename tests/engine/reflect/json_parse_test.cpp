// Parsing JSON text: every kind of fault is one error with its place, and the tree is left null.
#include "engine/reflect/json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace engine::reflect {
namespace {

// One text with its expected outcome; a null error marks a text that must parse.
struct ParseCase {
    const char* name;
    // Owned rather than a pointer, because the nested cases build their text at run time.
    std::string text;
    const char* error; // the whole error, or null when the text is good
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

// Gives balanced empty arrays: depth 2 is "[[]]".
std::string Nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Lines and columns count from 1: 1e400 starts at column 7 of the second line, and the truncated
// text of 22 characters is reported at column 23, just past its end. Duplicate keys and excess
// depth are located by path instead, with a long path cut after eight steps. The depth cases stand
// on both sides of the limit, and the last message spells out 256, so it has to change along with
// MAX_JSON_DEPTH.
const ParseCase CASES[] = {
    {"Good", "// a comment\n{\"a\": [1, 2.5, \"x\"], \"b\": {\"c\": null}}", nullptr},
    {"DeepestAllowed", Nested(MAX_JSON_DEPTH), nullptr},
    {"TooLargeForADouble", "{\"a\": 1,\n \"b\": 1e400}",
     "invalid JSON at line 2, column 7: number overflow parsing '1e400'"},
    {"TooLargeNegative", "[-1e400]",
     "invalid JSON at line 1, column 2: number overflow parsing '-1e400'"},
    {"Truncated", "{\"layers\": [\"Default\",",
     "invalid JSON at line 1, column 23: syntax error "
     "while parsing value - unexpected end of input; "
     "expected '[', '{', or a literal"},
    {"Empty", "",
     "invalid JSON at line 1, column 1: syntax error while parsing value - "
     "unexpected end of input; expected '[', '{', or a literal"},
    {"TrailingText", "{} x",
     "invalid JSON at line 1, column 4: syntax error while parsing value "
     "- invalid literal; last read: '{} x'; expected end of input"},
    {"DuplicateKey", "{\"objects\": [{\"name\": \"A\", \"name\": \"B\"}]}",
     "invalid JSON: the key 'name' is given twice at /objects/0"},
    {"DuplicateTopKey", "{\"a\": 1, \"a\": 1}", "invalid JSON: the key 'a' is given twice at /"},
    {"TooDeep", Nested(MAX_JSON_DEPTH + 1),
     "invalid JSON: nested deeper than 256 levels at /0/0/0/0/0/0/0/0/..."},
};

class ParseJsonTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseJsonTest, GivesTheTreeOrOneLocatedError) {
    const ParseCase& c = GetParam();
    // Starts as an array so that the null check below proves ParseJson cleared it, rather than
    // finding it null from the start.
    Json out = Json::array();
    std::string error;
    EXPECT_EQ(ParseJson(c.text, out, error), c.error == nullptr);
    if (c.error) {
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(out.is_null());
    } else {
        EXPECT_EQ(error, "");
        EXPECT_FALSE(out.is_null());
    }
}

// No name generator is passed, so the test names end in the index of the case, and PrintTo
// supplies the readable name in the output.
INSTANTIATE_TEST_SUITE_P(Texts, ParseJsonTest, ::testing::ValuesIn(CASES));

// Keys have to be unique within one object only. Here "a" stands in three objects, two of them
// siblings and one nested inside the second.
TEST(ParseJson, KeysRepeatedInSeparateObjectsAreFine) {
    Json out;
    std::string error;
    ASSERT_TRUE(ParseJson(R"([{"a": 1}, {"a": 2, "b": {"a": 3}}])", out, error)) << error;
    EXPECT_EQ(out[1]["b"]["a"], 3);
}

} // namespace
} // namespace engine::reflect
