// The locomotive's step on bare track: acceleration, reversal at dead ends, switches set against
// it and red lights, the reservations it takes and gives back, the speed-up.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/event_system.h"
#include "track/svetofor.h"
#include "track/turn_back_cue.h"
#include "train_fixture.h"
#include "trains/speed_up_button.h"

namespace {

using namespace trains_testing;

class LocomotiveMovement : public TrainTest {};

// Five straight 315 pieces from (3, 7) to (8, 2): 100 units with a dead end at both ends.
TEST_F(LocomotiveMovement, ReversesAtADeadEndWithItsFrontExactlyAtTheEnd) {
    std::vector<Rail*> line = Line315(3, 7, 5);
    LocomotiveScript* loco = Train(line[2], 10, 1, 2);
    CarriageScript* last = loco->listCarriages[1].get();
    ASSERT_TRUE(Until([&] { return loco->direction == -1; }, 20));

    // The check clipped the last step: the front stands on the end of the last piece.
    EXPECT_TRUE(loco->cur_rail == line[4]);
    EXPECT_NEAR(loco->position_on_rail + loco->length_of_end_point, 20.0f, 1e-4);
    EXPECT_EQ(loco->fCurSpeed, 0);
    EXPECT_EQ(loco->direction_onrail, -1);
    EXPECT_EQ(last->direction_onrail, -1);

    // The next step starts from 0, led by the last carriage.
    const float before = last->position_on_rail;
    app.Frames(1);
    const float v = dt() * loco->fForce / 4;
    EXPECT_NEAR(loco->fCurSpeed, v, 1e-5);
    EXPECT_NEAR(before - last->position_on_rail, v * dt(), 1e-5);

    // At the other end it is the last carriage's far end that stops on the end.
    ASSERT_TRUE(Until([&] { return loco->direction == 1; }, 30));
    EXPECT_TRUE(last->cur_rail == line[0]);
    EXPECT_NEAR(last->position_on_rail - last->length_of_end_point, 0.0f, 1e-4);
    EXPECT_EQ(loco->fCurSpeed, 0);
}

// While a train shuttles along the line, a joint is reserved exactly while the train spans it
// (its vehicles with their end distances), and every lock and count goes when it is removed.
TEST_F(LocomotiveMovement, HoldsTheJointsItSpansAndGivesThemBack) {
    std::vector<Rail*> line = Line315(3, 7, 5);
    LocomotiveScript* loco = Train(line[1], 10, 1, 3);
    auto along = [&](const engine::Ref<game::IRailForMovement>& r, float p) {
        for (int i = 0; i < 5; ++i)
            if (r == line[static_cast<size_t>(i)]) return 20.0f * static_cast<float>(i) + p;
        ADD_FAILURE() << "off the line";
        return 0.0f;
    };
    // The joint the train was put across was never reached by its leading end: check from its
    // first reversal on.
    ASSERT_TRUE(Until([&] { return loco->direction == -1; }, 20));
    int checked = 0;
    for (int frame = 0; frame < 60 * 25; ++frame) {
        app.Frames(1);
        float lo = along(loco->cur_rail, loco->position_on_rail) - loco->length_of_end_point;
        float hi = lo + 2 * loco->length_of_end_point;
        for (const auto& c : loco->listCarriages) {
            const float s = along(c->cur_rail, c->position_on_rail);
            lo = std::min(lo, s - c->length_of_end_point);
            hi = std::max(hi, s + c->length_of_end_point);
        }
        for (int j = 0; j < 4; ++j) {
            const float at = 20.0f * static_cast<float>(j + 1);
            const bool locked = line[static_cast<size_t>(j)]->mLockEnd;
            EXPECT_EQ(locked, line[static_cast<size_t>(j) + 1]->mLockBeg);
            // A frame's travel of slack either side.
            if (at > lo + 0.5f && at < hi - 0.5f) {
                EXPECT_TRUE(locked) << "joint " << j << " frame " << frame;
                ++checked;
            }
            if (at < lo - 0.5f || at > hi + 0.5f) {
                EXPECT_FALSE(locked) << "joint " << j << " frame " << frame;
            }
        }
        for (Rail* r : line) {
            EXPECT_GE(r->m_iCountBlockedTrains, 0);
            EXPECT_LE(r->m_iCountBlockedTrains, 1);
        }
    }
    EXPECT_GT(checked, 100);
    EXPECT_EQ(Registered(), 1);
    loco->DestroyAllTrain();
    app.Frames(1);
    for (Rail* r : line) {
        EXPECT_FALSE(r->mLockBeg || r->mLockEnd);
        EXPECT_EQ(r->m_iCountBlockedTrains, 0);
    }
    EXPECT_EQ(Registered(), 0);
    EXPECT_TRUE(app.scene().FindObjectsOfType<CarriageScript>().empty());
}

// Junction at (4, 3): trunk straight 315 at (4, 3), branches quarter 45 at (5, 4) (active) and
// quarter 135 at (3, 2), whose end meets the trunk. Quarters 45 and 135 at (9, 4) meet end to
// beg at (8, 5) under a traffic light.
TEST_F(LocomotiveMovement, StopsSevenShortOfASwitchAgainstItAndAtARedLight) {
    Lay(5, 4, 45, true);
    Rail* trunk = Lay(4, 3, 315, false);
    Rail* branch = Lay(3, 2, 135, true);
    ASSERT_TRUE(trunk->IsSwitchLocked(branch));
    Rail* e = Lay(9, 4, 45, true);
    Lay(9, 4, 135, true);
    ASSERT_TRUE(e->endSvetofor);
    e->endSvetofor->OnMouseDown();
    ASSERT_FALSE(e->endSvetofor->isGreen);

    LocomotiveScript* toSwitch = Train(branch, 12, 1, 1);
    LocomotiveScript* toLight = Train(e, 12, 1, 1, ColorOfTrain::Yellow);
    // Where each one stood when it turned.
    struct Turn {
        LocomotiveScript* loco;
        Rail* rail = nullptr;
        float front = 0;
    };
    Turn turns[2] = {{toSwitch}, {toLight}};
    ASSERT_TRUE(Until(
        [&] {
            for (Turn& t : turns)
                if (!t.rail && t.loco->direction == -1) {
                    t.rail = t.loco->GetCurRail();
                    t.front = t.loco->position_on_rail + t.loco->length_of_end_point;
                }
            return turns[0].rail && turns[1].rail;
        },
        10));
    EXPECT_EQ(turns[0].rail, branch);
    EXPECT_NEAR(turns[0].front, branch->GetMaxLength() - 7, 1e-3);
    EXPECT_EQ(turns[1].rail, e);
    EXPECT_NEAR(turns[1].front, e->GetMaxLength(), 1e-3);
    EXPECT_EQ(Sites(), 0);
}

// The same junction and light: what turned each train back pulses for about a second (the
// junction's arrow on its active branch, the light's red lamp); a dead end shows nothing.
TEST_F(LocomotiveMovement, TheSwitchOrLightThatTurnedATrainBackPulses) {
    Rail* active = Lay(5, 4, 45, true);
    Lay(4, 3, 315, false);
    Rail* branch = Lay(3, 2, 135, true);
    Rail* e = Lay(9, 4, 45, true);
    Lay(9, 4, 135, true);
    e->endSvetofor->OnMouseDown();
    Rail* deadEnd = Lay(2, 7, 315, false);

    LocomotiveScript* toSwitch = Train(branch, 12, 1, 1);
    LocomotiveScript* toLight = Train(e, 12, 1, 1, ColorOfTrain::Yellow);
    LocomotiveScript* toEnd = Train(deadEnd, 2, 1, 0, ColorOfTrain::Green);
    auto cues = [&] { return app.scene().FindObjectsOfType<game::TurnBackCue>(); };
    ASSERT_TRUE(Until([&] { return toSwitch->direction == -1; }, 10));
    ASSERT_EQ(cues().size(), 1u);
    game::TurnBackCue* arrow = cues()[0];
    EXPECT_TRUE(arrow->IsPulsing());
    EXPECT_EQ(arrow->transform()->parent(), active->transform());
    EXPECT_TRUE(arrow->gameObject() == active->rendererBegSwitch->gameObject() ||
                arrow->gameObject() == active->rendererEndSwitch->gameObject());
    EXPECT_TRUE(arrow->GetComponent<engine::MeshRenderer>()->enabled()) << "a shown arrow";

    ASSERT_TRUE(Until([&] { return toLight->direction == -1 && toEnd->direction == -1; }, 10));
    ASSERT_EQ(cues().size(), 2u);
    game::TurnBackCue* lamp = cues()[1];
    EXPECT_EQ(lamp->gameObject()->name, "red");
    EXPECT_EQ(lamp->transform()->parent()->parent(), e->endSvetofor->transform());

    // Within a second it is over and the lamp has its own size again.
    app.Seconds(game::TurnBackCue::kSeconds + 0.1);
    EXPECT_FALSE(arrow->IsPulsing());
    EXPECT_FALSE(lamp->IsPulsing());
    EXPECT_EQ(lamp->transform()->localScale(), engine::Vector3(1));
    EXPECT_EQ(Sites(), 0);
}

// The express ignores the red light at (8, 5) and, at the dead end beyond, crashes where it
// stands instead of turning back.
TEST_F(LocomotiveMovement, ExpressPassesARedLightAndCrashesAtADeadEnd) {
    Rail* e = Lay(9, 4, 45, true);
    Rail* f = Lay(9, 4, 135, true);
    e->endSvetofor->OnMouseDown();
    const int before = money().GetMoney();
    LocomotiveScript* express = Train(e, 17, 1, 2, ColorOfTrain::multicolor);
    ASSERT_TRUE(Until([&] { return express->bCrash; }, 10));
    EXPECT_EQ(express->direction, 1);
    EXPECT_TRUE(express->cur_rail == f);
    EXPECT_NEAR(Front(express), f->GetMaxLength(), 1e-3);
    ASSERT_EQ(Sites(), 1);
    engine::GameObject* site = engine::FindWithTag("Crash");
    EXPECT_TRUE(site->GetComponent<CrashInfo>()->blocked_rails.Contains(f));
    EXPECT_EQ(f->m_iCountBlockedTrains, 1);
    // The site stands on the ground under the express's front.
    const engine::Vector3 front =
        express->transform()->TransformPoint(engine::Vector3(express->length_of_end_point, 0, 0));
    EXPECT_NEAR(site->transform()->position().x, front.x, 0.5f);
    EXPECT_EQ(site->transform()->position().y, 0);
    EXPECT_EQ(events->crashed, 1);
    EXPECT_EQ(money().GetMoney(), before - 3);
    EXPECT_EQ(Registered(), 0);
    // The whole train comes down on the site and is gone.
    ASSERT_TRUE(Until(
        [&] {
            return app.scene().FindObjectsOfType<CarriageScript>().empty() &&
                   app.scene().FindObjectsOfType<LocomotiveScript>().empty();
        },
        10));
    EXPECT_EQ(Sites(), 1);
}

// From standstill a train of two carriages reaches its top speed after fMaxSpeed * 4 / fForce.
TEST_F(LocomotiveMovement, AccelerationTimeOfEveryModel) {
    std::vector<Rail*> line = Line315(1, 9, 9);
    for (int type = 0; type < 6; ++type) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        LocomotiveScript* loco = Train(line[4], 10, 1, 2, ColorOfTrain::Red, type);
        loco->fCurSpeed = 0;
        const double expected = loco->fMaxSpeed * 4.0 / loco->fForce;
        EXPECT_GT(loco->fMaxSpeed, 8);
        EXPECT_LT(expected, 2.0);  // a reversal never stalls a train for long
        int frames = 0;
        while (loco->fCurSpeed < loco->fMaxSpeed && frames < 600) {
            app.Frames(1);
            ++frames;
        }
        // Whole frames of 1/60 s, summed in floats.
        EXPECT_NEAR(frames, expected * 60, 1.0);
        loco->DestroyAllTrain();
        app.Frames(1);
    }
}

