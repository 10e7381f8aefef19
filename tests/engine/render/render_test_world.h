// Small scenes for the render tests: a world with a camera, and helpers to add coloured meshes.
#pragma once
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

#include <gtest/gtest.h>

namespace engine::test {

class RenderWorld : public ::testing::Test {
protected:
    void TearDown() override { Screen::SetHeadlessSize(Screen::REFERENCE_SIZE); }

    // A camera at `position` looking at `target`, tagged as the main camera.
    Camera* AddCamera(Vec3 position = {0, 0, -10}, Vec3 target = {0, 0, 0}) {
        GameObject* o = world.CreateObject("Main Camera");
        o->SetTag("MainCamera");
        o->transform().SetPosition(position);
        o->transform().LookAt(target);
        return o->AddComponent<Camera>();
    }

    MeshRenderer* AddMesh(PrimitiveType type, Vec3 position, Color color,
                          bool transparent = false) {
        GameObject* o = world.CreateObject("Mesh");
        o->transform().SetPosition(position);
        auto* m = o->AddComponent<MeshRenderer>();
        m->SetMesh(type);
        m->GetMaterial().color = color;
        m->GetMaterial().transparent = transparent;
        return m;
    }

    World world;
};

} // namespace engine::test
