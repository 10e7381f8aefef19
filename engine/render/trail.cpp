#include "engine/render/trail.h"

#include "engine/core/time.h"
#include "engine/render/renderer.h"

#include <algorithm>

namespace engine {

MA_REGISTER(Trail, Behaviour)
void Trail::Reflect(reflect::TypeBuilder<Trail>& t) {
    t.Field("time", &Trail::_time)
        .Field("startWidth", &Trail::_startWidth)
        .Field("endWidth", &Trail::_endWidth)
        .Field("startColor", &Trail::_startColor)
        .Field("endColor", &Trail::_endColor)
        .Field("minVertexDistance", &Trail::_minVertexDistance)
        .Field("emitting", &Trail::_emitting)
        .Field("autodestruct", &Trail::_autodestruct)
        .Method("SetEmitting", &Trail::SetEmitting)
        .Method("Clear", &Trail::Clear);
}

void Trail::OnEnable() {
    JoinRenderer(this);
    _points.clear();
    // At most a point a frame lives `time` seconds: room for that at 60 frames a second (up to
    // 5 s; a longer trail grows as it needs), so that a pooled bolt's trail does not grow its
    // list shot after shot.
    if (Renderer::Of(gameObject().GetWorld()).IsDrawing())
        _points.reserve(size_t(std::clamp(_time, 0.f, 5.f) * 60.f) + 2);
}

void Trail::OnDisable() {
    LeaveRenderer(this);
    _points.clear();
}

void Trail::SetEmitting(bool emitting) {
    // Only the change from on to off sets the time; repeated calls with false do not postpone the
    // autodestruct.
    if (_emitting && !emitting) _stoppedAt = Time::GameTime();
    _emitting = emitting;
}

void Trail::LateUpdate() {
    double now = Time::GameTime();
    // Points are in time order, so everything before the first live one has expired. With a fade
    // time of 0.4, a point from 1.0 stays at 1.3 and goes at 1.5.
    auto expired = std::find_if(_points.begin(), _points.end(),
                                [&](const Point& p) { return now - p.time < _time; });
    _points.erase(_points.begin(), expired);
    if (_emitting && Renderer::Of(gameObject().GetWorld()).IsDrawing()) {
        Vec3 head = transform().Position();
        if (_points.empty() || glm::distance(_points.back().position, head) >= _minVertexDistance)
            _points.push_back({head, now});
    }
    if (_autodestruct && !_emitting && now - _stoppedAt >= _time)
        gameObject().GetWorld().Destroy(&gameObject());
}

} // namespace engine
