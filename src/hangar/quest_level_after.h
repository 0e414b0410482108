#pragma once
// The story scripts by name ("QuestLevel1" ... "QuestLevel8", "QuestLevelAfter"). A name with no
// script of its own gets QuestLevelAfter.

#include <functional>
#include <memory>
#include <string>

#include "hangar/quest_story.h"

namespace game {

class QuestManager;

// Level 8 on (and 7 with a level save): no arrival dialog; the next cards are offered at once
// unless the locomotive is finished; after a repair Henry comes back as at level 7.
class QuestLevelAfter : public QuestLevel8 {
  public:
    using QuestLevel8::QuestLevel8;
    void Init() override;
};

using QuestLevelFactory = std::function<std::unique_ptr<IQuestLevel>(QuestManager&)>;

// Makes the script of that name for this visit.
std::unique_ptr<IQuestLevel> MakeQuestLevel(const std::string& name, QuestManager& manager);
// Registers a story script under its name (an empty factory puts the default back).
void RegisterQuestLevel(const std::string& name, QuestLevelFactory factory);

}  // namespace game
