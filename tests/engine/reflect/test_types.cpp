/*
 * Builds the reflection tables for the test types. Each Reflect function ties name strings to
 * member pointers; those strings are the keys in JSON and the names given to Invoke, so renaming
 * one changes what the tests must write. The order of the Field calls is the order of the written
 * members. The second argument of MA_REGISTER names the base, which decides what a type inherits
 * and where a polymorphic pointer may hold it.
 */
#include "test_types.h"

namespace reflect_test {

// These names are what JSON text uses, and error messages list them in this order: "Kind (Axes,
// Sword, Wand)".
MA_ENUM(Kind, {"Axes", Kind::Axes}, {"Sword", Kind::Sword}, {"Wand", Kind::Wand})

MA_REGISTER(Inner, engine::reflect::NoBase)
void Inner::Reflect(engine::reflect::TypeBuilder<Inner>& t) {
    t.Field("count", &Inner::count).Field("label", &Inner::label);
}

// The IPrice base is what lets "$type": "CoinPrice" fill a price member; Inner, registered with
// NoBase, is refused there.
MA_REGISTER(CoinPrice, IPrice)
void CoinPrice::Reflect(engine::reflect::TypeBuilder<CoinPrice>& t) {
    t.Field("coins", &CoinPrice::coins);
}
MA_REGISTER(GemPrice, IPrice)
void GemPrice::Reflect(engine::reflect::TypeBuilder<GemPrice>& t) {
    t.Field("gems", &GemPrice::gems);
}

MA_REGISTER(Everything, engine::reflect::NoBase)
void Everything::Reflect(engine::reflect::TypeBuilder<Everything>& t) {
    // A member without an entry here is invisible to the codec: a strict read rejects its key as
    // an unknown field, and writing leaves it out.
    t.Field("flag", &Everything::flag)
        .Field("i32", &Everything::i32)
        .Field("u32", &Everything::u32)
        .Field("i64", &Everything::i64)
        .Field("u64", &Everything::u64)
        .Field("f", &Everything::f)
        .Field("d", &Everything::d)
        .Field("s", &Everything::s)
        .Field("kind", &Everything::kind)
        .Field("v2", &Everything::v2)
        .Field("v3", &Everything::v3)
        .Field("v4", &Everything::v4)
        .Field("q", &Everything::q)
        .Field("color", &Everything::color)
        .Field("cell", &Everything::cell)
        .Field("ints", &Everything::ints)
        .Field("inners", &Everything::inners)
        .Field("inner", &Everything::inner)
        .Field("price", &Everything::price)
        .Field("prices", &Everything::prices);
}

MA_REGISTER(VariableData, engine::reflect::NoBase)
void VariableData::Reflect(engine::reflect::TypeBuilder<VariableData>& t) {
    t.Field("Key", &VariableData::Key)
        .Field("Type", &VariableData::Type)
        .Field("MaxIntValue", &VariableData::MaxIntValue)
        .Field("CurrentFloatValue", &VariableData::CurrentFloatValue);
}

MA_REGISTER(QuestData, engine::reflect::NoBase)
void QuestData::Reflect(engine::reflect::TypeBuilder<QuestData>& t) {
    // StartData is itself a registered type, so it is written as a nested object by its own table.
    t.Field("ScriptableName", &QuestData::ScriptableName)
        .Field("StartData", &QuestData::StartData)
        .Field("StartTime", &QuestData::StartTime)
        .Field("Time", &QuestData::Time)
        .Field("OpenedIndexes", &QuestData::OpenedIndexes);
}

// With Behaviour as the base, the table also gets the "enabled" field and the SetEnabled method.
MA_REGISTER(Counter, engine::Behaviour)
void Counter::Reflect(engine::reflect::TypeBuilder<Counter>& t) {
    // Only _level is a field. The members that the methods change are left out, so they can be set
    // through calls but not from JSON. The parameter type of each method decides which arguments
    // Invoke accepts.
    t.Field("_level", &Counter::_level)
        .Method("Add", &Counter::Add)
        .Method("Scale", &Counter::Scale)
        .Method("Name", &Counter::Name)
        .Method("Toggle", &Counter::Toggle)
        .Method("Reset", &Counter::Reset)
        .Method("Point", &Counter::Point);
}

MA_REGISTER(SpecialCounter, Counter)
void SpecialCounter::Reflect(engine::reflect::TypeBuilder<SpecialCounter>& t) {
    // Lists its own field only; enabled and _level come from the bases and are placed before it.
    t.Field("_bonus", &SpecialCounter::_bonus);
}

} // namespace reflect_test
