// Small registered types shared by the reflection tests.
#pragma once
#include "engine/reflect/reflect.h"

#include <memory>
#include <string>
#include <vector>

namespace reflect_test {

// The numbers are given because JSON may name a constant by value: 1 reads as Sword.
enum class Kind { Axes = 0, Sword = 1, Wand = 2 };

struct Inner {
    MA_TYPE(Inner)
    int count = 0;
    std::string label;
};

// An interface with no table of its own; the registered classes below name it as their base. The
// virtual destructor lets an owner delete them through it.
struct IPrice {
    virtual ~IPrice() = default;
    virtual int Cost() const = 0;
};
struct CoinPrice : IPrice {
    MA_TYPE(CoinPrice)
    int coins = 0;
    int Cost() const override { return coins; }
};
struct GemPrice : IPrice {
    MA_TYPE(GemPrice)
    int gems = 0;
    // The factor 10 makes the classes tell themselves apart: 3 gems cost 30, 3 coins cost 3.
    int Cost() const override { return gems * 10; }
};

// Holds the field kinds the codec tests read. A new member also needs a Field entry in Reflect
// before JSON can reach it.
struct Everything {
    MA_TYPE(Everything)
    bool flag = false;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    float f = 0;
    double d = 0;
    std::string s;
    Kind kind = Kind::Axes;
    engine::Vec2 v2{0};
    engine::Vec3 v3{0};
    engine::Vec4 v4{0};
    engine::Quat q{1, 0, 0, 0};
    engine::Color color;
    engine::Vec2Int cell;
    std::vector<int> ints;
    std::vector<Inner> inners;
    Inner inner;
    // Empty by default; on reading, "$type" picks the class to create.
    std::shared_ptr<IPrice> price;
    std::vector<std::shared_ptr<IPrice>> prices;
};

// Saved-record shape: 64-bit ticks and a nested record.
struct VariableData {
    MA_TYPE(VariableData)
    std::string Key;
    int Type = 0;
    int MaxIntValue = 0;
    float CurrentFloatValue = 0;
};
struct QuestData {
    MA_TYPE(QuestData)
    std::string ScriptableName;
    VariableData StartData;
    // 64 bits are needed because the sample value 638412345678901234 lies above 2^53, where a
    // double no longer holds every integer.
    uint64_t StartTime = 0;
    uint64_t Time = 0;
    std::vector<int> OpenedIndexes;
};

// Methods with each kind of argument, for the method tables.
class Counter : public engine::Behaviour {
    // Each method leaves a trace in a public member, so a test can tell whether a call by name
    // arrived and with which value.
    MA_TYPE(Counter)
    void Add(int n) { total += n; }
    void Scale(float k) { scaled = k; }
    void Name(const std::string& s) { text = s; }
    void Toggle(bool b) { on = b; }
    void Reset() { total = 0; }
    void Point(engine::GameObject* o) { pointed = o; }
    int total = 0;
    float scaled = 0;
    std::string text;
    bool on = false;
    // Just stored, not owned; the object belongs to the world that created it.
    engine::GameObject* pointed = nullptr;
    int _level = 1;
};

// A component deriving from another registered component.
class SpecialCounter : public Counter {
    // Needs its own registration although Counter has one; without it the type would have no name
    // or table of its own.
    MA_TYPE(SpecialCounter)
    int _bonus = 0;
};

} // namespace reflect_test