TEST_F(LocomotiveMovement, SpeedUpLastsUntilTheNextReversal) {
    std::vector<Rail*> line = Line315(3, 7, 5);
    LocomotiveScript* loco = Train(line[1], 10, 1, 1);
    const float maxSpeed = loco->fMaxSpeed, force = loco->fForce;
    loco->ShowSpeedUpButton();
    loco->ShowSpeedUpButton();
    ASSERT_TRUE(loco->sb);
    EXPECT_EQ(engine::FindGameObjectsWithTag("BonusSpeedUp").size(), 1u);
    app.Frames(2);
    EXPECT_NEAR(glm::distance(loco->sb->transform()->position(), loco->transform()->position()), 0,
                1e-4);

    // The player taps the sign over the locomotive.
    engine::ui::EventSystem::InstallInputHook();
    const engine::Vector3 sign = loco->sb->transform()->Find("Sign")->position();
    const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(sign);
    app.backend->Tap(engine::Vector2(screen.x, screen.y));
    app.Frames(3);
    EXPECT_EQ(loco->fMaxSpeed, 60);
    EXPECT_EQ(loco->fForce, 370);
    EXPECT_FALSE(loco->sb->gameObject()->activeSelf());
    // The mode switched off and on again gives a new sign; its tap must not lose the template.
    loco->RemoveSpeedUpButton();
    app.Frames(1);
    loco->ShowSpeedUpButton();
    EXPECT_FALSE(loco->sb->gameObject()->activeSelf());
    loco->ClickSpeedUp();

    ASSERT_TRUE(Until([&] { return loco->direction == -1; }, 10));
    EXPECT_EQ(loco->fMaxSpeed, maxSpeed);
    EXPECT_EQ(loco->fForce, force);
    EXPECT_EQ(loco->fPrevMaxSpeed, 0);
    EXPECT_EQ(loco->fPrevForce, 0);
    EXPECT_TRUE(loco->sb->gameObject()->activeSelf());

    // A sign whose locomotive is gone only removes itself.
    loco->DestroyAllTrain();
    app.Frames(1);
    EXPECT_EQ(engine::FindGameObjectsWithTag("BonusSpeedUp").size(), 0u);
    loco = Train(line[1], 10, 1, 0);
    loco->ShowSpeedUpButton();
    loco->sb->parent_loco = nullptr;
    loco->sb->OnMouseUpAsButton();
    app.Frames(1);
    EXPECT_FALSE(loco->sb);
    EXPECT_EQ(loco->fMaxSpeed, maxSpeed);
}

