/*
 * Turns field values into JSON and back. Readers check the JSON's shape, report a mismatch through
 * the context and return false; writers fill an ordered JSON value. Vectors, rotations and colours
 * are built on shared number helpers that handle ranges and float rounding. Polymorphic records
 * are created from the registered type that "$type" names, then filled through that type's field
 * table. References to objects in the same file are queued on the context, while asset references
 * load at once through hooks that must be installed first.
 */
#include "engine/reflect/codec.h"

#include "engine/core/transform.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>

namespace engine::reflect {

// ---------------------------------------------------------------- numbers

namespace {

template <class T>
std::string IntegerRange() {
    return "an integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
           std::to_string(std::numeric_limits<T>::max());
}

// Integers are read exactly (64-bit values never pass through a double); a whole number written
// with a fraction part (2.0) is accepted when it is small enough to be exact.
template <class T>
bool ReadInteger(const Json& j, T& v, ReadContext& ctx) {
    using Limits = std::numeric_limits<T>;
    // Unsigned is tested first because the library also counts unsigned numbers as integers, and
    // one above the int64_t maximum would turn negative in the next branch. A value that is too
    // large falls through to the error at the end: 300 for a uint8_t exceeds 255.
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        if (u <= static_cast<uint64_t>(Limits::max())) return v = static_cast<T>(u), true;
    } else if (j.is_number_integer()) {
        int64_t i = j.get<int64_t>();
        // A negative value needs only the lower check. The i < 0 shortcut keeps it away from the
        // unsigned cast, where -5 would become a huge number and fail the upper check. For int8_t,
        // -5 passes and -129 fails.
        bool fits =
            Limits::is_signed
                ? (i >= static_cast<int64_t>(Limits::min()) &&
                   (i < 0 || static_cast<uint64_t>(i) <= static_cast<uint64_t>(Limits::max())))
                : (i >= 0 && static_cast<uint64_t>(i) <= static_cast<uint64_t>(Limits::max()));
        if (fits) return v = static_cast<T>(i), true;
    } else if (j.is_number_float()) {
        double d = j.get<double>();
        // This bound also protects the cast below: the maximum of a 64-bit type rounds up when
        // converted to double, so the comparison with it alone would let through a value one too
        // large.
        constexpr double exact = 9007199254740992.0; // 2^53
        if (d == std::floor(d) && std::fabs(d) <= exact &&
            d >= static_cast<double>(Limits::min()) && d <= static_cast<double>(Limits::max()))
            return v = static_cast<T>(d), true;
    }
    return ctx.Expected(IntegerRange<T>(), j);
}

bool ReadNumber(const Json& j, double& v, ReadContext& ctx) {
    if (!j.is_number()) return ctx.Expected("a number", j);
    // The result goes through a local so that v keeps its old value on failure.
    double d = j.get<double>();
    if (!std::isfinite(d)) return ctx.Expected("a finite number", j);
    v = d;
    return true;
}

// Narrowing shows whether the value fits: 1e39 is finite as a double but beyond the float maximum
// of about 3.4e38, so it becomes infinite.
bool FitsFloat(double d) { return std::isfinite(static_cast<float>(d)); }

// The shortest decimal that reads back as the same float (0.1f is written 0.1, not
// 0.10000000149011612).
double ShortestDouble(float f) {
    if (!std::isfinite(f)) return f;
    char buffer[32];
    // Without a precision argument, to_chars gives the fewest digits that identify this float, and
    // 32 characters are more than that can need. Parsing those digits as a double gives the double
    // nearest to the short decimal, which a plain widening of f would not.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), f);
    double d = f;
    std::from_chars(buffer, result.ptr, d);
    return d;
}

template <int N>
bool ReadFloats(const Json& j, float* out, ReadContext& ctx, std::string_view what) {
    // The array must have exactly N elements, and out must point at N consecutive floats; callers
    // pass the address of a vector's first member. Elements are stored as they are read, so a
    // failure at the third leaves the first two changed.
    if (!j.is_array() || j.size() != N) return ctx.Expected(what, j);
    for (int i = 0; i < N; ++i) {
        if (j[i].is_null()) continue; // a non-finite value written earlier: keep this one's default
        if (!j[i].is_number() || !FitsFloat(j[i].get<double>())) return ctx.Expected(what, j);
        out[i] = j[i].get<float>();
    }
    return true;
}

void WriteFloats(const float* v, int n, OrderedJson& out) {
    // Starting from a new array drops whatever out held before.
    out = OrderedJson::array();
    for (int i = 0; i < n; ++i) out.push_back(ShortestDouble(v[i]));
}

bool ParseHexColor(std::string_view text, Color& c) {
    // Seven characters are '#' and three pairs of digits, nine add a pair for alpha. With seven,
    // the loop stops after i = 2 and alpha stays 1, so "#ff8000" gives 1, 128/255, 0 and 1.
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned value = 0;
        auto r = std::from_chars(text.data() + 1 + i * 2, text.data() + 3 + i * 2, value, 16);
        // The end pointer has to be checked too: for a pair such as "1g", from_chars succeeds
        // after one digit and stops early.
        if (r.ec != std::errc() || r.ptr != text.data() + 3 + i * 2) return false;
        parts[i] = float(value) / 255.f;
    }
    c = Color{parts[0], parts[1], parts[2], parts[3]};
    return true;
}

} // namespace

