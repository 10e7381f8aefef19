// BezierFallow: moves its own object along a cycle of cubic Bezier routes. Each route is a
// transform whose first four children are the control points P0 to P3. Content:
//   {"$type": "BezierFallow", "_routes": [{"ref": "Routes/Out"}, {"ref": "Routes/Back"}],
//    "_speedModifier": 0.4}
#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/core/transform.h"
#include "engine/reflect/reflect.h"

#include <vector>

namespace game {

class BezierFallow : public engine::Behaviour {
    MA_TYPE(BezierFallow)
    std::vector<engine::Ref<engine::Transform>> _routes;
    float _speedModifier = 0.5f; // curve parameter gained per second
    int _routeToGo = 0;

protected:
    void Start() override;
    void Update() override;

private:
    void BeginRoute(int route);
    engine::Task GoByRoute(int route);

    bool _routeStart = false;
};

} // namespace game
