#pragma once
// A level's story script in the hangar: it sets the scene up for the level's story and follows
// the dialog line by line. One is created for each hangar visit.

#include <cstdint>

namespace game {

class IQuestLevel {
  public:
    virtual ~IQuestLevel() = default;
    // The dialog advanced to line iNumDialog.
    virtual void OnNextDialog(int32_t iNumDialog) = 0;
    // Sets the scene up for this level's story.
    virtual void Init() = 0;
    // The picture has faded in and the first line is shown.
    virtual void OnLight() = 0;
    // The story's own buy button was pressed.
    virtual void OnBuyDetailButton() = 0;
    // True while an animation must end before the next line.
    virtual bool IsNextDialogNeedWait() = 0;
    // A detail was fitted (scripts of level 6 and later).
    virtual void OnDetailRepair() {}
};

}  // namespace game
