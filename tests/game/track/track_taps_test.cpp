// Taps on switch arrows and traffic lights, through the engine's world pointer events: a press
// and release at the object's screen point under the showcase's camera.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/event_system.h"
#include "scenes/track_showcase.h"
#include "support/test_app.h"
#include "track/list_of_rails.h"
#include "track/rail.h"
#include "track/svetofor.h"

namespace {

using game::Rail;

engine::Vector2 ScreenPoint(const engine::Vector3& world) {
    const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
}

bool Selects(const Rail* trunk, const Rail* branch) {
    return trunk->beg.get() == static_cast<const game::IRailForMovement*>(branch);
}

TEST(TrackTaps, ArrowsAndLightsAnswerTapsOnTheField) {
    game::TrackShowcase t;
    testing_support::TestApp app([&t](engine::Scene& s) { t = game::BuildTrackShowcase(s); });
    engine::ui::EventSystem::InstallInputHook();
    app.Frames(2);
    ASSERT_TRUE(t.trunk && t.branchA && t.branchC && t.curve);
    ASSERT_TRUE(Selects(t.trunk, t.branchA));
    auto tap = [&](const engine::Vector3& world) {
        app.backend->Tap(ScreenPoint(world));
        app.Frames(3);
    };
    auto arrowOf = [](Rail* r, const char* name) { return r->transform()->Find(name)->position(); };

    tap(arrowOf(t.branchA, "loftBeg"));  // the shown arrow
    EXPECT_TRUE(Selects(t.trunk, t.branchC));
    EXPECT_FALSE(t.branchA->rendererBegSwitch->enabled());
    EXPECT_TRUE(t.branchC->rendererEndSwitch->enabled());
    tap(arrowOf(t.branchA, "loftBeg"));  // now hidden, still tappable
    EXPECT_TRUE(Selects(t.trunk, t.branchA));
    tap(arrowOf(t.branchC, "loftEnd"));
    EXPECT_TRUE(Selects(t.trunk, t.branchC));

    // The lights: the one at the curve's beg starts green, the one at its end red.
    game::Svetofor* green = t.curve->begSvetofor.get();
    game::Svetofor* red = t.curve->endSvetofor.get();
    ASSERT_TRUE(green && red);
    ASSERT_TRUE(green->isGreen && !red->isGreen);
    const engine::Vector3 head(0, 4.5f, 0);
    tap(green->transform()->position() + head);
    EXPECT_FALSE(green->isGreen);
    tap(red->transform()->position() + head);
    EXPECT_TRUE(red->isGreen);
    EXPECT_TRUE(red->transform()->Find("traffLite/green")->gameObject()->activeSelf());

    // Open ground: nothing changes.
    tap(engine::Vector3(t.bridge2->posx + 60, 0, t.bridge2->posz - 30));
    EXPECT_TRUE(Selects(t.trunk, t.branchC));
    EXPECT_FALSE(green->isGreen);
    EXPECT_TRUE(red->isGreen);
    game::ListOfRails::Clear();
}

}  // namespace