bool ReadValue(const Json& j, bool& v, ReadContext& ctx) {
    if (!j.is_boolean()) return ctx.Expected("true or false", j);
    v = j.get<bool>();
    return true;
}
void WriteValue(const bool& v, OrderedJson& out) { out = v; }

#define MA_INTEGER_CODEC(Type)                                                                     \
    bool ReadValue(const Json& j, Type& v, ReadContext& ctx) { return ReadInteger(j, v, ctx); }    \
    void WriteValue(const Type& v, OrderedJson& out) { out = v; }
// long and long long are distinct types even where they have the same width, so both need an
// overload, whichever of them int64_t names.
MA_INTEGER_CODEC(int8_t)
MA_INTEGER_CODEC(uint8_t)
MA_INTEGER_CODEC(int16_t)
MA_INTEGER_CODEC(uint16_t)
MA_INTEGER_CODEC(int32_t)
MA_INTEGER_CODEC(uint32_t)
MA_INTEGER_CODEC(long)
MA_INTEGER_CODEC(unsigned long)
MA_INTEGER_CODEC(long long)
MA_INTEGER_CODEC(unsigned long long)
#undef MA_INTEGER_CODEC

// JSON has no infinity or NaN, so such values are written as null; reading null keeps the
// field's default, as a missing member does, rather than losing the whole record.
bool ReadValue(const Json& j, float& v, ReadContext& ctx) {
    if (j.is_null()) return true;
    double d = 0;
    if (!ReadNumber(j, d, ctx)) return false;
    // ReadNumber only guarantees a finite double, so the narrower float range is checked
    // separately.
    if (!FitsFloat(d)) return ctx.Expected("a number within the float range", j);
    v = static_cast<float>(d);
    return true;
}
void WriteValue(const float& v, OrderedJson& out) { out = ShortestDouble(v); }

bool ReadValue(const Json& j, double& v, ReadContext& ctx) {
    return j.is_null() || ReadNumber(j, v, ctx);
}
void WriteValue(const double& v, OrderedJson& out) { out = v; }

bool ReadValue(const Json& j, std::string& v, ReadContext& ctx) {
    if (!j.is_string()) return ctx.Expected("a string", j);
    v = j.get<std::string>();
    return true;
}
void WriteValue(const std::string& v, OrderedJson& out) { out = v; }

// ---------------------------------------------------------------- vectors, rotations, colours

bool ReadValue(const Json& j, Vec2& v, ReadContext& ctx) {
    return ReadFloats<2>(j, &v.x, ctx, "[x, y]");
}
void WriteValue(const Vec2& v, OrderedJson& out) { WriteFloats(&v.x, 2, out); }
bool ReadValue(const Json& j, Vec3& v, ReadContext& ctx) {
    return ReadFloats<3>(j, &v.x, ctx, "[x, y, z]");
}
void WriteValue(const Vec3& v, OrderedJson& out) { WriteFloats(&v.x, 3, out); }
bool ReadValue(const Json& j, Vec4& v, ReadContext& ctx) {
    return ReadFloats<4>(j, &v.x, ctx, "[x, y, z, w]");
}
void WriteValue(const Vec4& v, OrderedJson& out) { WriteFloats(&v.x, 4, out); }

