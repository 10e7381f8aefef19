// ParticleBurst: a one-shot burst of soft round particles from its object's position (merge,
// landing, hit and explosion effects). It plays when enabled; each particle flies out inside a
// cone around the object's up direction, falls with gravity, and changes size and colour over
// its life. The burst ends after `lifetime`, and then destroys its object when asked. Headless
// it keeps the same timing without simulating particles.
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/reflect.h"

#include <cstdint>
#include <vector>

namespace engine {

class ParticleBurst final : public Behaviour {
    MA_TYPE(ParticleBurst)

public:
    static constexpr int MAX_COUNT = 1000; // particles of one burst, as content may ask

    struct Particle {
        Vec3 position;
        Vec3 velocity;
    };

    void Play();
    bool IsPlaying() const { return _playing; }
    float Age() const { return _age; } // seconds since Play
    float Lifetime() const { return _lifetime; }
    // The size and colour every particle has now (they share their age).
    float CurrentSize() const;
    Color CurrentColor() const;
    const std::vector<Particle>& Particles() const { return _particles; }

    void SetCount(int count) { _count = count; }
    void SetSpeed(float speed) { _speed = speed; }
    void SetLifetime(float seconds) { _lifetime = seconds; }
    void SetSizes(float start, float end) { _startSize = start, _endSize = end; }
    void SetColors(Color start, Color end) { _startColor = start, _endColor = end; }
    void SetGravity(float gravity) { _gravity = gravity; }
    void SetSpreadAngle(float degrees) { _spreadAngle = degrees; }
    void SetDestroyOnFinish(bool destroy) { _destroyOnFinish = destroy; }
    void SetPlayOnEnable(bool play) { _playOnEnable = play; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Spawn();

    int _count = 16;
    float _speed = 3.f; // the fastest particle; the slowest has half of it
    float _lifetime = 0.6f;
    float _startSize = 0.25f;
    float _endSize = 0.f;
    Color _startColor{1, 1, 1, 1};
    Color _endColor{1, 1, 1, 0};
    float _gravity = 0.f;       // downward acceleration, units per second squared
    float _spreadAngle = 180.f; // half-angle of the cone around up; 180 goes every way
    bool _destroyOnFinish = false;
    bool _playOnEnable = true;

    bool _playing = false;
    float _age = 0;
    std::vector<Particle> _particles;
};

} // namespace engine
