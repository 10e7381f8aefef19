// Trail: a ribbon that follows its object (weapon swings, projectiles). Points are dropped as
// the object moves and fade out after `time` seconds (FadeTime); width and colour go from the start
// values at the head to the end values at the tail. With autodestruct the object is destroyed once
// emitting has stopped and the ribbon has faded. Headless no points are kept; the timing holds.
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/reflect.h"

#include <vector>

namespace engine {

class Trail final : public Behaviour {
    MA_TYPE(Trail)

    struct Point {
        Vec3 position;
        double time; // game time it was dropped
    };

    float FadeTime() const { return _time; }
    void SetFadeTime(float seconds) { _time = seconds; }
    void SetWidths(float start, float end) { _startWidth = start, _endWidth = end; }
    void SetColors(Color start, Color end) { _startColor = start, _endColor = end; }
    void SetMinVertexDistance(float d) { _minVertexDistance = d; }
    bool Emitting() const { return _emitting; }
    void SetEmitting(bool emitting);
    void SetAutodestruct(bool destroy) { _autodestruct = destroy; }
    void Clear() { _points.clear(); }

    // Oldest first; the renderer adds the object's current position as the head.
    const std::vector<Point>& Points() const { return _points; }
    float WidthAt(float t) const {
        return math::Lerp(_startWidth, _endWidth, t);
    } // t: 0 head, 1 tail
    Color ColorAt(float t) const { return Color::Lerp(_startColor, _endColor, t); }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    float _time = 0.4f;
    float _startWidth = 0.3f;
    float _endWidth = 0.f;
    Color _startColor{1, 1, 1, 0.8f};
    Color _endColor{1, 1, 1, 0};
    float _minVertexDistance = 0.1f;
    bool _emitting = true;
    bool _autodestruct = false;

    // A vector, not a deque: a deque takes and frees a block of the heap as points come and go.
    std::vector<Point> _points;
    double _stoppedAt = 0;
};

} // namespace engine
