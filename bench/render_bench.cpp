// Drawing in a real GL context (run it under Xvfb, or on a desktop): a frame of 300 lit meshes,
// 100 UI widgets' worth of quads and 2,000 glyphs of world text, against an empty frame (clear
// and swap) measured in the same run. Reports the median frame times, their ratio and the draw
// calls of a frame.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/gl_timing.h"
#include "engine/app/sdl/sdl_backend.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/text_mesh.h"

using namespace engine;

namespace {

// 100 widgets the way a canvas hands them over: each a nine-sliced panel and a ten-letter label.
class WidgetPanel : public UiDrawSource {
  public:
    explicit WidgetPanel(const std::shared_ptr<Texture2D>& panel) {
        auto font = Font::Default();
        const std::u32string label = U"Вагоны x10";
        for (int i = 0; i < 100; ++i) {
            const float x = 20.0f + static_cast<float>(i % 10) * 124.0f;
            const float y = 20.0f + static_cast<float>(i / 10) * 68.0f;
            for (int k = 0; k < 9; ++k) {
                const float cx = x + static_cast<float>(k % 3) * 38.0f;
                const float cy = y + static_cast<float>(k / 3) * 20.0f;
                const Vector2 c[4] = {{cx, cy}, {cx + 38, cy}, {cx + 38, cy + 20}, {cx, cy + 20}};
                const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                list_.AddQuad(panel.get(), c, uv, Color::Hex(0xF2EFE4));
            }
            float pen = x + 8;
            for (char32_t cp : label) {
                const GlyphInfo& g = font->Glyph(cp, 16);
                const float gx = pen + g.bearing.x, gy = y + 24 + g.bearing.y - g.size.y;
                const Vector2 c[4] = {{gx, gy},
                                      {gx + g.size.x, gy},
                                      {gx + g.size.x, gy + g.size.y},
                                      {gx, gy + g.size.y}};
                const Vector2 uv[4] = {
                    g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax, {g.uvMin.x, g.uvMax.y}};
                list_.AddQuad(font->atlas().get(), c, uv, Color::Hex(0x1F2328));
                pen += g.advance;
            }
        }
    }
    const UiDrawList& GetUiDrawList() override { return list_; }

  private:
    UiDrawList list_;
};

void BuildWorld(Scene& s) {
    GameObject* cam = s.CreateObject("cam");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({-38, 50, 50});
    cam->transform()->SetEulerAngles({20.5f, 90, 0});
    cam->AddComponent<Camera>();
    s.CreateObject("sun")->AddComponent<Light>()->transform()->SetEulerAngles({50, 35, 0});
    // Three kinds of low-poly model (about a hundred triangles each), in six materials.
    std::vector<std::shared_ptr<Mesh>> meshes;
    MeshBuilder a, b, c;
    a.Box({0, 1, 0}, {3, 2, 5});
    a.Cylinder({0, 2, 1.5f}, 0.5f, 2, 8);
    a.Cylinder({0, 2, -1.5f}, 0.5f, 2, 8);
    b.Cylinder({0, 0, 0}, 1.5f, 4, 12);
    b.Cone({0, 4, 0}, 2, 2, 12);
    c.Sphere({0, 2, 0}, 2, 10, 6);
    meshes = {a.Build(), b.Build(), c.Build()};
    const unsigned colours[6] = {0xD7263D, 0xF2C14E, 0x1B9E77, 0x2B59C3, 0x8C5A2B, 0xA0A7B0};
    std::vector<std::shared_ptr<Material>> mats;
    for (unsigned col : colours)
        mats.push_back(std::make_shared<Material>(Material::Kind::Lit, Color::Hex(col)));
    for (int i = 0; i < 300; ++i) {
        GameObject* g = s.CreateObject("model");
        g->transform()->SetPosition(
            {static_cast<float>(i / 20) * 9.0f, 0, static_cast<float>(i % 20) * 7.0f - 20});
        g->AddComponent<MeshRenderer>(meshes[static_cast<size_t>(i % 3)],
                                      mats[static_cast<size_t>(i % 6)]);
    }
    // 2,000 glyphs of world text: forty labels of fifty letters.
    for (int i = 0; i < 40; ++i) {
        GameObject* g = s.CreateObject("label");
        g->transform()->SetPosition(
            {static_cast<float>(i / 8) * 25.0f + 10, 12, static_cast<float>(i % 8) * 14.0f - 20});
        auto* t = g->AddComponent<TextMesh>();
        t->text = "Station Yellow - 12 trains a day, next at 14:05 ok";
        t->billboard = true;
        t->characterSize = 1.2f;
        t->fontSize = 32;
    }
}

// Argument: 1 with the sun's shadow map, 0 without.
void BM_RenderFrame(benchmark::State& state) {
    RenderSettings::Reset();
    RenderSettings::shadows = state.range(0) != 0;
    if (!DisplayAvailable()) {
        state.SkipWithError("no display: run under Xvfb");
        return;
    }
    SdlBackend backend;
    if (std::string err = backend.Init(1280, 720); !err.empty()) {
        state.SkipWithError(err.c_str());
        return;
    }
    backend.SetClearOnPresent(false);
    SDL_GL_SetSwapInterval(0);  // measure the work, not the display's refresh
    SDL_Window* window = backend.window();
    {
        GlRenderDevice device;
        if (!device.error().empty()) {
            state.SkipWithError(device.error().c_str());
            return;
        }
        auto timed = [&](auto&& draw) { return gl_timing::TimedFrame(window, draw); };
        std::vector<gl_timing::FrameCost> empty;
        for (int i = 0; i < 120; ++i)
            empty.push_back(gl_timing::EmptyFrame(window, device, 1280, 720));

        Scene scene("render bench");
        BuildWorld(scene);
        auto panel = std::make_shared<Texture2D>(16, 16, Color::White());
        WidgetPanel ui(panel);
        RegisterUiDrawSource(&ui);
        SceneRenderer renderer;
        for (int i = 0; i < 5; ++i)  // first uploads
            timed([&] { renderer.Render(device, 1280, 720); });
        std::vector<gl_timing::FrameCost> full;
        for (auto _ : state)
            full.push_back(timed([&] { renderer.Render(device, 1280, 720); }));
        UnregisterUiDrawSource(&ui);
        gl_timing::ReportAgainstEmpty(state, empty, full);
        state.counters["draw_calls"] = renderer.stats().drawCalls;
        state.counters["culled"] = renderer.stats().culled;
        state.counters["triangles"] = renderer.stats().triangles;
        scene.DestroyAll();
    }
}
BENCHMARK(BM_RenderFrame)
    ->ArgName("shadows")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

// The same frame handed to the null device: what walking, culling, sorting and building the
// text and UI geometry cost the CPU, without any GL.
void BM_RenderWalkNullDevice(benchmark::State& state) {
    RenderSettings::Reset();
    Screen::width = 1280;
    Screen::height = 720;
    Scene scene("render walk");
    BuildWorld(scene);
    auto panel = std::make_shared<Texture2D>(16, 16, Color::White());
    WidgetPanel ui(panel);
    RegisterUiDrawSource(&ui);
    NullRenderDevice device;
    SceneRenderer renderer;
    renderer.Render(device, 1280, 720);
    for (auto _ : state)
        renderer.Render(device, 1280, 720);
    UnregisterUiDrawSource(&ui);
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    scene.DestroyAll();
}
BENCHMARK(BM_RenderWalkNullDevice)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
