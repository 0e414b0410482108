#include "hangar/quest_level_after.h"

#include <map>

#include "hangar/detail_manager.h"
#include "hangar/quest_manager.h"
#include "hangar/quest_train_info.h"

namespace game {

namespace {
std::map<std::string, QuestLevelFactory>& Factories() {
    static std::map<std::string, QuestLevelFactory> factories;
    return factories;
}
}  // namespace

std::unique_ptr<IQuestLevel> MakeQuestLevel(const std::string& name, QuestManager& manager) {
    auto it = Factories().find(name);
    if (it != Factories().end()) return it->second(manager);
    // Scripts still to be written stand in as dialog only; the real "QuestLevelAfter" offers cards.
    return std::make_unique<QuestLevelAfter>(name == "QuestLevelAfter" ? &manager : nullptr);
}

void QuestLevelAfter::Init() {
    DetailManager* shop = manager_ ? manager_->detailManager.get() : nullptr;
    const auto& p = QuestTrainInfo::questProgress;
    if (!shop || !p) return;
    auto group = p->currentProgress.find(QuestManager::s_szObjectName);
    if (group == p->currentProgress.end() || group->second.isFinished) return;
    for (int i = 0; i < 3; ++i)
        shop->ShowNewDetail(false);
}

void RegisterQuestLevel(const std::string& name, QuestLevelFactory factory) {
    if (factory)
        Factories()[name] = std::move(factory);
    else
        Factories().erase(name);
}

}  // namespace game
