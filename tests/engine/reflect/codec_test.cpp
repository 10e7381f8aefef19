/*
 * Exercises ReadFields, WriteFields and CopyFields on Everything, a record with many kinds of
 * field, from plain integers to lists of polymorphic pointers. Read parses a text, fills the
 * record and turns a failure into a string, so tests can compare whole messages or expect an empty
 * one. The error table feeds it one bad text per case and checks both the path and the wording.
 * The write test sends its output back through Read, so the two directions are held to the same
 * format.
 */
#include "test_types.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;
using namespace engine::reflect;
using namespace reflect_test;

namespace {

// Reads `text` into `value` as content does (strict); returns the error, empty on success.
template <class T>
std::string Read(const std::string& text, T& value) {
    // The name given here starts each message, as in "test.json: /i32: expected ...".
    ReadContext ctx("test.json");
    // The text must be well-formed JSON: Json::parse throws on bad syntax, and that would not come
    // back as the returned string. Only faults in the values reach ctx.
    if (!ReadFields(Registry::Get<T>(), &value, Json::parse(text), ctx)) return ctx.Error();
    return {};
}

TEST(Codec, ReadsEveryFieldKind) {
    Everything e;
    // The numbers sit where a narrower path would lose them: 4000000000 is above the int32
    // maximum, -9007199254740993 is -(2^53 + 1) and has no exact double, and the u64 value is the
    // largest there is.
    std::string error = Read(R"({
        "flag": true, "i32": -7, "u32": 4000000000, "i64": -9007199254740993,
        "u64": 18446744073709551615, "f": 0.25, "d": 1e300, "s": "текст", "kind": "Wand",
        "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "q": [0, 90, 0],
        "color": "#ff000080", "cell": [3, -4], "ints": [5, 6, 7],
        "inners": [{"count": 1, "label": "a"}, {"count": 2}], "inner": {"label": "x"},
        "price": {"$type": "GemPrice", "gems": 3},
        "prices": [{"$type": "CoinPrice", "coins": 4}, null]
    })",
                             e);
    ASSERT_EQ(error, "");
    EXPECT_TRUE(e.flag);
    EXPECT_EQ(e.i32, -7);
    EXPECT_EQ(e.u32, 4000000000u);
    EXPECT_EQ(e.i64, -9007199254740993LL);
    EXPECT_EQ(e.u64, 18446744073709551615ULL);
    EXPECT_FLOAT_EQ(e.f, 0.25f);
    EXPECT_DOUBLE_EQ(e.d, 1e300);
    EXPECT_EQ(e.s, "текст");
    EXPECT_EQ(e.kind, Kind::Wand);
    EXPECT_EQ(e.v3, Vec3(1, 2, 3));
    EXPECT_EQ(e.v4, Vec4(1, 2, 3, 4));
    // The three numbers are read as Euler angles. The result is compared by angle with a
    // tolerance, because the conversion to a quaternion rounds.
    EXPECT_NEAR(math::Angle(e.q, math::Euler(0, 90, 0)), 0, 1e-3);
    EXPECT_FLOAT_EQ(e.color.r, 1);
    EXPECT_FLOAT_EQ(e.color.g, 0);
    // The last hex pair is alpha: 0x80 is 128, so about 0.502.
    EXPECT_NEAR(e.color.a, 128 / 255.f, 1e-6);
    EXPECT_EQ(e.cell, (Vec2Int{3, -4}));
    EXPECT_EQ(e.ints, (std::vector<int>{5, 6, 7}));
    ASSERT_EQ(e.inners.size(), 2u);
    EXPECT_EQ(e.inners[0].label, "a");
    EXPECT_EQ(e.inners[1].count, 2);
    EXPECT_EQ(e.inner.label, "x");
    // Fatal on failure, because the next line dereferences the pointer.
    ASSERT_TRUE(e.price);
    // 3 gems cost 30 through GemPrice::Cost, which shows that "$type" chose the concrete class.
    EXPECT_EQ(e.price->Cost(), 30);
    ASSERT_EQ(e.prices.size(), 2u);
    EXPECT_EQ(e.prices[0]->Cost(), 4);
    // A null in the list keeps its place as an empty pointer, so the size stays 2.
    EXPECT_FALSE(e.prices[1]);
}

