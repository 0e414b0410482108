#pragma once
// A level script stand-in for tests: every hook of the controller, answering what the test
// sets and counting how often it is asked.

#include <cstdint>

#include "engine/core/component.h"
#include "level/i_carriage_getter.h"
#include "level/i_level.h"
#include "level/i_train_color_setupper.h"
#include "level/i_train_setupper.h"
#include "level/i_train_type_getter.h"
#include "level/startup.h"

namespace level_testing {

class TestHooks : public engine::Component,
                  public game::ILevel,
                  public game::ICarriageGetter,
                  public game::ITrainSetupper,
                  public game::ITrainColorSetupper,
                  public game::ITrainTypeGetter {
  public:
    game::ColorOfTrain destination = game::ColorOfTrain::unknown;
    int32_t trainType = 0, carriages = 1, carriage = 0;
    int disabled = 0, colorAsked = 0, typeAsked = 0, countAsked = 0, carriageAsked = 0;

    void DisableLevel() override { ++disabled; }
    int32_t getNumCarriage() override {
        ++carriageAsked;
        return carriage;
    }
    int32_t GetCountOfCarriages() override {
        ++countAsked;
        return carriages;
    }
    game::ColorOfTrain GetColorOfDestination(game::ColorOfTrain) override {
        ++colorAsked;
        return destination;
    }
    int32_t getTrainType() override {
        ++typeAsked;
        return trainType;
    }

    // Installs every hook in st, the way a level script does.
    static TestHooks* InstallAll(game::startup* st) {
        auto* h = st->gameObject()->AddComponent<TestHooks>();
        st->level = h;
        st->carriagegetter = h;
        st->SetTrainSetupper(h);
        st->trainColorSetupper = h;
        st->trainTypeGetter = h;
        return h;
    }
};

}  // namespace level_testing
