// Vector, rotation and colour types, and the few helpers game code names (smooth damp, move and
// rotate towards, look rotation, heading). Y up, +Z forward, +X right; angles in degrees;
// Euler angles apply Z, then X, then Y.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color Lerp(const Color& a, const Color& b, float t);
};

struct Vec2Int {
    int x = 0, y = 0;
    bool operator==(const Vec2Int&) const = default;
};

namespace math {

constexpr float PI = 3.14159265358979323846f;
constexpr float DEG2RAD = PI / 180.f;
constexpr float RAD2DEG = 180.f / PI;

Quat Identity();
Quat Euler(const Vec3& degrees);
Quat Euler(float x, float y, float z);
Vec3 EulerAngles(const Quat& q); // each in [0, 360)
Quat AngleAxis(float degrees, const Vec3& axis);
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Angle(const Quat& a, const Quat& b);
float Angle(const Vec3& a, const Vec3& b);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
float MoveTowards(float current, float target, float maxDelta);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float deltaTime, float maxSpeed = 1e30f);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
float Heading(const Vec3& direction); // atan2(x, z) in degrees, in [0, 360)
float Clamp01(float v);
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float Repeat(float t, float length);
float DeltaAngle(float a, float b);

} // namespace math
} // namespace engine
