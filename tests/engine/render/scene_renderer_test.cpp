#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/terrain.h"
#include "engine/render/text_mesh.h"
#include "engine/resources/resources.h"
#include "scenes/gallery_scene.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// Writes down what the renderer asks for, in order.
class RecordingDevice : public RenderDevice {
  public:
    struct Call {
        std::string what;  // "mesh", "quads", "ui", "camera"
        const Material* material = nullptr;
        Vector3 position{0};
        size_t count = 0;
        const Texture2D* texture = nullptr;
    };
    std::vector<Call> calls;

    void BeginFrame(int, int) override { calls.clear(); }
    void Clear(const Color&) override {}
    void BeginShadowPass(const Matrix4&, const ShadowRect&) override {
        calls.push_back({"shadow pass"});
    }
    void DrawShadowCasters(const Mesh&, int, const Matrix4* w, size_t n) override {
        calls.push_back({"caster", nullptr, Vector3(w[0][3]), n});
    }
    void EndShadowPass() override {}
    void BeginCamera(const CameraParams&, const LightParams& l) override {
        calls.push_back({"camera"});
        lastLight = l;
    }
    LightParams lastLight;
    void DrawMeshes(const Mesh&, int, const Matrix4* w, size_t n, const Material& m) override {
        calls.push_back({"mesh", &m, Vector3(w[0][3]), n, m.texture.get()});
    }
    void DrawWorldQuads(const WorldVertex* v, size_t n, const Texture2D* t, QuadBlend) override {
        calls.push_back({"quads", nullptr, v[0].position, n, t});
    }
    void DrawUi(const UiGeometry& ui, int, int) override {
        calls.push_back({"ui", nullptr, Vector3(0), ui.commandCount});
    }
    void EndFrame() override {}
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& c : calls)
            n += c.what == what;
        return n;
    }
};

class FixedUi : public UiDrawSource {
  public:
    UiDrawList list;
    int order = 0;
    const UiDrawList& GetUiDrawList() override { return list; }
    int uiSortingOrder() const override { return order; }
};

std::shared_ptr<Mesh> Cube() {
    MeshBuilder b;
    b.Box({0, 0, 0}, {1, 1, 1});
    return b.Build();
}

GameObject* Put(Scene& s, const Vector3& p, std::shared_ptr<Material> m) {
    GameObject* g = s.CreateObject("cube");
    g->transform()->SetPosition(p);
    g->AddComponent<MeshRenderer>(Cube(), std::move(m));
    return g;
}

void LookAlongZ(Scene& s) {
    GameObject* cam = s.CreateObject("cam");
    cam->AddComponent<Camera>();
}

}  // namespace

