#pragma once
// A level scene (support/level_fixture.h) plus: laying track with the controller, putting a
// train of real templates anywhere on it, and a receiver that records the train events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "support/level_fixture.h"
#include "trains/carriage_script.h"
#include "trains/crash_info.h"
#include "trains/i_train_notification.h"
#include "trains/list_of_trains.h"
#include "trains/locomotive_script.h"

namespace trains_testing {

using namespace level_testing;
using game::CarriageScript;
using game::CrashInfo;
using game::ListOfTrains;
using game::LocomotiveScript;

class TrainEvents : public engine::Component, public game::ITrainNotification {
  public:
    struct Arrival {
        ColorOfTrain clr;
        bool hasList;
        std::vector<int32_t> carriages;
        ColorOfTrain station;
    };
    int out = 0, crashed = 0, fixed = 0;
    std::vector<Arrival> arrived;
    void OnTrainOut() override { ++out; }
    void OnTrainCrashed() override { ++crashed; }
    void OnTrainArchieved(ColorOfTrain clr, const std::vector<int32_t>* list,
                          ColorOfTrain station) override {
        arrived.push_back({clr, list != nullptr, list ? *list : std::vector<int32_t>{}, station});
    }
    void OnCrashFixed() override { ++fixed; }
};

class TrainTest : public LevelTest {
  protected:
    TrainTest() {
        events = st->gameObject()->AddComponent<TrainEvents>();
        ListOfTrains::GetInstance()->SetTrainNotification(events);
    }

    Rail* Lay(int x, int z, int rotation, bool quarter) {
        Rail* r = st->AppendRail(x, z, rotation, quarter, ListOfRails::TypeOfRails::rail);
        EXPECT_NE(r, nullptr) << "cell taken: " << x << "," << z << " " << rotation;
        return r;
    }
    // Straight 315 pieces from (x, z) down the line x + z = const, each one's end the next
    // one's beg; n pieces.
    std::vector<Rail*> Line315(int x, int z, int n) {
        std::vector<Rail*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(Lay(x + i, z - i, 315, false));
        return out;
    }

    // A train of the templates with its locomotive at pos on r travelling dir, its carriages
    // (models first, first + 1, ...) behind it along the track 7.95 apart, painted color (not
    // painted for repair), registered, moving at top speed.
    LocomotiveScript* Train(Rail* r, float pos, int8_t dir, int carriages,
                            ColorOfTrain color = ColorOfTrain::Red, int type = 2,
                            int firstModel = 0) {
        engine::Scene& s = app.scene();
        const engine::Prefab& prefab = color == ColorOfTrain::repair
                                           ? st->prefabRepair
                                           : st->prefabLocomotives[static_cast<size_t>(type)];
        engine::GameObject* g = s.Instantiate(prefab, engine::Vector3(0), {1, 0, 0, 0});
        auto* loco = g->GetComponent<LocomotiveScript>();
        loco->st = st;
        loco->cur_rail = r;
        loco->position_on_rail = pos;
        loco->direction_onrail = dir;
        loco->fCurSpeed = loco->fMaxSpeed;
        r->GetMovement(pos, g->transform(), dir, 0, loco->fMaxSpeed);
        for (int i = 1; i <= carriages; ++i) {
            const int model = (firstModel + i - 1) % 14;
            engine::GameObject* cg = s.Instantiate(st->prefabCarriage[static_cast<size_t>(model)],
                                                   engine::Vector3(0), {1, 0, 0, 0});
            auto* car = cg->GetComponent<CarriageScript>();
            car->SetEnabled(false);
            car->st = st;
            car->locomotive = loco;
            // Walk back along the track: travel the other way, then turn round.
            engine::Ref<game::IRailForMovement> at = r;
            float p = pos;
            int8_t d = static_cast<int8_t>(-dir);
            p += static_cast<float>(d) * 7.95f * static_cast<float>(i);
            while (at->MoveToNewRailIfNeed(p, d, at)) {
            }
            car->cur_rail = at;
            car->position_on_rail = p;
            car->direction_onrail = static_cast<int8_t>(-d);
            at->GetMovement(p, cg->transform(), car->direction_onrail, 0, loco->fMaxSpeed);
            loco->listCarriages.push_back(car);
        }
        if (!loco->listCarriages.empty()) loco->listCarriages.back()->isLast = true;
        if (color != ColorOfTrain::repair) {
            const size_t m = color == ColorOfTrain::multicolor ? 0 : static_cast<size_t>(color) - 1;
            loco->SetColorOfAllTrain(color, st->StationsColor2[m]);
        }
        ListOfTrains::GetInstance()->AddTrain(loco);
        return loco;
    }

    // Frames until pred holds (fails the test after maxSeconds of game time).
    bool Until(const std::function<bool()>& pred, double maxSeconds) {
        return app.RunUntil(pred, maxSeconds);
    }

    static int Sites() { return static_cast<int>(engine::FindGameObjectsWithTag("Crash").size()); }
    static int Registered() {
        return static_cast<int>(ListOfTrains::GetInstance()->listOfTrains.size());
    }
    static float Front(const LocomotiveScript* l) {
        return l->position_on_rail +
               static_cast<float>(l->direction_onrail) * l->length_of_end_point;
    }
    static float dt() { return 1.0f / 60.0f; }

    TrainEvents* events = nullptr;
};

}  // namespace trains_testing
