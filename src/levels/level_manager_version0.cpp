#include "levels/level_manager_version0.h"

#include <functional>
#include <map>

#include "engine/core/game_object.h"
#include "level/startup.h"
#include "levels/level3.h"
#include "levels/level_unlimit.h"
#include "progress/game_money.h"

namespace game {

namespace {

constexpr int32_t kLastScriptedLevel = 30;

using Attach = std::function<LevelScript*(engine::GameObject*)>;

template <class T>
Attach AttachOf() {
    return [](engine::GameObject* g) -> LevelScript* { return g->AddComponent<T>(); };
}

// The scripts written so far.
const std::map<std::string, Attach>& Scripts() {
    static const std::map<std::string, Attach> scripts = {
        {"Level3", AttachOf<Level3>()},
        {"LevelUnlimit", AttachOf<LevelUnlimit>()},
    };
    return scripts;
}

}  // namespace

std::string LevelManagerVersion0::ScriptNameFor(int32_t level) {
    if (level == 1) return "LevelTutorial_fast";
    if (level >= 2 && level < kLastScriptedLevel) return "Level" + std::to_string(level);
    if (level == kLastScriptedLevel) return "Level30Hard";
    return "LevelUnlimit";
}

bool LevelManagerVersion0::HasScript(const std::string& name) {
    return Scripts().count(name) > 0;
}

void LevelManagerVersion0::Start() {
    startup* st = GetComponent<startup>();
    if (st && !st->level)
        st->level = Init(st->HangarButton.get(), st->mainCameraScript.get(), st->bHasSave);
}

ILevel* LevelManagerVersion0::Init(engine::GameObject* HangarButton,
                                   ILevelSceneController* /*mainCameraScript*/, bool /*bHasSave*/) {
    SetEnabled(false);
    const int32_t level = GameMoney::GetInstance().level;
    if (level >= 1 && level <= 4 && HangarButton) HangarButton->SetActive(false);
    // Level 2's fresh start also stocks the bonuses (the level controller's AddBonus), which
    // come with the bonus buttons.
    std::string name = ScriptNameFor(level);
    if (!HasScript(name)) name = "LevelUnlimit";
    return Scripts().at(name)(gameObject());
}

}  // namespace game
