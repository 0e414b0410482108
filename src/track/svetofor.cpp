/*
 * Switches a traffic light between green and red and pulses its lit lamp when a train turns back.
 * Both entry points call FindLamps first, so the lamps need no set-up, and a lamp that was not
 * found is looked for again next time.
 */
#include "track/svetofor.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "track/turn_back_cue.h"

namespace game {

void Svetofor::FindLamps() {
    if (!red)
        if (engine::Transform* t = transform()->Find("traffLite/red")) red = t->gameObject();
    if (!green)
        if (engine::Transform* t = transform()->Find("traffLite/green")) green = t->gameObject();
}

void Svetofor::OnMouseDown() {
    FindLamps();
    isGreen = !isGreen;
    if (green) green->SetActive(isGreen);
    if (red) red->SetActive(!isGreen);
}

void Svetofor::CueTurnBack() {
    FindLamps();
    engine::GameObject* lamp = isGreen ? green.get() : red.get();
    // Without a lamp the whole light pulses instead.
    TurnBackCue::Pulse(lamp ? lamp : gameObject());
}

}  // namespace game
