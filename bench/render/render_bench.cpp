// Rendering cost, offscreen (SDL's offscreen driver; Mesa llvmpipe on a machine with no GPU):
// - 500 coloured meshes: draw calls per frame, the CPU time of building and submitting the frame,
//   and the whole frame with the GPU work finished (with llvmpipe that is CPU time too);
// - the test scene (a lit cube on a cleared background, 540x960): the whole frame, offscreen and
//   in a window (under xvfb-run where there is no display);
// - gathering the 500 meshes into instanced groups alone, with no GL (what every frame pays).
#include "engine/core/world.h"
#include "engine/platform/gl_api.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/frame_builder.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"

#include <benchmark/benchmark.h>

namespace engine {
namespace {

bool StartPlatform(benchmark::State& state, bool offscreen) {
    PlatformOptions options;
    options.offscreen = offscreen;
    options.vsync = false; // measure the work, not the display's rate
    Platform& platform = Platform::Instance();
    if (platform.HasGL() && platform.IsOffscreen() == offscreen) return true;
    if (platform.Start(options)) return true;
    state.SkipWithError(offscreen ? "no offscreen GL context"
                                  : "no display for a window (try xvfb-run)");
    return false;
}
bool StartOffscreen(benchmark::State& state) { return StartPlatform(state, true); }

void AddCamera(World& world, Vec3 position, Vec3 target) {
    GameObject* o = world.CreateObject("Main Camera");
    o->SetTag("MainCamera");
    o->transform().SetPosition(position);
    o->transform().LookAt(target);
    o->AddComponent<Camera>();
    world.CreateObject("Light")->AddComponent<Light>()->transform().SetEulerAngles({50, -30, 0});
}

void AddMesh(World& world, PrimitiveType type, Vec3 position, Color color) {
    GameObject* o = world.CreateObject("Mesh");
    o->transform().SetPosition(position);
    auto* m = o->AddComponent<MeshRenderer>();
    m->SetMesh(type);
    m->SetColor(color);
}

// 500 meshes on a 25 x 20 grid; `kinds` primitive kinds take turns (1: all cubes).
void FillGrid(World& world, int kinds) {
    AddCamera(world, {0, 18, -16}, {0, 0, 8});
    for (int i = 0; i < 500; ++i) {
        float x = float(i % 25) - 12, z = float(i / 25);
        AddMesh(world, PrimitiveType(i % kinds), {x, 0.5f, z},
                Color{x / 25 + 0.5f, z / 20, 0.6f, 1});
    }
}

void Report(benchmark::State& state, World& world) {
    const RenderStats& stats = Renderer::Of(world).LastStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["meshes"] = stats.meshes;
    state.counters["triangles"] = stats.triangles;
}

// Building and submitting the frame; the GL work may still run when the iteration ends.
void BM_FiveHundredMeshes_Submit(benchmark::State& state) {
    if (!StartOffscreen(state)) return;
    World world;
    FillGrid(world, int(state.range(0)));
    Renderer& renderer = Renderer::Of(world);
    renderer.DrawFrame();
    gl::glFinish();
    for (auto _ : state) {
        renderer.DrawFrame();
        state.PauseTiming();
        gl::glFinish();
        state.ResumeTiming();
    }
    Report(state, world);
}
BENCHMARK(BM_FiveHundredMeshes_Submit)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

// The whole frame: game loop, drawing, and waiting for the picture.
void BM_FiveHundredMeshes_Frame(benchmark::State& state) {
    if (!StartOffscreen(state)) return;
    World world;
    FillGrid(world, int(state.range(0)));
    for (auto _ : state) {
        world.Frame();
        gl::glFinish();
    }
    Report(state, world);
}
BENCHMARK(BM_FiveHundredMeshes_Frame)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

void AddTestScene(World& world) {
    AddCamera(world, {0, 2.5f, -5}, {0, 0, 0});
    GameObject* cube = world.CreateObject("Cube");
    cube->transform().SetEulerAngles({0, 35, 0});
    cube->transform().SetLocalScale(Vec3(1.5f));
    cube->AddComponent<MeshRenderer>()->SetColor({0.9f, 0.1f, 0.1f, 1});
}

void BM_TestScene_Frame(benchmark::State& state) {
    if (!StartOffscreen(state)) return;
    World world;
    AddTestScene(world);
    for (auto _ : state) {
        world.Frame();
        gl::glFinish();
    }
    Report(state, world);
}
BENCHMARK(BM_TestScene_Frame)->Unit(benchmark::kMillisecond);

// In a window (needs a display, e.g. under xvfb-run): events, frame, present.
void BM_TestScene_WindowFrame(benchmark::State& state) {
    if (!StartPlatform(state, false)) return;
    World world;
    AddTestScene(world);
    Platform& platform = Platform::Instance();
    for (auto _ : state) {
        platform.PumpEvents();
        world.Frame();
        platform.Present();
        gl::glFinish();
    }
    Report(state, world);
}
BENCHMARK(BM_TestScene_WindowFrame)->Unit(benchmark::kMillisecond);

// No GL: sorting 500 renderers into groups and laying out their instances.
void BM_FiveHundredMeshes_BuildOnly(benchmark::State& state) {
    World world;
    FillGrid(world, int(state.range(0)));
    FrameBuilder builder;
    RenderFrame frame;
    const Renderer& renderer = Renderer::Of(world);
    for (auto _ : state) {
        builder.Build(renderer, {}, Vec2(540, 960), frame);
        benchmark::DoNotOptimize(frame.instances.data());
    }
    state.counters["groups"] = double(frame.groups.size());
}
BENCHMARK(BM_FiveHundredMeshes_BuildOnly)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace engine

BENCHMARK_MAIN();
