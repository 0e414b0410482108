/*
 * Keeps a toggle's value, its check graphic and its group in step. Clicks and the public setters
 * go through Toggle::Set, which applies the group's rule and then has the group turn the other
 * members off. The group writes those members' state directly, because going back through Set
 * would run into the rule against switching off.
 */
#include "engine/ui/toggle.h"

namespace engine::ui {

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = group_.get();
    // A group that does not allow switching off keeps its one toggle on.
    if (!on && g && !g->allowSwitchOff) return;
    // The new value is stored first, so listeners of the toggles being turned off already see this
    // one on. Their notifications come before this toggle's own.
    isOn_ = on;
    if (on && g) g->TurnOthersOff(this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_.get() == group) return;
    if (ToggleGroup* old = group_.get()) old->Remove(this);
    group_ = group;
    if (!group) return;
    // Checked before joining, so only the other members count. The toggle gives way without
    // notifying its listeners.
    if (isOn_ && group->AnyTogglesOn()) {
        isOn_ = false;
        ShowGraphic();
    }
    group->Add(this);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::Start() {
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->Remove(this);
}

bool ToggleGroup::AnyTogglesOn() const {
    for (const auto& t : toggles_)
        if (t && t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : toggles_)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    for (const auto& t : toggles_)
        if (Toggle* tg = t.get(); tg && tg->isOn_) {
            tg->isOn_ = false;
            tg->ShowGraphic();
            if (notify) tg->onValueChanged.Invoke(false);
        }
}

void ToggleGroup::Start() {
    if (allowSwitchOff || AnyTogglesOn()) return;
    for (const auto& t : toggles_)
        if (Toggle* tg = t.get()) {
            // The default choice is made without notifying listeners.
            tg->SetIsOnWithoutNotify(true);
            return;
        }
}

void ToggleGroup::Add(Toggle* t) {
    toggles_.emplace_back(t);
}

void ToggleGroup::Remove(Toggle* t) {
    // Also drops references to toggles that no longer exist.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::TurnOthersOff(Toggle* except, bool notify) {
    for (const auto& t : toggles_)
        if (Toggle* tg = t.get(); tg && tg != except && tg->isOn_) {
            tg->isOn_ = false;
            tg->ShowGraphic();
            if (notify) tg->onValueChanged.Invoke(false);
        }
}

}  // namespace engine::ui
