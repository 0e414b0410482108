#pragma once
// The tap targets of a piece's switch arrows: the child objects "loftBeg" (SwitchBeg) and
// "loftEnd" (SwitchEnd) of a piece, tagged "Switch", each carrying the arrow's renderer and its
// tap area. A tap throws the junction the arrow belongs to.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "track/i_switch.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class Rail;

// What the two arrows share; isBeg_ tells the side.
class SwitchArrow : public engine::Component, public ISwitch {
  public:
    engine::Ref<Rail> xxx;  // the piece of the parent object, found on first use

    void ClickSwitch() override;
    int32_t isSwitched() override;
    void OnMouseDown() override { ClickSwitch(); }

  protected:
    explicit SwitchArrow(bool isBeg) : isBeg_(isBeg) {}

  private:
    Rail* GetRail();
    bool isBeg_;
    engine::Ref<engine::MeshRenderer> arrow_;
};

class SwitchBeg : public SwitchArrow {
  public:
    SwitchBeg() : SwitchArrow(true) {}
};

class SwitchEnd : public SwitchArrow {
  public:
    SwitchEnd() : SwitchArrow(false) {}
};

}  // namespace game
