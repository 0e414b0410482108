#pragma once
// What the hangar asks of the detail panel and the medal book, whose screens are built on their
// own. Until they are, the hangar has none and does without.

#include "engine/core/component.h"
#include "hangar/quest_progress.h"
#include "hangar/quest_train_info.h"

namespace game {

class DetailManager : public engine::Component {
  public:
    // Fills the panel with the cards of curTrain's next details.
    virtual void InitDetails(const QuestTrainInfo::Train& curTrain,
                             const QuestProgress& progress) = 0;
    // Adds the next detail's card; false when there is none to add.
    virtual bool ShowNewDetail(bool animate) = 0;
    // Flies the repaired cards to the centre (the medal ceremony).
    virtual void MoveRepairedToCenter() = 0;
};

class BookManager : public engine::Component {
  public:
    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;
};

}  // namespace game
