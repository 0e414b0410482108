/*
 * Builds rail scenes in two ways: a fixed showcase with camera, sun, ground and pond, and a dense
 * field filled by rule. Both lay their pieces through PlaceRail. The showcase registers the
 * templates and clears the shared registry first, while the field builder adds to whatever the
 * registry holds and leaves that setup to its caller.
 */
#include "scenes/track_showcase.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "prefabs/rail_prefabs.h"
#include "track/drag2.h"
#include "track/list_of_rails.h"
#include "track/rail.h"
#include "track/svetofor.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector3;

void Ground(engine::Scene& s, const char* name, const Vector3& center, const Vector3& size,
            engine::Material::Kind kind, Color c) {
    engine::MeshBuilder mb;
    // The mesh is built around the origin and the object then moved to center, so the ground, 1
    // high at y = -0.5, has its top at 0.
    mb.Box(Vector3(0), size);
    engine::GameObject* g = s.CreateObject(name);
    g->transform()->SetPosition(center);
    g->AddComponent<engine::MeshRenderer>(mb.Build(),
                                          std::make_shared<engine::Material>(kind, c, name));
}

}  // namespace

TrackShowcase BuildTrackShowcase(engine::Scene& s) {
    RegisterRailPrefabs();
    Rail::InitStaticMaterial();
    ListOfRails::Clear();

    engine::GameObject* cam = s.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 40;
    camera->farClipPlane = 600;
    cam->transform()->SetPosition(Vector3(-35, 62, 36));
    cam->transform()->SetEulerAngles(Vector3(28, 90, 0));  // along +X, looking down

    engine::GameObject* sun = s.CreateObject("Sun");
    sun->AddComponent<engine::Light>();
    sun->transform()->SetEulerAngles(Vector3(50, 60, 0));

    Ground(s, "Ground", Vector3(75, -0.5f, 36), Vector3(200, 1, 120), engine::Material::Kind::Lit,
           Color::Hex(0x8CBF5F));
    // Centred on the cell of the second bridge; its top at 0.05 + 0.1 = 0.15 keeps the water above
    // the ground's surface.
    const Vector3 pond(Drag2::GetXFromCeilNum(8), 0.05f, Drag2::GetZFromCeilNum(3));
    Ground(s, "Pond", pond, Vector3(34, 0.2f, 30), engine::Material::Kind::Lit,
           Color::Hex(0x2FA7A0));

    using Type = ListOfRails::TypeOfRails;
    TrackShowcase t;
    t.branchA = PlaceRail(s, 5, 4, 45, true);
    t.trunk = PlaceRail(s, 4, 3, 315, false);
    t.branchC = PlaceRail(s, 3, 2, 135, true);
    t.curve = PlaceRail(s, 5, 4, 135, true);
    PlaceRail(s, 6, 5, 315, false);
    t.bridge1 = PlaceRail(s, 7, 4, 315, false, Type::bridge);
    t.bridge2 = PlaceRail(s, 8, 3, 315, false, Type::bridge);
    PlaceRail(s, 9, 2, 315, false);
    // Goes through the light's own press handler; the checks cover a piece or light that does not
    // exist.
    if (t.curve && t.curve->endSvetofor) t.curve->endSvetofor->OnMouseDown();  // one red light
    return t;
}

int BuildTrackNetwork(engine::Scene& s, int pieces) {
    struct Kind {
        int rotation;
        bool quarter;
    };
    static constexpr Kind kinds[6] = {{45, false}, {315, false}, {45, true},
                                      {135, true}, {225, true},  {315, true}};
    ListOfRails* reg = ListOfRails::GetInstance();
    int laid = 0;
    for (int pass = 0; pass < 6 && laid < pieces; ++pass) {
        for (int z = 1; z <= 7 && laid < pieces; ++z) {
            for (int x = 1; x <= 13 && laid < pieces; ++x) {
                if ((x + z) % 2 == 0) continue;
                // The kind shifts by one each pass, so six passes offer every used cell all six
                // kinds. Cell (2, 1) gives 7 % 6 = 1, straight 315, in pass 0 and index 2, quarter
                // 45, in pass 1.
                const Kind& k = kinds[(x * 3 + z + pass) % 6];
                if (reg->CheckAppendRail2(x, z, k.rotation, k.quarter) ==
                    ListOfRails::TypeOfRails::disabled)
                    continue;
                if (PlaceRail(s, x, z, k.rotation, k.quarter)) ++laid;
            }
        }
    }
    return laid;
}

}  // namespace game
