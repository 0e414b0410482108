#pragma once
// The hangar's shared state at its start, for tests: no progress or catalogue loaded, the
// hangar's statics as at the start of a run, a fresh progress record. A member of
// the fixture declared before the application, so it runs before the scene is built (and again
// after the test).

#include <cstdlib>
#include <string>

#include "hangar/pause_manager.h"
#include "hangar/quest_manager.h"
#include "hangar/quest_train_info.h"
#include "platform/localization/localization.h"
#include "prefabs/hangar_prefabs.h"
#include "progress/game_money.h"
#include "progress/google_play_manager.h"

namespace hangar_testing {

// A catalogue of tests/data/quest/, or the game's own for "".
inline std::string TestCatalogue(const std::string& name) {
    const char* dir = std::getenv("RW_TEST_DATA");
    return std::string(dir ? dir : "tests/data") + "/quest/" + name;
}

struct HangarStatics {
    HangarStatics() {
        game::RegisterHangarPrefabs();
        Reset();
    }
    ~HangarStatics() { Reset(); }
    static void Reset() {
        game::QuestTrainInfo::questProgress.reset();
        game::QuestTrainInfo::questTrainsInfo.reset();
        game::QuestTrainInfo::s_catalogue = "questSettings/settings";
        game::QuestManager::s_bStartScreeenShown = false;
        game::QuestManager::s_bRunOpenedInLevel = false;
        game::QuestManager::s_szObjectName.clear();
        game::QuestManager::s_bShowTextDialog = true;
        game::GooglePlayManager::ResetForTests();
        game::GameMoney::Clear();
        // A test that changes the language leaves the next one the system's again.
        game::Localization::Clear();
    }
};

}  // namespace hangar_testing