bool ReadValue(const Json& j, Quat& v, ReadContext& ctx) {
    // The angles are read into a new Vec3, so a null element keeps that vector's initial value,
    // not the angle v had. v changes only once the whole array has been read.
    Vec3 euler;
    if (!ReadFloats<3>(j, &euler.x, ctx, "Euler angles in degrees [x, y, z]")) return false;
    v = math::Euler(euler);
    return true;
}
void WriteValue(const Quat& v, OrderedJson& out) {
    // Several sets of angles can describe one rotation, so the angles written may differ from
    // those once read.
    Vec3 euler = math::EulerAngles(v);
    WriteFloats(&euler.x, 3, out);
}

bool ReadValue(const Json& j, Color& v, ReadContext& ctx) {
    constexpr std::string_view what = "a colour [r, g, b], [r, g, b, a] or \"#rrggbb(aa)\"";
    if (j.is_string()) {
        if (ParseHexColor(j.get_ref<const std::string&>(), v)) return true;
        return ctx.Expected(what, j);
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return ctx.Expected(what, j);
    // Alpha starts at 1, so a three-element array gives an opaque colour. Collecting the parts
    // here leaves v untouched if a later element is not a number.
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return ctx.Expected(what, j);
        parts[i] = j[i].get<float>();
    }
    v = Color{parts[0], parts[1], parts[2], parts[3]};
    return true;
}
void WriteValue(const Color& v, OrderedJson& out) { WriteFloats(&v.r, 4, out); }

bool ReadValue(const Json& j, Vec2Int& v, ReadContext& ctx) {
    if (!j.is_array() || j.size() != 2) return ctx.Expected("[x, y] (integers)", j);
    int* parts[2] = {&v.x, &v.y};
    for (size_t i = 0; i < 2; ++i) {
        // The scope adds the index to the error location, so a bad second element is reported at
        // ".../1", and removes it at the end of each pass.
        auto scope = ctx.Enter(i);
        if (!ReadInteger(j[i], *parts[i], ctx)) return false;
    }
    return true;
}
void WriteValue(const Vec2Int& v, OrderedJson& out) { out = OrderedJson::array({v.x, v.y}); }

// ---------------------------------------------------------------- enums

bool ReadEnum(const Json& j, std::type_index type, int64_t& value, ReadContext& ctx) {
    const EnumTable* table = Registry::FindEnum(type);
    if (j.is_string()) {
        const std::string& name = j.get_ref<const std::string&>();
        if (table) {
            if (auto v = table->ValueOf(name)) return value = *v, true;
            std::string names;
            // The names are gathered only for the error message, to show which constants would
            // have been accepted.
            for (auto& [n, v] : table->constants) names += (names.empty() ? "" : ", ") + n;
            return ctx.Expected("a constant of " + table->name + " (" + names + ")", j);
        }
        return ctx.Expected("a number (this enumeration has no registered names)", j);
    }
    // Enumerations are saved as integers, so a number is accepted without being looked up in the
    // table, and works for a type that has no table.
    if (j.is_number_integer()) {
        value = j.get<int64_t>();
        return true;
    }
    return ctx.Expected(table ? "a constant of " + table->name + " or its number" : "a number", j);
}

// ---------------------------------------------------------------- polymorphic records

