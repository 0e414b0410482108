/*
 * Walks the player through removing one piece of track, one press at a time. StartTutorial waits
 * for its turn, shows the removal button, blocks the tool and opens the overlay; from then on
 * ClickNext acts on curStep for each press. The tutorial works the tool through the same
 * RailDestroyer and button as the player, so the mode, the selection and the removal are the real
 * ones. The piece found in step 2 is kept in rail_for_delete for step 3. When there is no piece to
 * remove, ToSwitchOff jumps ahead to the closing step.
 */
#include "tutorials/tutorial_rail_destroyer.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "level/startup.h"
#include "track/drag2.h"
#include "track/list_of_rails.h"
#include "track/rail.h"
#include "track/rail_destroyer.h"
#include "tutorials/tutorial_speed_up.h"

namespace game {

namespace {

// The middle of the quarter piece at (2, 5) turned 225, a little over the ground.
engine::Vector3 PiecePoint() {
    using K = TutorialRailDestroyer;
    return engine::Vector3(Drag2::GetXFromCeilNum(K::kCeilX) + 18, 1,
                           Drag2::GetZFromCeilNum(K::kCeilZ));
}

}  // namespace

void TutorialRailDestroyer::Init(float timeout, engine::GameObject* inButtonDestroyRails) {
    ButtonDestroyRails = inButtonDestroyRails;
    // The removal tool appears with its tutorial.
    if (inButtonDestroyRails) inButtonDestroyRails->SetActive(false);
    InitCommon(timeout, false);
    fingerImage2 = MakeFinger();
}

// Looked up by name at every call instead of being kept. Null when the object or its component is
// absent, so the callers test it.
RailDestroyer* TutorialRailDestroyer::Destroyer() const {
    engine::GameObject* g = scene()->Find("RailDestroyer");
    return g ? g->GetComponent<RailDestroyer>() : nullptr;
}

// Runs the button's own click handlers. The click is used both to enter and to leave the mode, so
// callers look at bDestroyerOn first.
void TutorialRailDestroyer::ClickButton() {
    engine::GameObject* b = ButtonDestroyRails.get();
    if (auto* button = b ? b->GetComponent<engine::ui::Button>() : nullptr)
        button->onClick.Invoke();
}

void TutorialRailDestroyer::StartTutorial() {
    // Never over another tutorial, nor before the speed-up tutorial still to come on this level.
    const TutorialSpeedUp* speedUp = GetComponent<TutorialSpeedUp>();
    if (OverlayBusy(this) || (speedUp && speedUp->IsPending())) {
        // Nothing has been changed yet: the button stays hidden, and the later call starts again
        // from the top.
        ScheduleStart(kBusyRetrySeconds);
        return;
    }
    if (engine::GameObject* b = ButtonDestroyRails.get()) b->SetActive(true);
    RailDestroyer* d = Destroyer();
    // Blocked before the overlay opens, so that the player cannot use the tool in between.
    if (d) d->bBlock = true;
    StartCommon();
    // Without a panel to open on, the tool is the player's again.
    if (d && !IsOpen()) d->bBlock = false;
}

void TutorialRailDestroyer::ToSwitchOff() {
    ClearAll();
    DrawCircle(ButtonDestroyRails.get());
    PressAt(0);
    curStep = 4;
}

// A return leaves the step as it was, so a press outside the hole can simply be tried again; a
// break goes on to Say.
void TutorialRailDestroyer::ClickNext(engine::Vector2 pos) {
    RailDestroyer* destroyer = Destroyer();
    switch (curStep) {
        case 0:
            FirstStep(kPref);
            break;
        case 1:
            DrawCircle(ButtonDestroyRails.get());
            point_button = HoleCentre(0);
            PressAt(0);
            break;
        case 2: {
            if (!InHole(pos)) return;
            // Clicked only when the mode is not known to be on, as a click would otherwise switch
            // it off.
            if (!destroyer || !destroyer->bDestroyerOn) ClickButton();
            ListOfRails* rails = ListOfRails::GetInstance();
            // The verdict decides whether a piece may be placed and also how, so it is handed on
            // to AppendRail.
            const ListOfRails::TypeOfRails verdict =
                rails->CheckAppendRail2(kCeilX, kCeilZ, kRotation, true);
            if (startup* st = Controller(); st && verdict != ListOfRails::TypeOfRails::disabled) {
                Rail* placed = st->AppendRail(kCeilX, kCeilZ, kRotation, true, verdict);
                // Its look and tap target in the removal mode, like every other piece.
                if (placed && destroyer) destroyer->RecheckDestroyerOn(placed);
            }
            // Asked of the list, not taken from the placed piece, so that one standing there
            // before the tutorial is found too.
            rail_for_delete = rails->GetRail(kCeilX, kCeilZ, kRotation, true);
            if (!rail_for_delete) {
                ToSwitchOff();
                break;
            }
            ClearAll();
            DrawCircle(PiecePoint());
            point_rail = HoleCentre(0);
            PressAt(0);
            break;
        }
        case 3: {
            if (!InHole(pos)) return;
            // The piece may have gone since the last press; the reference is then null and the
            // removal is skipped.
            Rail* rail = rail_for_delete.get();
            if (!rail || !destroyer) {
                ToSwitchOff();
                break;
            }
            destroyer->SetRailSelected(rail);
            engine::Transform* ok = destroyer->transform()->Find("DialogDestroy/OK");
            ClearAll();
            if (ok) {
                DrawCircle(ok->position());
                point_OK_button = HoleCentre(0);
            }
            PressAt(0);
            break;
        }
        case 4:
            if (!InHole(pos)) return;
            if (destroyer) destroyer->OnClickDialogButton("OK");
            ToSwitchOff();
            break;
        default:
            if (!InHole(pos)) return;
            StopFinger();
            DestroyFinger();
            if (destroyer) destroyer->bBlock = false;
            if (destroyer && destroyer->bDestroyerOn) ClickButton();
            EndCommon();
            if (startup* st = Controller()) st->CheckTutorials();
            return;
    }
    Say(kPrefix);
}

}  // namespace game
