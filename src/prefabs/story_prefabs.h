#pragma once
// The story's cast and pictures in the hangar. A character stands on the bottom edge of the
// screen, its picture in the child "Image":
// - "questImages/prefabDialogLeft" / "prefabDialogRight": moved by an Animator on the triggers
//   below (entering from its side, leaving, and the speaking, silent and neutral poses);
// - "questImages/prefabDialogTweenLeft" / "prefabDialogTweenRight": moved by the scripts' tweens.
// "questImages/Level3NewsImgPrefab" is the newspaper of level 3's story.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Image;
}
}  // namespace engine

namespace game {

inline constexpr const char* kDialogLeftPrefab = "questImages/prefabDialogLeft";
inline constexpr const char* kDialogRightPrefab = "questImages/prefabDialogRight";
inline constexpr const char* kDialogTweenLeftPrefab = "questImages/prefabDialogTweenLeft";
inline constexpr const char* kDialogTweenRightPrefab = "questImages/prefabDialogTweenRight";
inline constexpr const char* kNewsPrefab = "questImages/Level3NewsImgPrefab";

inline constexpr const char* kStoryTriggers[] = {
    "LeftToRight",          "RightToLeft",          "LeftToRightAndFinish", "RightToLeftAndFinish",
    "FromDefaultToSpeak",   "FromDefaultToSilence", "FromSpeakToSilence",   "FromSilenceToSpeak",
    "FromSilenceToDefault", "FromSpeakToDefault"};

// The poses: a speaking character is lit and a little larger, a silent one small and dimmed.
inline constexpr float kSpeakScale = 1.06f;
inline constexpr float kSilenceScale = 0.8f;
inline const engine::Color kSilenceTint{0.35f, 0.35f, 0.35f, 1};
// How far off its side a character starts when it enters.
inline constexpr float kEnterDistance = 700;
// Leaving: how far the character walks before it is hidden.
inline constexpr float kLeaveDistance = 1050;

// What the animator's states do to a trigger-driven character; also the scripts' dim and light.
class StoryPerson : public engine::Component {
  public:
    engine::Ref<engine::ui::Image> image;

    // The picture slides from `from` units along x to its place (and is hidden at the end when
    // `finish`), in a second.
    void Slide(float from, bool finish);
    void Pose(float scale, const engine::Color& tint, float seconds = 1);
};

void RegisterStoryPrefabs();

// A character from one of the templates, under parent, with the picture "questImages/"+name at
// its own size; null (reported) when the template is missing.
engine::GameObject* CreateStoryPerson(engine::Transform* parent, const std::string& prefab,
                                      const std::string& name);

}  // namespace game