std::shared_ptr<void> ReadPolymorphic(const Json& j, const TypeInfo& base, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Expected("an object {\"$type\": ...}", j);
        return nullptr;
    }
    // Without "$type" the base type itself is created, which succeeds only if it can be
    // instantiated.
    const TypeInfo* type = &base;
    auto it = j.find("$type");
    if (it != j.end()) {
        // This scope ends with the block, so type errors point at "$type" while errors in the
        // fields below do not.
        auto scope = ctx.Enter("$type");
        if (!it->is_string()) {
            ctx.Expected("a type name", *it);
            return nullptr;
        }
        const std::string& name = it->get_ref<const std::string&>();
        type = Registry::FindByName(name);
        if (!type) {
            ctx.Fail(Registry::IsAmbiguous(name)
                         ? "type name '" + name + "' is registered by more than one type"
                         : "unknown type '" + name + "'");
            return nullptr;
        }
        // This must hold before the object is created, because the final CastTo converts it to
        // base.
        if (!type->IsA(base)) {
            ctx.Fail("'" + name + "' is not a " + base.Name());
            return nullptr;
        }
    }
    std::shared_ptr<void> object = type->CreateShared();
    if (!object) {
        ctx.Fail(it == j.end() ? "expected \"$type\" naming a kind of " + base.Name()
                               : "'" + type->Name() + "' cannot be created here");
        return nullptr;
    }
    if (!ReadFields(*type, object.get(), j, ctx)) return nullptr;
    // The result shares ownership with object but points at its base part, whose address can
    // differ from the start of the object. Codec<std::shared_ptr<I>> casts this pointer straight
    // to I*, so it must already be adjusted.
    return std::shared_ptr<void>(object, type->CastTo(object.get(), base));
}

void WritePolymorphic(const TypeInfo& type, const void* self, OrderedJson& out) {
    out = OrderedJson::object();
    out["$type"] = type.Name();
    for (const FieldInfo& f : type.Fields()) f.write(self, out[f.name]);
}

std::shared_ptr<void> CopyPolymorphic(const TypeInfo& type, const void* self, const CloneMap& map) {
    std::shared_ptr<void> copy = type.CreateShared();
    if (copy) CopyFields(type, copy.get(), self, map);
    return copy;
}

// ---------------------------------------------------------------- references

namespace {
// A local static is built on first use, so hooks can be installed during static initialisation in
// any order.
AssetHooks& Hooks() {
    static AssetHooks hooks;
    return hooks;
}
} // namespace

void SetAssetHooks(AssetHooks hooks) { Hooks() = std::move(hooks); }
const AssetHooks& GetAssetHooks() { return Hooks(); }

void WriteReference(const Object* target, OrderedJson& out) {
    if (!target) return void(out = nullptr);
    if (auto* object = dynamic_cast<const GameObject*>(target))
        return void(out = {{"ref", object->transform().Path()}});
    // Only the owner's path is written, not which component was meant; reading finds the component
    // again by the type of the Ref.
    if (auto* component = dynamic_cast<const Component*>(target))
        return void(out = {{"ref", component->transform().Path()}});
    if (Hooks().pathOf) return void(out = {{"asset", Hooks().pathOf(*target)}});
    out = nullptr;
}

bool ReadReference(const Json& j, AssetKind kind, ReadContext& ctx,
                   std::function<bool(Object* target, std::string& error)> assign) {
    std::string error;
    if (j.is_null()) return assign(nullptr, error);
    const std::string expected =
        kind == AssetKind::Asset
            ? "an asset path or {\"asset\": \"path\"}"
            : "{\"ref\": \"Path/In/File\"} or {\"asset\": \"templates/X.json\"}";
    const Json* path = nullptr;
    bool inFile = false;
    if (j.is_string() && kind == AssetKind::Asset) {
        path = &j;
    } else if (j.is_object() && j.size() == 1) {
        // The object has exactly one member, so "asset" and "ref" cannot both be found, and an
        // object holding both is rejected.
        if (auto it = j.find("asset"); it != j.end()) path = &*it;
        if (auto it = j.find("ref"); it != j.end() && kind == AssetKind::Object)
            path = &*it, inFile = true;
    }
    if (!path || !path->is_string()) return ctx.Expected(expected, j);
    const std::string& text = path->get_ref<const std::string&>();
    // The target may not exist yet, so assign is kept and called later by ResolveReferences. The
    // Ref it captured by reference must stay at the same address until then, which is why vectors
    // are sized before their elements are read.
    if (inFile) {
        return ctx.AddReference(text,
                                [assign = std::move(assign)](GameObject& target, ReadContext& c) {
                                    std::string err;
                                    return assign(&target, err) || c.Fail(err);
                                });
    }
    if (!Hooks().load) return ctx.Fail("no asset loader is installed (link engine/assets)");
    Object* target = Hooks().load(text, kind, error);
    if (!target) return ctx.Fail(error);
    return assign(target, error) || ctx.Fail(error);
}

} // namespace engine::reflect
