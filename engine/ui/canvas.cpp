/*
 * Keeps a canvas registered with its world's UiService exactly between OnEnable and OnDisable, and
 * exposes its settings to reflection.
 */
#include "engine/ui/canvas.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_service.h"

namespace engine::ui {

MA_REGISTER(Canvas, engine::Behaviour)
MA_ENUM(Canvas::RenderMode, {"ScreenSpaceOverlay", Canvas::RenderMode::ScreenSpaceOverlay},
        {"WorldSpace", Canvas::RenderMode::WorldSpace})

void Canvas::Reflect(reflect::TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::_renderMode)
        .Field("sortingOrder", &Canvas::_sortingOrder)
        .Field("faceCamera", &Canvas::_faceCamera)
        .Field("overlay", &Canvas::_overlay);
}

void Canvas::OnEnable() { UiService::Of(gameObject().GetWorld()).Register(this); }

void Canvas::OnDisable() {
    // Looked up rather than demanded, because the service may be absent by now; then there is
    // nothing to unregister from.
    if (auto* ui = gameObject().GetWorld().FindService<UiService>()) ui->Unregister(this);
}

} // namespace engine::ui