// Painting: the colour on every vehicle, places numbered, the plate's symbol; the express's
// siren and its colour cycle.
TEST_F(LocomotiveMovement, ColoursSymbolsAndTheExpressCycle) {
    std::vector<Rail*> line = Line315(3, 7, 5);
    LocomotiveScript* blue = Train(line[1], 10, 1, 2, ColorOfTrain::Blue);
    const auto& mats = st->StationsColor2;
    EXPECT_EQ(blue->colorPartOfLoco->sharedMaterial(), mats[3]);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(blue->listCarriages[i]->colorPartOfCarriage->sharedMaterial(), mats[3]);
        EXPECT_EQ(blue->listCarriages[i]->num, static_cast<int>(i) + 1);
    }
    EXPECT_TRUE(blue->lastCarriage == blue->listCarriages[1]);
    ASSERT_TRUE(blue->smoke);
    engine::Transform* plate = blue->transform()->Find("SymbolPlate");
    ASSERT_NE(plate, nullptr);
    int shown = 0;
    for (engine::Transform* c : plate->children())
        if (c->gameObject()->activeSelf()) {
            ++shown;
            EXPECT_EQ(c->gameObject()->name, "Symbol4");
        }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(blue->transform()->Find("SirenaPlace/SirenaPrefab"), nullptr);

    std::vector<Rail*> other = Line315(7, 7, 5);  // 40 away
    LocomotiveScript* express = Train(other[3], 5, -1, 2, ColorOfTrain::multicolor);
    EXPECT_NE(express->transform()->Find("SirenaPlace/SirenaPrefab"), nullptr);
    auto paintOf = [&](int vehicle) {
        auto m = vehicle == 0 ? express->colorPartOfLoco->sharedMaterial()
                              : express->listCarriages[static_cast<size_t>(vehicle - 1)]
                                    ->colorPartOfCarriage->sharedMaterial();
        for (size_t i = 0; i < 6; ++i)
            if (mats[i] == m) return static_cast<int>(i);
        return -1;
    };
    EXPECT_EQ(paintOf(0), 1);
    EXPECT_EQ(paintOf(1), 2);
    EXPECT_EQ(paintOf(2), 3);
    RunGame(1.01);
    EXPECT_EQ(paintOf(0), 4);
    EXPECT_EQ(paintOf(1), 5);
    EXPECT_EQ(paintOf(2), 0);
    // The plate turns to the level camera however the train stands.
    engine::Transform* ep = express->transform()->Find("SymbolPlate");
    const engine::Vector3 toCamera = ep->rotation() * engine::Vector3(0, 0, -1);
    const engine::Vector3 cameraBack = engine::Euler(20.5f, 90, 0) * engine::Vector3(0, 0, -1);
    EXPECT_NEAR(glm::dot(toCamera, cameraBack), 1, 1e-4);
}

}  // namespace
