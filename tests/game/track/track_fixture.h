#pragma once
// A level scene with the rail templates and a fresh registry; Place() lays a piece the way the
// level controller does (game::PlaceRail).

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "prefabs/rail_prefabs.h"
#include "support/test_app.h"
#include "track/list_of_rails.h"
#include "track/rail.h"
#include "track/switch_arrow.h"

namespace track_testing {

using game::ListOfRails;
using game::Rail;
using Type = game::ListOfRails::TypeOfRails;

class TrackTest : public ::testing::Test {
  protected:
    TrackTest() {
        game::RegisterRailPrefabs();
        Rail::materialLockedSwitch.reset();
        Rail::materialUnlockedSwitch.reset();
        Rail::InitStaticMaterial();
        ListOfRails::Clear();
    }
    ~TrackTest() override { ListOfRails::Clear(); }

    ListOfRails* reg() { return ListOfRails::GetInstance(); }

    Rail* Place(int x, int z, int rotation, bool quarter, Type type = Type::rail) {
        Rail* r = game::PlaceRail(app.scene(), x, z, rotation, quarter, type);
        EXPECT_NE(r, nullptr) << "cell taken: " << x << "," << z << " " << rotation;
        return r;
    }

    // What the removal tool does to take a piece out: unlink it from both sides, unregister it,
    // settle the lights at its ends, then let it go.
    void Remove(Rail* d) {
        auto unlinkSide = [d](game::IRailForMovement* first, game::IRailForMovement* second) {
            Rail* n = Rail::AsRail(first);
            if (!n) return;
            const bool only = (n->beg1 == d && !n->beg2) || (n->end1 == d && !n->end2);
            for (game::IRailForMovement* x : {second, first}) {
                if (Rail* xr = Rail::AsRail(x)) {
                    if (only)
                        xr->SetSwitcherOffAndPutBreak(d);
                    else
                        xr->ClearRail1to2(d);
                }
            }
        };
        unlinkSide(d->beg1.get(), d->beg2.get());
        unlinkSide(d->end1.get(), d->end2.get());
        reg()->RemoveRail(d);
        reg()->AppendOrRemoveSvetofor(d);
        app.scene().Destroy(d->gameObject());
    }

    static bool Shown(const engine::Ref<engine::MeshRenderer>& r) { return r && r->enabled(); }
    static bool Tappable(const engine::Ref<engine::Collider>& c) { return c && c->enabled(); }
    static game::ISwitch* Arrow(Rail* r, bool beg) {
        auto* t = r->transform()->Find(beg ? "loftBeg" : "loftEnd");
        return t ? t->gameObject()->GetComponent<game::ISwitch>() : nullptr;
    }
    static bool Is(const engine::Ref<game::IRailForMovement>& link, const Rail* r) {
        return link.get() == static_cast<const game::IRailForMovement*>(r);
    }

    testing_support::TestApp app;
};

}  // namespace track_testing
