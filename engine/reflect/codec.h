// Codecs between field values and JSON: Read (content and saved text, with errors through the
// context), Write (ordered, compact) and Copy (cloning, with references remapped).
//   bool, integers (range-checked), float, double, string; enums by constant name or number;
//   Vec2/3/4 as [x, y, (z, w)]; Quat as Euler degrees [x, y, z]; Color as [r, g, b(, a)] or
//   "#rrggbb(aa)"; Vec2Int as [x, y]; std::vector<T>; registered records as objects;
//   std::shared_ptr<I> as {"$type": "Name", ...}; Ref<T> to an object or component of the same
//   file ({"ref": "Path"}, "." for the root) or to an asset ({"asset": "path"} or "path").
// A type of one's own gets a codec by specialising Codec<T>.
#pragma once
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"
#include "engine/reflect/type_info.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine::reflect {

template <class T>
struct Codec;
template <class T>
class TypeBuilder;

template <class T>
concept Reflected = requires(TypeBuilder<T>& t) {
    T::Reflect(t);
};

    // ---------------------------------------------------------------- plain values

#define MA_PLAIN_CODEC(Type)                                                                       \
    bool ReadValue(const Json& j, Type& v, ReadContext& ctx);                                      \
    void WriteValue(const Type& v, OrderedJson& out);                                              \
    template <>                                                                                    \
    struct Codec<Type> {                                                                           \
        static bool Read(const Json& j, Type& v, ReadContext& ctx) {                               \
            return ReadValue(j, v, ctx);                                                           \
        }                                                                                          \
        static void Write(const Type& v, OrderedJson& out) { WriteValue(v, out); }                 \
        static void Copy(const Type& src, Type& dst, const CloneMap&) { dst = src; }               \
    };

MA_PLAIN_CODEC(bool)
MA_PLAIN_CODEC(int8_t)
MA_PLAIN_CODEC(uint8_t)
MA_PLAIN_CODEC(int16_t)
MA_PLAIN_CODEC(uint16_t)
MA_PLAIN_CODEC(int32_t)
MA_PLAIN_CODEC(uint32_t)
MA_PLAIN_CODEC(long)
MA_PLAIN_CODEC(unsigned long)
MA_PLAIN_CODEC(long long)
MA_PLAIN_CODEC(unsigned long long)
MA_PLAIN_CODEC(float)
MA_PLAIN_CODEC(double)
MA_PLAIN_CODEC(std::string)
MA_PLAIN_CODEC(Vec2)
MA_PLAIN_CODEC(Vec3)
MA_PLAIN_CODEC(Vec4)
MA_PLAIN_CODEC(Quat)
MA_PLAIN_CODEC(Color)
MA_PLAIN_CODEC(Vec2Int)
#undef MA_PLAIN_CODEC

// ---------------------------------------------------------------- enums

bool ReadEnum(const Json& j, std::type_index type, int64_t& value, ReadContext& ctx);

template <class E>
requires std::is_enum_v<E>
struct Codec<E> {
    static bool Read(const Json& j, E& v, ReadContext& ctx) {
        int64_t value = 0;
        if (!ReadEnum(j, typeid(E), value, ctx)) return false;
        v = static_cast<E>(value);
        return true;
    }
    // Saved records keep enumerations as their integer values.
    static void Write(const E& v, OrderedJson& out) {
        json::SetInteger(out, static_cast<int64_t>(v));
    }
    static void Copy(const E& src, E& dst, const CloneMap&) { dst = src; }
};

// ---------------------------------------------------------------- arrays

template <class T>
struct Codec<std::vector<T>> {
    static bool Read(const Json& j, std::vector<T>& v, ReadContext& ctx) {
        if (!json::IsArray(j)) return ctx.Expected("an array", j);
        size_t n = json::Size(j);
        if constexpr (std::is_same_v<T, bool>) {
            v.assign(n, false);
            for (size_t i = 0; i < n; ++i) {
                auto scope = ctx.Enter(i);
                bool b = false;
                if (!Codec<bool>::Read(json::At(j, i), b, ctx)) return false;
                v[i] = b;
            }
        } else {
            // Sized first and read in place, so references into elements stay valid.
            v.clear();
            v.resize(n);
            for (size_t i = 0; i < n; ++i) {
                auto scope = ctx.Enter(i);
                if (!Codec<T>::Read(json::At(j, i), v[i], ctx)) return false;
            }
        }
        return true;
    }
    static void Write(const std::vector<T>& v, OrderedJson& out) {
        json::SetEmptyArray(out);
        for (size_t i = 0; i < v.size(); ++i) {
            if constexpr (std::is_same_v<T, bool>)
                Codec<bool>::Write(bool(v[i]), json::Append(out));
            else
                Codec<T>::Write(v[i], json::Append(out));
        }
    }
    static void Copy(const std::vector<T>& src, std::vector<T>& dst, const CloneMap& map) {
        if constexpr (std::is_same_v<T, bool>) {
            dst = src;
        } else {
            dst.resize(src.size());
            for (size_t i = 0; i < src.size(); ++i) Codec<T>::Copy(src[i], dst[i], map);
        }
    }
};

