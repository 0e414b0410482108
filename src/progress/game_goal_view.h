#pragma once
// The goal text of the HUD (scene object "TextGoal"): "GoalLevel" followed by the level's goal
// phrase ("Goal" + level, or "Goal23.2" for goal variant 2 of level 23, else "GoalDefault"), with
// the remaining figures filled in: {c} trains still to deliver, {m} money still to earn, {y} the
// goal year, {p} the level's own counter still to go, {oy} the game-over year. A placeholder of a
// goal that is not set stays as written. The box around the text grows with it: 20 units a
// character (20 more for a short Russian text), one line 40 high; past 720 units the box is
// 700 wide, centred at the top, and the text shrinks to fit it.
//
// It refreshes itself every 2 s of game time, at once on a language change, and when told
// (UpdateGoalText) after a goal change.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "platform/localization/localization.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class GameGoalView : public LocalizedBehaviour {
  public:
    engine::Ref<engine::ui::RectTransform> parent;  // the box around the text
    engine::Ref<engine::ui::Text> additionalGoal;   // a second copy of the text, when set
    bool bFirst = true;  // the call made when the view is enabled is not a language change
    engine::Ref<engine::ui::Text> thisText;
    int32_t goalNum = 0;  // goal variant of a staged level; 0 for the plain goal

    // Starts the 2-second refresh. (No per-frame work; the view stays enabled, since a disabled
    // localized component hears no language changes.)
    void Start() override;
    void UpdateTranslation(const std::optional<std::string>& translation) override;
    void UpdateGoalText();

    // The text for the progress record as it is now.
    static std::string BuildGoalText(int32_t goalNum);
    // Length in UTF-16 code units, as the box sizes count.
    static int32_t Utf16Length(const std::string& utf8);
};

}  // namespace game