TEST(Codec, EnumsReadByNumberAndColoursByArray) {
    Everything e;
    // 1 is the numeric value of Sword, and a colour of three numbers gets alpha 1.
    ASSERT_EQ(Read(R"({"kind": 1, "color": [0.5, 0.5, 0.5]})", e), "");
    EXPECT_EQ(e.kind, Kind::Sword);
    EXPECT_EQ(e.color, (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST(Codec, MembersNotInTheFileKeepTheirValues) {
    Everything e;
    // Both values differ from the defaults, so a read that reset the record first would be caught.
    e.i32 = 42;
    e.s = "kept";
    ASSERT_EQ(Read(R"({"flag": true})", e), "");
    EXPECT_EQ(e.i32, 42);
    EXPECT_EQ(e.s, "kept");
}

// One faulty text and the message it must give. The name becomes the test's suffix, so it must be
// unique and a valid identifier part.
struct BadCase {
    const char* name;
    const char* json;
    const char* error; // the whole message after the file name
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class CodecErrors : public testing::TestWithParam<BadCase> {};

TEST_P(CodecErrors, NameTheLocationAndWhatWasExpected) {
    Everything e;
    // Read returns an empty string on success, so a text that is wrongly accepted fails here as
    // well.
    EXPECT_EQ(Read(GetParam().json, e), std::string("test.json: ") + GetParam().error);
}

// Paths count list elements from 0, so /inners/1/count is the count of the second record. The
// colour message uses the raw-string delimiter x because its text contains a parenthesis followed
// by a quote, which would end a plain raw string early.
INSTANTIATE_TEST_SUITE_P(
    Cases, CodecErrors,
    testing::Values(
        BadCase{"TextForAnInteger", R"({"i32": "abc"})",
                R"(/i32: expected an integer from -2147483648 to 2147483647, got "abc")"},
        BadCase{"NegativeUnsigned", R"({"u32": -1})",
                "/u32: expected an integer from 0 to 4294967295, got -1"},
        BadCase{"FractionForAnInteger", R"({"i32": 2.5})",
                "/i32: expected an integer from -2147483648 to 2147483647, got 2.5"},
        BadCase{"IntegerOutOfRange", R"({"i32": 3000000000})",
                "/i32: expected an integer from -2147483648 to 2147483647, got 3000000000"},
        BadCase{"NumberForABool", R"({"flag": 1})", "/flag: expected true or false, got 1"},
        BadCase{"TextForAFloat", R"({"f": "1"})", R"(/f: expected a number, got "1")"},
        BadCase{"UnknownEnumConstant", R"({"kind": "Bow"})",
                R"(/kind: expected a constant of Kind (Axes, Sword, Wand), got "Bow")"},
        BadCase{"ShortVector", R"({"v3": [1, 2]})", "/v3: expected [x, y, z], got [1,2]"},
        BadCase{
            "BadHexColour", R"({"color": "#12345"})",
            R"x(/color: expected a colour [r, g, b], [r, g, b, a] or "#rrggbb(aa)", got "#12345")x"},
        BadCase{"FractionInAVec2Int", R"({"cell": [1, 2.5]})",
                "/cell/1: expected an integer from -2147483648 to 2147483647, got 2.5"},
        BadCase{"WrongValueInAListOfRecords", R"({"inners": [{"count": 1}, {"count": "x"}]})",
                R"(/inners/1/count: expected an integer from -2147483648 to 2147483647, got "x")"},
        BadCase{"NumberForAList", R"({"ints": 5})", "/ints: expected an array, got 5"},
        BadCase{"UnknownField", R"({"nope": 1})", "/nope: Everything has no field 'nope'"},
        BadCase{"UnknownPolymorphicType", R"({"price": {"$type": "Nope"}})",
                "/price/$type: unknown type 'Nope'"},
        BadCase{"TypeThatIsNotAPrice", R"({"price": {"$type": "Inner"}})",
                "/price/$type: 'Inner' is not a IPrice"},
        BadCase{"PolymorphicWithoutType", R"({"price": {"coins": 3}})",
                R"(/price: expected "$type" naming a kind of IPrice)"},
        BadCase{"UnknownFieldOfAPolymorphic", R"({"price": {"$type": "CoinPrice", "gems": 3}})",
                "/price/gems: CoinPrice has no field 'gems'"},
        BadCase{"ReferenceKeyInARecord", R"({"inner": {"$ref": 1}})",
                "/inner/$ref: Inner has no field '$ref'"}),
    testing::PrintToStringParamName());

TEST(Codec, WriteThenReadGivesTheSameValues) {
    Everything e;
    e.flag = true;
    // The extreme 64-bit values would not survive a detour through double.
    e.i64 = std::numeric_limits<int64_t>::min();
    e.u64 = std::numeric_limits<uint64_t>::max();
    e.f = 0.1f;
    e.kind = Kind::Sword;
    e.q = math::Euler(10, 20, 30);
    e.color = Color{0.1f, 0.2f, 0.3f, 0.4f};
    e.inners = {Inner{1, "a"}, Inner{2, "b"}};
    auto gem = std::make_shared<GemPrice>();
    gem->gems = 7;
    e.price = gem;

    OrderedJson out;
    WriteFields(Registry::Get<Everything>(), &e, out);
    // The float must be written in its own shortest form; widened to double, 0.1f would print as
    // 0.10000000149011612.
    EXPECT_EQ(out["f"].dump(), "0.1");
    EXPECT_EQ(out["price"]["$type"], "GemPrice");

    Everything back;
    // The same strict Read is used, so a key that is written but not registered as a field would
    // fail here.
    ASSERT_EQ(Read(out.dump(), back), "");
    EXPECT_EQ(back.i64, e.i64);
    EXPECT_EQ(back.u64, e.u64);
    EXPECT_EQ(back.f, e.f);
    EXPECT_EQ(back.kind, e.kind);
    EXPECT_NEAR(math::Angle(back.q, e.q), 0, 1e-3);
    EXPECT_EQ(back.color, e.color);
    EXPECT_EQ(back.inners[1].label, "b");
    EXPECT_EQ(back.price->Cost(), 70);
}

TEST(Codec, CopyGivesEachCopyItsOwnPolymorphicRecord) {
    Everything e;
    auto coin = std::make_shared<CoinPrice>();
    coin->coins = 5;
    e.price = coin;
    Everything copy;
    CopyFields(Registry::Get<Everything>(), &copy, &e, CloneMap{});
    ASSERT_TRUE(copy.price);
    // Copying the shared_ptr alone would leave both records pointing at one price, and a change to
    // one would show in the other. The cost of 5 below shows that the contents came along.
    EXPECT_NE(copy.price.get(), e.price.get());
    EXPECT_EQ(copy.price->Cost(), 5);
}

} // namespace
