/*
 * Passes a finished tap on its own object to the tutorial set by InitByTutorial, together with the
 * second collider; without a tutorial it does nothing.
 */
#include "tutorials/tutorial_click_checker.h"

#include "engine/physics/collider.h"
#include "tutorials/level_tutorial_fast.h"

namespace game {

void TutorialClickChecker_fast::InitByTutorial(LevelTutorial_fast* lt, engine::Collider* inSecond) {
    levelTutorial = lt;
    second = inSecond;
}

void TutorialClickChecker_fast::OnMouseUpAsButton() {
    if (LevelTutorial_fast* lt = levelTutorial.get())
        lt->OnClickObjSwitcher(gameObject(), second.get());
}

}  // namespace game
