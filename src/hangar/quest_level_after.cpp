/*
 * Turns a script name into the story object for one hangar visit, looking first among the
 * registered factories and falling back to QuestLevelAfter.
 */
#include "hangar/quest_level_after.h"

#include <map>

#include "hangar/detail_manager.h"
#include "hangar/quest_manager.h"
#include "hangar/quest_train_info.h"

namespace game {

namespace {
// Built at first use, so a script can register during static initialization.
std::map<std::string, QuestLevelFactory>& Factories() {
    static std::map<std::string, QuestLevelFactory> factories;
    return factories;
}
}  // namespace

std::unique_ptr<IQuestLevel> MakeQuestLevel(const std::string& name, QuestManager& manager) {
    auto it = Factories().find(name);
    if (it != Factories().end()) return it->second(manager);
    return std::make_unique<QuestLevelAfter>(manager);
}

// A later registration under the same name replaces the earlier one.
void RegisterQuestLevel(const std::string& name, QuestLevelFactory factory) {
    if (factory)
        Factories()[name] = std::move(factory);
    else
        Factories().erase(name);
}

}  // namespace game
