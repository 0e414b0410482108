#pragma once
// The story scripts by name ("QuestLevel1" ... "QuestLevel8", "QuestLevelAfter"). A name with no
// script of its own gets QuestLevelAfter: the level's dialog lines, one per tap, nothing else.

#include <functional>
#include <memory>
#include <string>

#include "hangar/i_quest_level.h"

namespace game {

class QuestManager;

class QuestLevelAfter : public IQuestLevel {
  public:
    explicit QuestLevelAfter(QuestManager* manager = nullptr) : manager_(manager) {}
    void OnNextDialog(int32_t) override {}
    // Unless the locomotive is finished, offers its next three details.
    void Init() override;
    void OnLight() override {}
    void OnBuyDetailButton() override {}
    bool IsNextDialogNeedWait() override { return false; }

  private:
    QuestManager* manager_;
};

using QuestLevelFactory = std::function<std::unique_ptr<IQuestLevel>(QuestManager&)>;

// Makes the script of that name for this visit.
std::unique_ptr<IQuestLevel> MakeQuestLevel(const std::string& name, QuestManager& manager);
// Registers a story script under its name (an empty factory puts the default back).
void RegisterQuestLevel(const std::string& name, QuestLevelFactory factory);

}  // namespace game
