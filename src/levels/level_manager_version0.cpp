/*
 * Turns the current level number into a script component on this object. ScriptNameFor maps the
 * number to a name, Scripts maps the name to a function that adds the component, and Init runs
 * that function and returns the new script. Start calls Init only when the runtime holds no level
 * yet, so a level attached earlier stays the only one.
 */
#include "levels/level_manager_version0.h"

#include <functional>
#include <map>

#include "engine/core/game_object.h"
#include "level/startup.h"
#include "levels/level10.h"
#include "levels/level11.h"
#include "levels/level12.h"
#include "levels/level13.h"
#include "levels/level14.h"
#include "levels/level15.h"
#include "levels/level16.h"
#include "levels/level17.h"
#include "levels/level18.h"
#include "levels/level19.h"
#include "levels/level2.h"
#include "levels/level20.h"
#include "levels/level21.h"
#include "levels/level22.h"
#include "levels/level23.h"
#include "levels/level24.h"
#include "levels/level25.h"
#include "levels/level26.h"
#include "levels/level27.h"
#include "levels/level28.h"
#include "levels/level29.h"
#include "levels/level3.h"
#include "levels/level30_hard.h"
#include "levels/level4.h"
#include "levels/level5.h"
#include "levels/level6.h"
#include "levels/level7.h"
#include "levels/level8.h"
#include "levels/level9.h"
#include "levels/level_unlimit.h"
#include "progress/game_money.h"
#include "tutorials/level_tutorial_fast.h"

namespace game {

namespace {

// Level 30 has a name outside the plain "Level" plus number pattern, so that pattern covers 2 to
// 29 only.
constexpr int32_t kLastScriptedLevel = 30;

using Attach = std::function<LevelScript*(engine::GameObject*)>;

// Gives the differently typed AddComponent<T> calls one signature, so they can share a map. T must
// derive from LevelScript for the returned pointer to convert.
template <class T>
Attach AttachOf() {
    return [](engine::GameObject* g) -> LevelScript* { return g->AddComponent<T>(); };
}

// The map is built on the first call and then reused. Its keys must match the names ScriptNameFor
// produces: a script missing here still compiles, but its level is played by LevelUnlimit.
const std::map<std::string, Attach>& Scripts() {
    static const std::map<std::string, Attach> scripts = {
        {"Level2", AttachOf<Level2>()},
        {"Level3", AttachOf<Level3>()},
        {"Level4", AttachOf<Level4>()},
        {"Level5", AttachOf<Level5>()},
        {"Level6", AttachOf<Level6>()},
        {"Level7", AttachOf<Level7>()},
        {"Level8", AttachOf<Level8>()},
        {"Level9", AttachOf<Level9>()},
        {"Level10", AttachOf<Level10>()},
        {"Level11", AttachOf<Level11>()},
        {"Level12", AttachOf<Level12>()},
        {"Level13", AttachOf<Level13>()},
        {"Level14", AttachOf<Level14>()},
        {"Level15", AttachOf<Level15>()},
        {"Level16", AttachOf<Level16>()},
        {"Level17", AttachOf<Level17>()},
        {"Level18", AttachOf<Level18>()},
        {"Level19", AttachOf<Level19>()},
        {"Level20", AttachOf<Level20>()},
        {"Level21", AttachOf<Level21>()},
        {"Level22", AttachOf<Level22>()},
        {"Level23", AttachOf<Level23>()},
        {"Level24", AttachOf<Level24>()},
        {"Level25", AttachOf<Level25>()},
        {"Level26", AttachOf<Level26>()},
        {"Level27", AttachOf<Level27>()},
        {"Level28", AttachOf<Level28>()},
        {"Level29", AttachOf<Level29>()},
        {"Level30Hard", AttachOf<Level30Hard>()},
        {"LevelUnlimit", AttachOf<LevelUnlimit>()},
        {"LevelTutorial_fast", AttachOf<LevelTutorial_fast>()},
    };
    return scripts;
}

}  // namespace

// For example, 7 gives "Level7", 30 gives "Level30Hard", and 0, -1 and 31 all reach the last line.
// The result is only a name; Init checks that the table has it.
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
    // The level check prevents a second script from being attached when Init has already run and
    // its result was stored.
    if (st && !st->level)
        st->level = Init(st->HangarButton.get(), st->mainCameraScript.get(), st->bHasSave);
}

ILevel* LevelManagerVersion0::Init(engine::GameObject* HangarButton,
                                   ILevelSceneController* mainCameraScript, bool bHasSave) {
    SetEnabled(false);
    const int32_t level = GameMoney::GetInstance().level;
    if (level >= 1 && level <= 4 && HangarButton) HangarButton->SetActive(false);
    // The bonus belongs to a fresh start of level 2; a level restored from a save does not receive
    // it again.
    if (level == 2 && !bHasSave && mainCameraScript) mainCameraScript->AddBonus();
    std::string name = ScriptNameFor(level);
    // Needed before the lookup below, because at() throws on an unknown key. "LevelUnlimit" itself
    // must therefore stay in the table.
    if (!HasScript(name)) name = "LevelUnlimit";
    // The script goes on the selector's own object, where LevelScript::Start looks for its startup
    // component.
    return Scripts().at(name)(gameObject());
}

}  // namespace game
