#pragma once
// The view of one bonus button on the left strip: its count, the "watch an advert" hint shown
// while the count is empty and an advert can refill it, the cover shown while it is disabled,
// the pressed look of an active bonus, and the glow of a reward.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Sprite;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class SublightRotation;

class ButtonBonus : public engine::Component {
  public:
    static constexpr const char* kSublightPrefab = "SublightPrefab";

    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::GameObject> textForAddBonus;
    engine::Ref<engine::GameObject> topPanel;
    engine::Ref<engine::ui::Button> thisAsButton;
    engine::Ref<engine::GameObject> sublightPlacement;
    engine::Ref<SublightRotation> sublightRotation;
    engine::Ref<engine::ui::Image> imgTopBackground;
    engine::Ref<engine::ui::Image> imgBottomBackground;
    std::shared_ptr<engine::Sprite> spritePressed;

    void SetText(const std::string& s);
    void SetEnabled(bool b);
    void ClickToAddBonus(bool b);
    void MakeButtonPressed();
    void MakeButtonUnpressed();
    void ShowSublight();

    bool Pressed() const;
};

// The glow behind a rewarded button: two ray images turning at different speeds while the whole
// swells in and out once.
class SublightRotation : public engine::Component {
  public:
    engine::Ref<engine::GameObject> sublight_slow_rt, sublight_fast_rt, global_rt;

    void Init();
    void ShowAndHide();
    bool Playing() const;

  private:
    struct Tweens;
    std::shared_ptr<Tweens> tweens_;
};

// Registers "SublightPrefab".
void RegisterSublightPrefab();

}  // namespace game
