// Reflection: what a type includes to register its fields and methods.
//
//   class WeaponSlot : public engine::Behaviour {
//       MA_TYPE(WeaponSlot)   // declares a public static Reflect(TypeBuilder<WeaponSlot>&)
//   private:
//       PlaceMode _placeMode = PlaceMode::Free;
//       ...
//   };
//   // weapon_slot.cpp
//   MA_REGISTER(WeaponSlot, engine::Behaviour)
//   void WeaponSlot::Reflect(engine::reflect::TypeBuilder<WeaponSlot>& t) {
//       t.Field("_placeMode", &WeaponSlot::_placeMode).Method("Equip", &WeaponSlot::Equip);
//   }
//   MA_ENUM(WeaponSlot::PlaceMode, {"Free", WeaponSlot::PlaceMode::Free}, ...)
//
// The base is engine::Component, engine::Behaviour, engine::Asset, an interface, another
// registered type, or engine::reflect::NoBase for plain records. MA_TYPE leaves the class body
// in `public:`; write the access specifier you want after it. A library whose files register
// types must be linked whole (ma_link_whole) or the linker drops the registrations.
#pragma once
#include "engine/reflect/codec.h"
#include "engine/reflect/event_list.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_info.h"

#define MA_TYPE(ClassName)                                                                         \
public:                                                                                            \
    static void Reflect(::engine::reflect::TypeBuilder<ClassName>& t);

#define MA_REFLECT_CONCAT2(a, b) a##b
#define MA_REFLECT_CONCAT(a, b) MA_REFLECT_CONCAT2(a, b)

// In the type's .cpp, at namespace scope (inside the type's namespace is fine).
#define MA_REGISTER(ClassName, BaseClass)                                                          \
    [[maybe_unused]] static const bool MA_REFLECT_CONCAT(ma_registered_, __COUNTER__) =            \
        ::engine::reflect::Register<ClassName, BaseClass>(#ClassName, &ClassName::Reflect);

// The same for a type that is only a base: it is never created from content.
#define MA_REGISTER_ABSTRACT(ClassName, BaseClass)                                                 \
    [[maybe_unused]] static const bool MA_REFLECT_CONCAT(ma_registered_, __COUNTER__) =            \
        ::engine::reflect::Register<ClassName, BaseClass>(#ClassName, &ClassName::Reflect,         \
                                                          ::engine::reflect::Creatable::No);

// Constant names of an enumeration, for content ("Axes" or 0 both read as Axes).
#define MA_ENUM(EnumType, ...)                                                                     \
    [[maybe_unused]] static const bool MA_REFLECT_CONCAT(ma_enum_, __COUNTER__) =                  \
        ::engine::reflect::RegisterEnum<EnumType>(#EnumType, {__VA_ARGS__});
