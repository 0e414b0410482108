/*
 * Builds the templates of the story's characters and its newspaper, and makes named characters
 * from them. RegisterStoryPrefabs has to run before CreateStoryPerson, which returns null for a
 * template that is not registered. In an animated character each trigger enters an animator state
 * whose clip calls Slide or Pose on the StoryPerson; the tween templates carry the same component
 * without an animator. Slide moves the child picture while Pose scales the root, so a move and a
 * pose can run together without writing the same property.
 */
#include "prefabs/story_prefabs.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/animation.h"
#include "engine/render/animator.h"
#include "engine/render/texture2d.h"
#include "engine/resources/resources.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "prefabs/panel_kit.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector2;

// Height of the feet above the parent's bottom edge: the root's anchor and pivot both have y 0, so
// this offset is measured from edge to feet.
constexpr float kStandY = 200;

engine::GameObject* BuildPerson(engine::Scene& s, const char* name, bool left, bool animated) {
    engine::ui::RectTransform* root = engine::ui::CreateRect(s, name, nullptr, Vector2(360, 460));
    root->anchorMin = root->anchorMax = Vector2(left ? 0.0f : 1.0f, 0);
    root->pivot = Vector2(0.5f, 0);
    root->anchoredPosition = Vector2(left ? 400.0f : -400.0f, kStandY);
    engine::ui::Image* img =
        engine::ui::CreateImage(s, "Image", root->transform(), Vector2(360, 460), Color::White());
    img->raycastTarget = false;
    // With the pivot at the bottom centre, a new picture size or a change of scale grows upwards
    // and to both sides, and the feet stay where they are.
    img->rectTransform()->pivot = Vector2(0.5f, 0);
    img->rectTransform()->anchorMin = img->rectTransform()->anchorMax = Vector2(0.5f, 0);
    auto* person = root->gameObject()->AddComponent<StoryPerson>();
    person->image = img;
    if (!animated) return root->gameObject();

    // One state per trigger, entered from any state; each clip starts its move at once and
    // lasts as long as it.
    auto* animator = root->gameObject()->AddComponent<engine::Animator>();
    animator->AddState("Idle", std::make_shared<engine::AnimationClip>());
    engine::Ref<StoryPerson> ref(person);
    // A left character waits at x = -700 from a root 400 inside the screen edge: its centre is 300
    // outside, and a picture 360 wide ends 120 short of the edge.
    const float side = left ? -1.0f : 1.0f;
    auto state = [&](const std::string& trigger, std::function<void(StoryPerson&)> act) {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = trigger;
        clip->minLength = 1;
        // The clip holds a Ref and not the bare pointer, because the event may fire after the
        // character is gone; it then does nothing.
        clip->AddEvent(0, [ref, act] {
            if (StoryPerson* p = ref.get()) act(*p);
        });
        animator->AddState(trigger, clip);
        animator->AddTransition("", trigger, trigger);
    };
    state("LeftToRight", [](StoryPerson& p) { p.Slide(-kEnterDistance, false); });
    state("RightToLeft", [](StoryPerson& p) { p.Slide(kEnterDistance, false); });
    state("LeftToRightAndFinish", [](StoryPerson& p) { p.Slide(-kLeaveDistance, true); });
    state("RightToLeftAndFinish", [](StoryPerson& p) { p.Slide(kLeaveDistance, true); });
    // Poses are absolute targets reached from whatever scale and tint the character has now, which
    // is why both triggers that end in speech can share one action.
    auto speak = [](StoryPerson& p) { p.Pose(kSpeakScale, Color::White()); };
    auto silence = [](StoryPerson& p) { p.Pose(kSilenceScale, kSilenceTint); };
    auto neutral = [](StoryPerson& p) { p.Pose(1, Color::White()); };
    state("FromDefaultToSpeak", speak);
    state("FromSilenceToSpeak", speak);
    state("FromDefaultToSilence", silence);
    state("FromSpeakToSilence", silence);
    state("FromSilenceToDefault", neutral);
    state("FromSpeakToDefault", neutral);
    // Until its first trigger a character waits off its side of the screen.
    img->rectTransform()->anchoredPosition.x = side * kEnterDistance;
    return root->gameObject();
}

// A folded newspaper with its masthead, a picture of a locomotive and columns, over the home.
engine::GameObject* BuildNews(engine::Scene& s) {
    engine::ui::Image* img =
        engine::ui::CreateImage(s, kNewsPrefab, nullptr, Vector2(620, 440), Color::White());
    // The newspaper is only a picture: taps pass through it to whatever lies beneath.
    img->raycastTarget = false;
    img->sprite = engine::Resources::Load<engine::Sprite>("questImages/level3news");
    img->rectTransform()->anchoredPosition = Vector2(140, 60);
    img->transform()->SetLocalEulerAngles(engine::Vector3(0, 0, -6));
    return img->gameObject();
}

}  // namespace

void StoryPerson::Slide(float from, bool finish) {
    engine::ui::Image* img = image.get();
    if (!img) return;
    gameObject()->SetActive(true);
    // The picture jumps to the start and then eases back to 0, its resting place: LeftToRight sets
    // x to -700 and moves right for one second. Activating the object first brings back a
    // character that an earlier finishing slide had hidden.
    img->rectTransform()->anchoredPosition.x = from;
    engine::Ref<engine::GameObject> self(gameObject());
    auto t = engine::DOAnchorPosX(img->rectTransform(), 0, 1).SetEase(engine::Ease::OutCubic);
    if (finish)
        t.OnComplete([self] {
            if (engine::GameObject* g = self.get()) g->SetActive(false);
        });
}

void StoryPerson::Pose(float scale, const Color& tint, float seconds) {
    // The scale applies to the root and so carries the picture with it; the tint goes to the
    // picture alone.
    engine::DOScale(transform(), scale, seconds);
    engine::DOColor(image.get(), tint, seconds);
}

void RegisterStoryPrefabs() {
    struct Template {
        const char* name;
        bool left, animated;
    };
    // The builder lambda copies t, since it runs after this loop has ended; the names it points to
    // are constants.
    for (Template t :
         {Template{kDialogLeftPrefab, true, true}, Template{kDialogRightPrefab, false, true},
          Template{kDialogTweenLeftPrefab, true, false},
          Template{kDialogTweenRightPrefab, false, false}})
        engine::Resources::RegisterPrefab(
            t.name, [t](engine::Scene& s) { return BuildPerson(s, t.name, t.left, t.animated); });
    engine::Resources::RegisterPrefab(kNewsPrefab, BuildNews);
}

engine::GameObject* CreateStoryPerson(engine::Transform* parent, const std::string& prefab,
                                      const std::string& name) {
    if (!parent || !engine::Resources::HasPrefab(prefab)) {
        engine::Resources::ReportMissing("character", prefab);
        return nullptr;
    }
    engine::GameObject* g =
        parent->gameObject()->scene()->Instantiate(engine::Resources::LoadPrefab(prefab), parent);
    g->name = name;
    // The sprite must be set before SetNativeSize, which takes the size from it. A template
    // without a StoryPerson, such as the newspaper, keeps its own picture.
    if (auto* p = g->GetComponent<StoryPerson>(); p && p->image) {
        p->image->sprite = engine::Resources::Load<engine::Sprite>("questImages/" + name);
        p->image->SetNativeSize();
    }
    return g;
}

}  // namespace game
