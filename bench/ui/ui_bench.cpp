// User-interface cost per frame:
// - headless (no drawing): a game screen of 12 buttons with labels, a progress bar and a coin
//   counter, plus 30 world-space health bars, laid out and tinted every frame, with the pointer
//   away or hovering (routing and hit tests); heap allocations per frame (counted by a replaced
//   operator new; 0 once warm);
// - offscreen (SDL's offscreen driver, Mesa llvmpipe without a GPU): the UI test scene (a lit
//   cube, a bar filled to half and a line of Cyrillic text, 540x960), the whole frame with the
//   GPU work finished, and the same screen with its canvas drawn through the renderer;
// - offscreen, the fight's interface: 30 health bars and 30 damage numbers changing every frame
//   and a counting coin display, with the heap allocations per frame (0 once warm).
//   cmake --build <build> --target ui_bench && <build>/bench/ui/ui_bench
#include "bench/common/allocation_counter.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input_service.h"
#include "engine/platform/gl_api.h"
#include "engine/platform/platform.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace engine {
namespace {

using namespace engine::ui;

GameObject* Element(World& world, GameObject* parent, const char* name, Vec2 anchor, Vec2 size,
                    Vec2 position) {
    GameObject* o = world.CreateObject(name, &parent->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return o;
}

void BuildGameScreen(World& world) {
    GameObject* canvas = world.CreateObject("GameScreen");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 12; ++i) {
        GameObject* b = Element(world, canvas, "Button", {0.5f, 0.5f}, {300, 120},
                                {float(i % 3) * 320 - 320, float(i / 3) * 140 - 210});
        b->AddComponent<ui::Image>();
        b->AddComponent<Button>();
        GameObject* label = world.CreateObject("Label", &b->transform());
        label->AddComponent<RectTransform>()->SetAnchors(Vec2(0), Vec2(1));
        label->AddComponent<Text>()->SetText("Кнопка");
    }
    auto* bar = Element(world, canvas, "Progress", {0.5f, 1}, {800, 40}, {0, -150})
                    ->AddComponent<ui::Image>();
    bar->SetType(ui::Image::Type::Filled);
    bar->SetFillAmount(0.4f);
    Element(world, canvas, "Coins", {1, 1}, {300, 80}, {-170, -60})
        ->AddComponent<Text>()
        ->SetText("1250");
}

void BuildHealthBars(World& world, int count) {
    for (int i = 0; i < count; ++i) {
        GameObject* unit = world.CreateObject("Unit");
        unit->transform().SetPosition({float(i % 6) * 2 - 5, 0, float(i / 6) * 2});
        GameObject* bar = world.CreateObject("HealthBar", &unit->transform());
        bar->transform().SetLocalPosition({0, 2, 0});
        bar->transform().SetLocalScale(Vec3(0.01f));
        bar->AddComponent<RectTransform>()->SetSizeDelta({200, 30});
        bar->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
        GameObject* fill = world.CreateObject("Fill", &bar->transform());
        fill->AddComponent<RectTransform>()->SetAnchors(Vec2(0), Vec2(1));
        auto* image = fill->AddComponent<ui::Image>();
        image->SetType(ui::Image::Type::Filled);
        image->SetFillAmount(0.7f);
    }
}

void RunFrames(benchmark::State& state, World& world) {
    world.RunFrames(3); // warm: lists and caches reach their size
    uint64_t before = bench::AllocationCount().load();
    int64_t frames = 0;
    for (auto _ : state) {
        world.Frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        double(bench::AllocationCount().load() - before) / double(std::max<int64_t>(frames, 1));
}

// The whole frame of a world with the game screen and 30 health bars, pointer away or hovering.
void BM_UiHeadlessFrame(benchmark::State& state) {
    Screen::SetHeadlessSize(Vec2(540, 960));
    World world;
    BuildGameScreen(world);
    BuildHealthBars(world, 30);
    if (state.range(0)) InputService::Of(world).QueuePointerMove(Vec2(270, 480)); // over a button
    RunFrames(state, world);
}
BENCHMARK(BM_UiHeadlessFrame)->ArgName("hovering")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same world without the user interface: what the frame costs anyway.
void BM_EmptyFrame(benchmark::State& state) {
    World world;
    for (int i = 0; i < 30; ++i) world.CreateObject("Unit");
    RunFrames(state, world);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

bool StartOffscreen(benchmark::State& state) {
    PlatformOptions options;
    options.offscreen = true;
    if (Platform::Instance().HasGL() || Platform::Instance().Start(options)) return true;
    state.SkipWithError("no offscreen GL context");
    return false;
}

// The screenshot test scene, drawn offscreen; GPU work finished inside each frame.
void BM_TestSceneOffscreen(benchmark::State& state) {
    if (!StartOffscreen(state)) return;
    World world;
    GameObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 2.5f, -5});
    cam->transform().LookAt({0, -1.2f, 0});
    cam->AddComponent<Camera>();
    GameObject* cube = world.CreateObject("Cube");
    cube->transform().SetEulerAngles({0, 35, 0});
    cube->AddComponent<MeshRenderer>()->SetColor({0.9f, 0.1f, 0.1f, 1});
    world.CreateObject("Light")->AddComponent<Light>()->transform().SetEulerAngles({50, -30, 0});
    GameObject* canvas = world.CreateObject("Hud");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto* bar =
        Element(world, canvas, "Bar", {0.5f, 0}, {800, 120}, {0, 360})->AddComponent<ui::Image>();
    bar->SetType(ui::Image::Type::Filled);
    bar->SetFillAmount(0.5f);
    auto* text =
        Element(world, canvas, "Label", {0.5f, 0}, {1000, 200}, {0, 660})->AddComponent<Text>();
    text->SetText("Привет, мир!");
    text->SetFontSize(110);
    world.RunFrames(3);
    for (auto _ : state) {
        world.Frame();
        gl::glFinish();
    }
    state.counters["draw_calls"] = Renderer::Of(world).LastStats().drawCalls;
}
BENCHMARK(BM_TestSceneOffscreen)->Unit(benchmark::kMillisecond);

// What a fight shows on screen: over each of 30 units a health bar and a damage number, both
// changing every frame, and a coin display counting up.
struct FightHud : Behaviour {
    std::vector<ui::Image*> bars;
    std::vector<Text*> damage;
    Text* coins = nullptr;
    int frame = 0;
    void Update() override {
        ++frame;
        for (size_t i = 0; i < bars.size(); ++i) {
            bars[i]->SetFillAmount(float((frame + int(i) * 7) % 100) / 100.f);
            damage[i]->SetText(std::to_string((frame * 13 + int(i) * 31) % 250)); // short: no heap
        }
        coins->SetText(std::to_string(1250 + frame));
    }
};

void BuildFightHud(World& world, int units) {
    GameObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 9, -9});
    cam->transform().LookAt({0, 0, 3});
    cam->AddComponent<Camera>();
    auto* hud = world.CreateObject("Hud")->AddComponent<FightHud>();
    for (int i = 0; i < units; ++i) {
        GameObject* unit = world.CreateObject("Unit");
        unit->transform().SetPosition({float(i % 6) * 2 - 5, 0, float(i / 6) * 2});
        GameObject* over = world.CreateObject("Over", &unit->transform());
        over->transform().SetLocalPosition({0, 2, 0});
        over->transform().SetLocalScale(Vec3(0.01f));
        over->AddComponent<RectTransform>()->SetSizeDelta({200, 100});
        auto* canvas = over->AddComponent<Canvas>();
        canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
        canvas->SetFaceCamera(true);
        GameObject* back = Element(world, over, "Bar", {0.5f, 0}, {200, 30}, {0, 15});
        back->AddComponent<ui::Image>()->SetColor({0.2f, 0.2f, 0.2f, 1});
        GameObject* fill = world.CreateObject("Fill", &back->transform());
        fill->AddComponent<RectTransform>()->SetAnchors(Vec2(0), Vec2(1));
        auto* image = fill->AddComponent<ui::Image>();
        image->SetType(ui::Image::Type::Filled);
        image->SetColor({0.9f, 0.1f, 0.1f, 1});
        hud->bars.push_back(image);
        auto* number =
            Element(world, over, "Damage", {0.5f, 1}, {200, 60}, {0, -30})->AddComponent<Text>();
        number->SetFontSize(48);
        number->SetAlignment(TextAnchor::MiddleCenter);
        hud->damage.push_back(number);
    }
    GameObject* screen = world.CreateObject("Screen");
    screen->AddComponent<RectTransform>();
    screen->AddComponent<Canvas>();
    hud->coins =
        Element(world, screen, "Coins", {1, 1}, {300, 80}, {-170, -60})->AddComponent<Text>();
    hud->coins->SetFontStyle(Text::FontStyle::Bold);
}

// The fight's user interface drawn offscreen (GPU work finished inside each frame); heap
// allocations per frame must be 0: every text resolves its font once, lays out into kept storage,
// and the canvases' draw lists are reused.
void BM_UiFightOffscreen(benchmark::State& state) {
    if (!StartOffscreen(state)) return;
    World world;
    BuildFightHud(world, 30);
    world.RunFrames(30); // warm: every text has reached its longest, every list its size
    gl::glFinish();
    uint64_t before = bench::AllocationCount().load();
    int64_t frames = 0;
    for (auto _ : state) {
        world.Frame();
        gl::glFinish();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        double(bench::AllocationCount().load() - before) / double(std::max<int64_t>(frames, 1));
    state.counters["draw_calls"] = Renderer::Of(world).LastStats().drawCalls;
}
BENCHMARK(BM_UiFightOffscreen)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace engine

BENCHMARK_MAIN();
