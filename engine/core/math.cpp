/*
 * Interpolates colours and supplies the rotation, stepping and smoothing arithmetic of the engine.
 * Angles cross the interface in degrees and become radians only around the trigonometric calls.
 * Euler and EulerAngles are a pair sharing the order Y * X * Z, so a change to one needs the same
 * change in the other. Nothing is kept between calls: SmoothDamp carries its motion in the
 * velocity the caller passes back each step.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

// `t` is not clamped, unlike in math::Lerp: values outside 0 to 1 extrapolate, alpha included.
Color Color::Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

namespace math {

Quat Identity() { return Quat(1, 0, 0, 0); }

// The axis may have any length except zero, as it is normalised here.
Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * DEG2RAD, glm::normalize(axis));
}

namespace {

// The sine and cosine of half the turn; none for no turn.
void HalfTurn(float degrees, float& sine, float& cosine) {
    float half = degrees * DEG2RAD * 0.5f;
    sine = half == 0 ? half : std::sin(half);
    cosine = half == 0 ? 1.f : std::cos(half);
}

} // namespace

// Y * X * Z multiplied out, without the products with the single-axis turns' zero parts: the
// animation converts every bone's rotation every frame.
Quat Euler(const Vec3& d) {
    float sx, cx, sy, cy, sz, cz;
    HalfTurn(d.x, sx, cx);
    HalfTurn(d.y, sy, cy);
    HalfTurn(d.z, sz, cz);
    // Applied to a vector, the product turns it about Z first, then X, then Y.
    float w = cy * cx, x = cy * sx, y = sy * cx, z = -(sy * sx); // Y * X
    return Quat(w * cz - z * sz, x * cz + y * sz, y * cz - x * sz, w * sz + z * cz);
}

Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }

static float Wrap360(float degrees) {
    float w = std::fmod(degrees, 360.f);
    if (w < 0) w += 360.f;
    // Adding 360 to a tiny negative angle can round to 360 itself; this keeps the result below
    // 360.
    if (w >= 360.f - 1e-4f) w = 0;
    return w;
}

Vec3 EulerAngles(const Quat& q) {
    // Inverse of Y * X * Z: read the rotation matrix columns.
    Mat4 m = glm::mat4_cast(glm::normalize(q));
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    // Within about 0.8 degrees of straight up or down, Y and Z turn about nearly the same axis and
    // cannot be told apart. Y then takes the whole turn: (90, 50, 20) comes back as about (90, 30,
    // 0), the same rotation.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * RAD2DEG), Wrap360(y * RAD2DEG), Wrap360(z * RAD2DEG)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::length(forward) < 1e-6f) return Identity();
    Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    // With `up` parallel to `forward` the cross product vanishes, so +Z stands in for it, and +X
    // becomes the right axis if `forward` lies along Z too.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps rounding from
    // pushing acos out of its domain.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return 2.f * std::acos(d) * RAD2DEG;
}

float Angle(const Vec3& a, const Vec3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return 0;
    return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f)) * RAD2DEG;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Also keeps the division below away from zero.
    if (angle < 1e-4f) return to;
    float t = std::min(1.f, maxDegrees / angle);
    return glm::slerp(from, to, t);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    Vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDistance || len < 1e-9f) return target;
    return current + d / len * maxDistance;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) without calling it: x = 0.2 gives about 0.8189 against 0.8187.
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Passing the target, or starting on it, lands exactly there with zero velocity, so the value
    // never swings around it.
    if ((original - current > 0) == (out > original)) {
        out = original;
        velocity = dt > 0 ? (out - original) / dt : 0;
    }
    return out;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    Vec3 original = target;
    float maxChange = maxSpeed * smoothTime;
    float len = glm::length(change);
    // Limits the length rather than each axis, which keeps the direction.
    if (len > maxChange) change = change / len * maxChange;
    Vec3 clampedTarget = current - change;
    Vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    Vec3 out = clampedTarget + (change + temp) * e;
    if (glm::dot(original - current, out - original) > 0) {
        out = original;
        velocity = dt > 0 ? (out - original) / dt : Vec3(0);
    }
    return out;
}

// 0 along +Z, 90 along +X, 270 along -X; the height is ignored.
float Heading(const Vec3& d) { return Wrap360(std::atan2(d.x, d.z) * RAD2DEG); }
float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }
float Repeat(float t, float length) {
    return std::clamp(t - std::floor(t / length) * length, 0.f, length);
}
// The shortest signed turn from a to b, above -180 and up to 180: from 350 to 10, Repeat turns
// -340 into 20; the other way 340 becomes -20.
float DeltaAngle(float a, float b) {
    float d = Repeat(b - a, 360.f);
    return d > 180.f ? d - 360.f : d;
}

} // namespace math
} // namespace engine
