// Canvas: the root of a user-interface tree. A screen canvas covers the screen in reference
// units (1080x1920 portrait scaled to fit, see engine/platform/screen.h) and is drawn over the
// scene, lower sorting orders first. A world-space canvas sits in the scene at its transform
// (its RectTransform gives its size in canvas units; the transform's scale takes units into
// the world) and by default turns to face the camera: level labels, health bars. Only screen
// canvases receive the pointer.
#pragma once
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

namespace engine::ui {

class Canvas final : public Behaviour {
    MA_TYPE(Canvas)

    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode) { _renderMode = mode; }
    bool IsWorldSpace() const { return _renderMode == RenderMode::WorldSpace; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool FaceCamera() const { return _faceCamera; }
    void SetFaceCamera(bool face) { _faceCamera = face; }
    // World space: drawn over the scene (labels that models must not hide).
    bool IsOverlay() const { return _overlay; }
    void SetOverlay(bool overlay) { _overlay = overlay; }

    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    bool _faceCamera = true;
    bool _overlay = false;
};

} // namespace engine::ui
