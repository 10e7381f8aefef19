/*
 * Simulates a burst on the CPU: Play restarts the age and, if the world's renderer is drawing,
 * spawns the particles, which Update then moves until the lifetime is over. Size and colour are
 * worked out on demand from the one shared age, so a particle stores only its position and
 * velocity.
 */
#include "engine/render/particle_burst.h"

#include "engine/core/time.h"
#include "engine/render/renderer.h"

#include <cmath>
#include <random>

namespace engine {

MA_REGISTER(ParticleBurst, Behaviour)
void ParticleBurst::Reflect(reflect::TypeBuilder<ParticleBurst>& t) {
    t.Field("count", &ParticleBurst::_count, reflect::Within(0, MAX_COUNT))
        .Field("speed", &ParticleBurst::_speed)
        .Field("lifetime", &ParticleBurst::_lifetime)
        .Field("startSize", &ParticleBurst::_startSize)
        .Field("endSize", &ParticleBurst::_endSize)
        .Field("startColor", &ParticleBurst::_startColor)
        .Field("endColor", &ParticleBurst::_endColor)
        .Field("gravity", &ParticleBurst::_gravity)
        .Field("spreadAngle", &ParticleBurst::_spreadAngle)
        .Field("destroyOnFinish", &ParticleBurst::_destroyOnFinish)
        .Field("playOnEnable", &ParticleBurst::_playOnEnable)
        .Method("Play", &ParticleBurst::Play);
}
namespace {
// Effects draw their own numbers so that the game's seeded sequence is the same with or without
// a window.
uint32_t NextSeed() {
    static uint32_t counter = 0;
    // Multiplying by an odd constant modulo 2^32 gives each count its own seed until the counter
    // wraps, and sets neighbouring seeds far apart.
    return ++counter * 2654435761u;
}
} // namespace

void ParticleBurst::OnEnable() {
    JoinRenderer(this);
    if (_playOnEnable) Play();
}

void ParticleBurst::OnDisable() {
    LeaveRenderer(this);
    _playing = false;
    _particles.clear();
}

void ParticleBurst::Play() {
    _playing = true;
    _age = 0;
    // Playing again during a burst replaces its particles instead of adding to them.
    _particles.clear();
    if (Renderer::Of(gameObject().GetWorld()).IsDrawing()) Spawn();
}

void ParticleBurst::Spawn() {
    std::minstd_rand rng(NextSeed());
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    const Vec3 origin = transform().Position();
    const Quat rotation = transform().Rotation();
    // Lower limit for cosTheta: 180 degrees gives -1, the whole sphere; 90 gives 0, the upper
    // half; 0 gives 1, straight up.
    const float minCos = std::cos(glm::clamp(_spreadAngle, 0.f, 180.f) * math::DEG2RAD);
    _particles.reserve(size_t(std::max(_count, 0)));
    for (int i = 0; i < _count; ++i) {
        // Uniform over the spherical cap around +Y, then turned with the object.
        float cosTheta = 1 - unit(rng) * (1 - minCos);
        // Rounding could push the difference slightly below zero, and the root would then be NaN.
        float sinTheta = std::sqrt(std::max(0.f, 1 - cosTheta * cosTheta));
        float phi = unit(rng) * 2 * math::PI;
        Vec3 direction(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        float speed = _speed * (0.5f + 0.5f * unit(rng));
        _particles.push_back({origin, rotation * direction * speed});
    }
}

void ParticleBurst::Update() {
    if (!_playing) return;
    float dt = Time::DeltaTime();
    _age += dt;
    for (Particle& p : _particles) {
        // Velocity changes before position, so gravity counts within the same step: from rest,
        // gravity 10 and dt 0.1 move a particle down by 0.1.
        p.velocity.y -= _gravity * dt;
        p.position += p.velocity * dt;
    }
    // A lifetime of zero or less ends the burst on the first Update after Play.
    if (_age < _lifetime) return;
    _playing = false;
    _particles.clear();
    if (_destroyOnFinish) gameObject().GetWorld().Destroy(&gameObject());
}

float ParticleBurst::CurrentSize() const {
    // Without a positive lifetime the end value is used, avoiding a division by zero. With
    // lifetime 0.6 and age 0.3, t is 0.5, so sizes 0.25 to 0 give 0.125.
    float t = _lifetime > 0 ? math::Clamp01(_age / _lifetime) : 1.f;
    return math::Lerp(_startSize, _endSize, t);
}

Color ParticleBurst::CurrentColor() const {
    float t = _lifetime > 0 ? math::Clamp01(_age / _lifetime) : 1.f;
    return Color::Lerp(_startColor, _endColor, t);
}

} // namespace engine