TEST(SceneRenderer, OpaqueThenTransparentFarFirstThenWorldQuadsThenUi) {
    TestApp app;
    Scene& s = app.scene();
    LookAlongZ(s);
    auto glass = std::make_shared<Material>(Material::Kind::Transparent, Color(1, 1, 1, 0.5f));
    auto solid = std::make_shared<Material>();
    Put(s, {0, 0, 10}, glass);
    Put(s, {0, 0, 30}, glass);
    Put(s, {1, 0, 20}, solid);
    Put(s, {0, 0, -10}, solid);  // behind the camera: culled
    GameObject* off = Put(s, {0, 0, 15}, solid);
    off->GetComponent<MeshRenderer>()->SetEnabled(false);
    s.CreateObject("terrain")->AddComponent<Terrain>()->transform()->SetPosition({-50, -5, 0});
    GameObject* label = s.CreateObject("label");
    label->transform()->SetPosition({0, 2, 12});
    label->AddComponent<TextMesh>()->text = "Ok";
    GameObject* fx = s.CreateObject("fx");
    fx->transform()->SetPosition({0, 0, 40});
    fx->AddComponent<ParticleSystem>();
    FixedUi ui;
    const Vector2 c[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, uv[4] = {};
    for (int i = 0; i < 50; ++i)
        ui.list.AddQuad(nullptr, c, uv, Color::White());
    RegisterUiDrawSource(&ui);
    app.Seconds(0.5);  // some smoke

    RecordingDevice dev;
    SceneRenderer r;
    r.Render(dev, 1280, 720);
    UnregisterUiDrawSource(&ui);
    std::vector<std::string> order;
    for (const auto& call : dev.calls)
        order.push_back(call.what);
    // Terrain and the visible solid cube, the two glass cubes, then the particles (further)
    // before the text, then one UI command for fifty quads.
    ASSERT_EQ(order, std::vector<std::string>(
                         {"camera", "mesh", "mesh", "mesh", "mesh", "quads", "quads", "ui"}));
    EXPECT_EQ(dev.calls[1].material->kind, Material::Kind::Lit);
    EXPECT_EQ(dev.calls[2].material->kind, Material::Kind::Terrain);
    EXPECT_EQ(dev.calls[3].position.z, 30.0f);
    EXPECT_EQ(dev.calls[4].position.z, 10.0f);
    EXPECT_EQ(dev.calls[5].texture, ParticleSystem::DefaultTexture().get());
    EXPECT_EQ(dev.calls[6].count, 2u);  // "O" and "k"
    EXPECT_EQ(dev.calls[7].count, 1u);
    EXPECT_EQ(r.stats().drawCalls, 7);
    EXPECT_EQ(r.stats().culled, 1);
}

TEST(SceneRenderer, UiSourcesDrawInSortingOrderAndLeaveWhenUnregistered) {
    TestApp app;
    FixedUi a, b;
    const Vector2 c[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, uv[4] = {};
    Texture2D t1(2, 2), t2(2, 2);
    a.list.AddQuad(&t1, c, uv, Color::White());
    a.list.AddQuad(&t2, c, uv, Color::White());  // another texture: another command
    a.list.AddQuad(&t2, c, uv, Color::White());
    b.list.AddQuad(nullptr, c, uv, Color::White());
    a.order = 5;
    RegisterUiDrawSource(&a);
    RegisterUiDrawSource(&b);
    RegisterUiDrawSource(&a);  // twice is once
    RecordingDevice dev;
    SceneRenderer r;
    r.Render(dev, 1280, 720);
    ASSERT_EQ(dev.Count("ui"), 2);
    EXPECT_EQ(dev.calls[0].count, 1u);  // b first: lower sorting order
    EXPECT_EQ(dev.calls[1].count, 2u);
    UnregisterUiDrawSource(&b);
    {
        FixedUi gone;
        gone.list.AddQuad(nullptr, c, uv, Color::White());
        RegisterUiDrawSource(&gone);
    }  // its destructor unregisters it
    r.Render(dev, 1280, 720);
    EXPECT_EQ(dev.Count("ui"), 1);
    UnregisterUiDrawSource(&a);
}

TEST(Material, SharedByPathAndAStandInForPathsNeverRegistered) {
    TestApp app;
    auto wall = std::make_shared<Material>(Material::Kind::Lit, Color::Hex(0xD7263D), "1Wall");
    Resources::Put<Material>("Materials/1Wall", wall);
    GameObject* a = Put(app.scene(), {0, 0, 5}, Resources::Load<Material>("Materials/1Wall"));
    GameObject* b = Put(app.scene(), {2, 0, 5}, Resources::Load<Material>("Materials/1Wall"));
    auto* ra = a->GetComponent<MeshRenderer>();
    auto* rb = b->GetComponent<MeshRenderer>();
    EXPECT_EQ(ra->sharedMaterial(), wall);
    // A colour change at run time reaches every user of the shared material...
    wall->color = Color::Hex(0x2B59C3);
    EXPECT_EQ(rb->MaterialFor(0).color, Color::Hex(0x2B59C3));
    // ...until one renderer takes its own copy.
    ra->material()->color = Color::Hex(0xF2C14E);
    EXPECT_EQ(rb->MaterialFor(0).color, Color::Hex(0x2B59C3));
    EXPECT_EQ(ra->MaterialFor(0).color, Color::Hex(0xF2C14E));
    EXPECT_EQ(wall->color, Color::Hex(0x2B59C3));
    // Swapping back to a shared material.
    ra->SetSharedMaterial(wall);
    EXPECT_EQ(&ra->MaterialFor(0), wall.get());

    testing::internal::CaptureStderr();
    auto missing = Resources::Load<Material>("Materials/NoSuchThing");
    auto again = Resources::Load<Material>("Materials/NoSuchThing");
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->isMissing());
    EXPECT_EQ(missing->color, Color(1, 0, 1, 1));
    EXPECT_EQ(missing, again);
    EXPECT_EQ(err, "railwright: missing material Materials/NoSuchThing\n");
    // A renderer without any material draws with the stand-in too.
    GameObject* bare = app.scene().CreateObject("bare");
    auto* rbare = bare->AddComponent<MeshRenderer>();
    rbare->mesh = Cube();
    EXPECT_TRUE(rbare->MaterialFor(0).isMissing());
    Resources::ClearCache();
}

// A typical frame stays well inside the budget of 200 draw calls: the gallery has a bit of
// everything (a combined forest, text labels, particles, a terrain).
TEST(SceneRenderer, GalleryFrameIsFewDrawCalls) {
    TestApp app(game::BuildGalleryScene);
    app.Frames(10);
    RecordingDevice dev;
    SceneRenderer r;
    r.Render(dev, 1280, 720);
    EXPECT_GT(r.stats().drawCalls, 20);
    EXPECT_LT(r.stats().drawCalls, 120);
    EXPECT_GT(r.stats().shadowDrawCalls, 5);  // the sun casts shadows in the gallery
    int calls = 0;
    for (const auto& c : dev.calls)
        calls += c.what == "ui" ? static_cast<int>(c.count)
                                : c.what != "camera" && c.what != "shadow pass";
    EXPECT_EQ(r.stats().drawCalls, calls);
    EXPECT_GT(r.stats().triangles, 2000);
}

TEST(SceneRenderer, CopiesOfAModelWithOneMaterialDrawAsOneInstancedCall) {
    TestApp app;
    Scene& s = app.scene();
    LookAlongZ(s);
    auto red = std::make_shared<Material>(), blue = std::make_shared<Material>();
    auto cube = Cube();
    for (int i = 0; i < 12; ++i) {
        GameObject* g = s.CreateObject("car");
        g->transform()->SetPosition(
            {static_cast<float>(i % 4) * 2 - 3, 0, 20.0f + static_cast<float>(i)});
        g->AddComponent<MeshRenderer>(cube, i < 9 ? red : blue);
    }
    app.Frames(1);
    RecordingDevice dev;
    SceneRenderer r;
    r.Render(dev, 1280, 720);
    ASSERT_EQ(dev.Count("mesh"), 2);
    size_t total = 0;
    for (const auto& c : dev.calls)
        if (c.what == "mesh") total += c.count;
    EXPECT_EQ(total, 12u);
    EXPECT_EQ(r.stats().drawCalls, 2);
    EXPECT_EQ(r.stats().triangles, 12 * 12);
}

// The shadow map is drawn again only when something under the light moved, changed shape, or
// the light or the view did; another device never gets a map it does not hold.
TEST(SceneRenderer, TheShadowMapIsReusedWhileNothingUnderTheLightMoves) {
    TestApp app;
    Scene& s = app.scene();
    LookAlongZ(s);
    s.CreateObject("sun")->AddComponent<Light>()->transform()->SetEulerAngles({50, 30, 0});
    GameObject* cube = Put(s, {0, 0, 20}, std::make_shared<Material>());
    app.Frames(1);
    RecordingDevice dev;
    SceneRenderer r;
    auto passes = [&] {
        r.Render(dev, 640, 360);
        EXPECT_TRUE(dev.lastLight.shadows);
        return dev.Count("shadow pass");
    };
    EXPECT_EQ(passes(), 1);
    EXPECT_EQ(passes(), 0);
    EXPECT_TRUE(r.stats().shadowMapReused);
    cube->transform()->SetPosition({1, 0, 20});
    EXPECT_EQ(passes(), 1);
    EXPECT_EQ(passes(), 0);
    cube->GetComponent<MeshRenderer>()->mesh->MarkChanged();
    EXPECT_EQ(passes(), 1);
    Light::main()->transform()->SetEulerAngles({60, 30, 0});
    EXPECT_EQ(passes(), 1);
    RecordingDevice other;
    r.Render(other, 640, 360);
    EXPECT_EQ(other.Count("shadow pass"), 1);
}

// Stands in for the GL device's shadow map, whole texels at a time: a caster covers the
// texels of its vertices' rectangle in the map at its nearest depth, within the pass's region;
// a pass clears its region first and leaves the rest as it was.
class ShadowMapDevice : public RecordingDevice {
  public:
    std::vector<float> map =
        std::vector<float>(static_cast<size_t>(kShadowMapWidth) * kShadowMapHeight, 1.0f);
    std::vector<ShadowRect> regions;  // this frame's passes

    void BeginFrame(int w, int h) override {
        RecordingDevice::BeginFrame(w, h);
        regions.clear();
    }
    void BeginShadowPass(const Matrix4& vp, const ShadowRect& r) override {
        RecordingDevice::BeginShadowPass(vp, r);
        vp_ = vp;
        region_ = r;
        regions.push_back(r);
        Fill(r, 1.0f, false);
    }
    void DrawShadowCasters(const Mesh& mesh, int sub, const Matrix4* w, size_t n) override {
        RecordingDevice::DrawShadowCasters(mesh, sub, w, n);
        const Vector2 size(kShadowMapWidth, kShadowMapHeight);
        for (size_t i = 0; i < n; ++i) {
            Vector2 lo(1e9f), hi(-1e9f);
            float nearest = 1;
            for (const Vector3& v : mesh.vertices) {
                const Vector3 q(vp_ * w[i] * Vector4(v, 1.0f));
                const Vector2 t = (Vector2(q) * 0.5f + 0.5f) * size;
                lo = glm::min(lo, t);
                hi = glm::max(hi, t);
                nearest = std::min(nearest, q.z * 0.5f + 0.5f);
            }
            const ShadowRect cover{
                static_cast<int>(std::floor(lo.x)), static_cast<int>(std::floor(lo.y)),
                static_cast<int>(std::ceil(hi.x)), static_cast<int>(std::ceil(hi.y))};
            Fill({std::max(cover.x0, region_.x0), std::max(cover.y0, region_.y0),
                  std::min(cover.x1, region_.x1), std::min(cover.y1, region_.y1)},
                 nearest, true);
        }
    }

  private:
    void Fill(const ShadowRect& r, float depth, bool keepNearer) {
        for (int y = std::max(r.y0, 0); y < std::min(r.y1, kShadowMapHeight); ++y)
            for (int x = std::max(r.x0, 0); x < std::min(r.x1, kShadowMapWidth); ++x) {
                float& d = map[static_cast<size_t>(y) * kShadowMapWidth + static_cast<size_t>(x)];
                d = keepNearer ? std::min(d, depth) : depth;
            }
    }
    Matrix4 vp_{1.0f};
    ShadowRect region_;
};

// While the light and the view stand still, the map is drawn again only where casters moved,
// changed, came or went; what it then holds is what drawing the whole map would give. The
// ground under everything is the caster that a partial redraw must not leave out.
TEST(SceneRenderer, RedrawingPartsOfTheShadowMapGivesWhatAWholeRedrawWould) {
    TestApp app;
    Scene& s = app.scene();
    LookAlongZ(s);
    s.CreateObject("sun")->AddComponent<Light>()->transform()->SetEulerAngles({50, 30, 0});
    auto mat = std::make_shared<Material>();
    GameObject* ground = s.CreateObject("ground");
    ground->transform()->SetPosition({0, -3, 30});
    MeshBuilder gb;
    gb.Box({0, 0, 0}, {60, 1, 60});
    ground->AddComponent<MeshRenderer>(gb.Build(), mat);
    GameObject* mover = Put(s, {-4, 0, 20}, mat);
    GameObject* leaver = Put(s, {6, 1, 30}, mat);
    GameObject* grower = Put(s, {0, 0, 40}, mat);
    Put(s, {-3, 0.5f, 21}, mat);  // stays, next to the mover
    app.Frames(1);
    ShadowMapDevice dev;
    SceneRenderer r;
    r.Render(dev, 640, 360);
    ASSERT_EQ(dev.regions.size(), 1u);
    EXPECT_EQ(dev.regions[0], ShadowRect::WholeMap());

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"a small step",
         [&] {
             mover->transform()->SetPosition({-3.6f, 0, 20.2f});
         }},
        {"a jump across the view",
         [&] {
             mover->transform()->SetPosition({8, 0, 45});
         }},
        {"a turn",
         [&] {
             mover->transform()->SetEulerAngles({0, 40, 0});
         }},
        {"one goes", [&] { leaver->SetActive(false); }},
        {"one comes",
         [&] {
             Put(s, {-8, 2, 35}, mat);
         }},
        {"a mesh grows",
         [&] {
             Mesh& m = *grower->GetComponent<MeshRenderer>()->mesh;
             for (Vector3& v : m.vertices)
                 v.y *= 4;
             m.RecalculateBounds();
             m.MarkChanged();
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        app.Frames(1);
        r.Render(dev, 640, 360);
        ASSERT_FALSE(dev.regions.empty());
        for (const ShadowRect& region : dev.regions)
            EXPECT_LT(region.area() * 4, ShadowRect::WholeMap().area());
        ShadowMapDevice whole;
        SceneRenderer fresh;
        fresh.Render(whole, 640, 360);
        size_t differ = 0;
        for (size_t i = 0; i < dev.map.size(); ++i)
            differ += dev.map[i] != whole.map[i];
        EXPECT_EQ(differ, 0u);
    }
    r.Render(dev, 640, 360);
    EXPECT_TRUE(dev.regions.empty());
    EXPECT_TRUE(r.stats().shadowMapReused);
}

// The shadow map holds the whole shadowed part of the view as the sun sees it. For the level's
// view (an orthographic camera pitched down, the sun high from the upper left) that box fits the
// map at the texel size of a square map around the view's sphere, so the shadows are as fine as
// they were in the square map; seen from an odd side the texels grow, but the view stays covered.
TEST(SceneRenderer, TheShadowMapCoversTheShadowedViewAtTheSquareMapsTexel) {
    struct Case {
        const char* name;
        bool orthographic;
        Vector3 cameraEuler, sunEuler;
        bool asFineAsTheSquareMap;
    };
    const Case cases[] = {
        {"level view and sun", true, {20.5f, 90, 0}, {52, 128, 0}, true},
        {"level view, the sun further round", true, {20.5f, 90, 0}, {50, 30, 0}, true},
        {"level view, the sun from behind", true, {20.5f, 90, 0}, {40, 250, 0}, false},
        {"perspective, looking along the sun", false, {35, 30, 0}, {50, 30, 0}, false},
        {"perspective, sun low from the side", false, {10, 0, 0}, {8, 90, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        Scene& s = app.scene();
        auto* cam = s.CreateObject("cam")->AddComponent<Camera>();
        cam->orthographic = c.orthographic;
        cam->orthographicSize = 35;
        cam->transform()->SetPosition({-38, 50, 50});
        cam->transform()->SetEulerAngles(c.cameraEuler);
        s.CreateObject("sun")->AddComponent<Light>()->transform()->SetEulerAngles(c.sunEuler);
        Put(s, {0, 0, 50}, std::make_shared<Material>());
        app.Frames(1);
        RecordingDevice dev;
        SceneRenderer r;
        r.Render(dev, Screen::width, Screen::height);
        ASSERT_TRUE(dev.lastLight.shadows);
        const Matrix4& m = dev.lastLight.shadowMatrix;
        const float farZ = std::min(cam->farClipPlane, RenderSettings::shadowDistance);
        const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
        Vector3 corners[8];
        int k = 0;
        for (float z : {cam->nearClipPlane, farZ})
            for (float sy : {0.0f, h})
                for (float sx : {0.0f, w})
                    corners[k++] = cam->ScreenToWorldPoint({sx, sy, z});
        Vector3 mid(0);
        for (const Vector3& p : corners) {
            const Vector4 q = m * Vector4(p, 1.0f);
            EXPECT_LE(std::fabs(q.x), 1.0f);
            EXPECT_LE(std::fabs(q.y), 1.0f);
            mid += p / 8.0f;
        }
        float radius = 0;
        for (const Vector3& p : corners)
            radius = std::max(radius, glm::distance(p, mid));
        const float squareTexel = 2.0f * std::ceil(radius) / static_cast<float>(kShadowMapWidth);
        if (c.asFineAsTheSquareMap)
            EXPECT_NEAR(dev.lastLight.shadowTexel, squareTexel, 1e-4f);
        else
            EXPECT_GE(dev.lastLight.shadowTexel, squareTexel - 1e-4f);
    }
}