// ---------------------------------------------------------------- nested records

template <Reflected T>
struct Codec<T> {
    static bool Read(const Json& j, T& v, ReadContext& ctx) {
        if (!json::IsObject(j)) return ctx.Expected("an object", j);
        return ReadFields(Registry::Get<T>(), &v, j, ctx);
    }
    static void Write(const T& v, OrderedJson& out) { WriteFields(Registry::Get<T>(), &v, out); }
    static void Copy(const T& src, T& dst, const CloneMap& map) {
        CopyFields(Registry::Get<T>(), &dst, &src, map);
    }
};

// ---------------------------------------------------------------- polymorphic records

// {"$type": "Name", ...fields} as a new object of that registered type, pointing at it as `base`.
std::shared_ptr<void> ReadPolymorphic(const Json& j, const TypeInfo& base, ReadContext& ctx);
void WritePolymorphic(const TypeInfo& type, const void* self, OrderedJson& out);
// A deep copy through the type table, pointing at the copy as `type`; nullptr when the type
// cannot be created (the value is then shared).
std::shared_ptr<void> CopyPolymorphic(const TypeInfo& type, const void* self, const CloneMap& map);

template <class I>
struct Codec<std::shared_ptr<I>> {
    static bool Read(const Json& j, std::shared_ptr<I>& v, ReadContext& ctx) {
        if (json::IsNull(j)) {
            v.reset();
            return true;
        }
        std::shared_ptr<void> p = ReadPolymorphic(j, Registry::Get<I>(), ctx);
        if (!p) return false;
        v = std::shared_ptr<I>(p, static_cast<I*>(p.get()));
        return true;
    }
    static void Write(const std::shared_ptr<I>& v, OrderedJson& out) {
        if (!v) return json::SetNull(out);
        auto [type, self] = Dynamic(v.get());
        WritePolymorphic(*type, self, out);
    }
    static void Copy(const std::shared_ptr<I>& src, std::shared_ptr<I>& dst, const CloneMap& map) {
        if (!src) {
            dst.reset();
            return;
        }
        auto [type, self] = Dynamic(src.get());
        std::shared_ptr<void> copy = CopyPolymorphic(*type, self, map);
        if (!copy) {
            dst = src;
            return;
        }
        dst =
            std::shared_ptr<I>(copy, static_cast<I*>(type->CastTo(copy.get(), Registry::Get<I>())));
    }

private:
    // The registered table of the value's own type and a pointer to it as that type.
    static std::pair<const TypeInfo*, const void*> Dynamic(const I* v) {
        if constexpr (std::is_polymorphic_v<I>) {
            if (const TypeInfo* t = Registry::Find(typeid(*v)); t && t->IsRegistered())
                return {t, dynamic_cast<const void*>(v)};
        }
        return {&Registry::Get<I>(), v};
    }
};

// ---------------------------------------------------------------- references

// What an asset reference should yield: an asset, or an object of a template.
enum class AssetKind { Asset, Object };
// Installed by engine/assets: loads `path` (content-relative), or explains why it cannot.
struct AssetHooks {
    std::function<Object*(const std::string& path, AssetKind kind, std::string& error)> load;
    std::function<std::string(const Object& asset)> pathOf;
};
void SetAssetHooks(AssetHooks hooks);
const AssetHooks& GetAssetHooks();

// The target's text form: {"ref": "Path"} for objects and components, {"asset": "path"} for assets.
void WriteReference(const Object* target, OrderedJson& out);

// Reads the reference forms; `assign` receives the object (GameObject, or the asset / template
// root) and returns false with a message when it does not fit.
bool ReadReference(const Json& j, AssetKind kind, ReadContext& ctx,
                   std::function<bool(Object* target, std::string& error)> assign);

template <class T>
struct Codec<Ref<T>> {
    static bool Read(const Json& j, Ref<T>& v, ReadContext& ctx) {
        constexpr bool inScene = std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>;
        return ReadReference(
            j, inScene ? AssetKind::Object : AssetKind::Asset, ctx,
            [&v](Object* target, std::string& error) { return Assign(v, target, error); });
    }
    static void Write(const Ref<T>& v, OrderedJson& out) { WriteReference(v.Get(), out); }
    static void Copy(const Ref<T>& src, Ref<T>& dst, const CloneMap& map) {
        dst = Ref<T>(map.Map(src.Get()));
    }

private:
    static bool Assign(Ref<T>& v, Object* target, std::string& error) {
        if (!target) {
            v.Reset();
            return true;
        }
        if constexpr (std::is_base_of_v<Component, T>) {
            if (auto* object = dynamic_cast<GameObject*>(target)) {
                T* c = object->GetComponent<T>();
                if (!c) {
                    error = "object '" + object->Name() + "' has no " +
                            std::string(TypeNameOf(typeid(T)));
                    return false;
                }
                v.Reset(c);
                return true;
            }
        }
        T* t = dynamic_cast<T*>(target);
        if (!t) {
            error = "'" + target->Name() + "' is not a " + std::string(TypeNameOf(typeid(T)));
            return false;
        }
        v.Reset(t);
        return true;
    }
};

} // namespace engine::reflect
