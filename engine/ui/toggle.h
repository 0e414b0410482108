#pragma once
// An on/off control: a click flips isOn, its graphic (a check mark) is shown only while on, and
// onValueChanged reports each change. Toggles in a ToggleGroup are exclusive: turning one on
// turns the others off, and unless allowSwitchOff, the one that is on cannot be clicked off.
// Toggles start off.

#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    // Shown (enabled) while the toggle is on.
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Notifies onValueChanged when the value changes; a group turns its other toggles off.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    // Joins a group (null: leaves it). A toggle that joins on, when another is on, turns off.
    void SetGroup(ToggleGroup* group);
    ToggleGroup* group() const { return group_.get(); }

    void OnPointerClick(PointerEventData& e) override;
    void Start() override;
    void OnDestroy() override;

  private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    // The toggles of the group that are on, in the order they joined.
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

    // Without allowSwitchOff, turns the first toggle on when none is.
    void Start() override;

  private:
    friend class Toggle;
    void Add(Toggle* t);
    void Remove(Toggle* t);
    void TurnOthersOff(Toggle* except, bool notify);
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine::ui
