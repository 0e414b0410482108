/*
 * Builds the level's two rescue tools, track removal and city repair: a left-strip button for
 * each, and the overlays they work with. BuildRescueTools is the entry; it makes the buttons
 * first, because the repair panel is placed from the finished repair button and wired to the
 * RepairAsker created with it. The overlays start hidden, and their objects are handed to
 * RailDestroyer and RepairAsker through fields. Taps reach those two through handlers that hold a
 * Ref and test it before each call. Strips, rail buttons, canvas, terrain and controller are read
 * from LevelScene, so they have to be filled in beforehand.
 */
#include "scenes/level_rescue_tools.h"

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/main_camera_script.h"
#include "level/repair_asker.h"
#include "level/startup.h"
#include "prefabs/destroy_dialog.h"
#include "prefabs/panel_kit.h"
#include "prefabs/rescue_icons.h"
#include "prefabs/station_prefabs.h"
#include "scenes/level_scene.h"
#include "scenes/level_strips.h"
#include "track/button_script.h"
#include "track/rail_destroyer.h"
#include "track/terrain_generator.h"

namespace game {

namespace {

using engine::Color;
using engine::Ref;
using engine::Vector2;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::RectTransform;
using namespace panel_kit;

const Color kCover(0.1f, 0.11f, 0.14f, 0.72f);

// The button's picture, centred, 72% of its size.
void AddPicture(engine::Scene& s, Button* b, std::shared_ptr<engine::Sprite> picture) {
    // Taken from the button's height alone, so the button must already have its final sizeDelta: a
    // height of 100 gives a 72 unit picture, raised by 2.16.
    const float size = b->GetComponent<RectTransform>()->sizeDelta.y * 0.72f;
    Image* icon = engine::ui::CreateImage(s, "Icon", b->transform(), Vector2(size));
    icon->sprite = std::move(picture);
    icon->raycastTarget = false;
    icon->rectTransform()->anchoredPosition = Vector2(0, size * 0.03f);
}

// A picture button in its slot of the left strip.
Button* StripButton(engine::Scene& s, LevelScene& out, LeftStripSlot slot, const char* name,
                    std::shared_ptr<engine::Sprite> picture) {
    Button* b = AddLeftStripButton(s, out, slot, name);
    AddPicture(s, b, std::move(picture));
    return b;
}

// ---- removal ----

Button* BuildDestroyRailsButton(engine::Scene& s, LevelScene& out) {
    Button* b =
        StripButton(s, out, LeftStripSlot::DestroyRails, "ButtonDestroyRails", RemoveTrackSprite());
    // The same call serves both directions, so a second tap on this button leaves removal mode
    // again.
    b->onClick.AddListener([d = Ref<RailDestroyer>(out.destroyer)] {
        if (d) d->InvertDestroyerState();
    });
    return b;
}

// The banner that tells the player what to do, with a way out.
engine::GameObject* BuildModeBanner(engine::Scene& s, engine::Transform* canvas, RailDestroyer* d) {
    constexpr float kWidth = 720, kHeight = 72;
    Image* banner = engine::ui::CreateImage(s, "PanelDestroyMode", canvas, Vector2(0), kPaper);
    banner->sprite = RoundedSprite();
    banner->type = Image::Type::Sliced;
    // Just under the goal box, in the middle of the field.
    Anchor(banner->rectTransform(), Vector2(0.5f, 1), Vector2(0, -52), Vector2(kWidth, kHeight));
    Image* mark = engine::ui::CreateImage(s, "Icon", banner->transform(), Vector2(52));
    mark->sprite = RemoveTrackSprite();
    mark->raycastTarget = false;
    Anchor(mark->rectTransform(), Vector2(0, 0.5f), Vector2(12, 0), Vector2(52));
    engine::ui::Text* hint =
        PhraseText(s, "TextHint", banner->transform(), "DestroyModeHint", Vector2(470, 60), 6, 28);
    // Shifted 40 left of the middle because the exit button on the right (150 wide) takes more
    // room than the picture on the left (52).
    hint->rectTransform()->anchoredPosition = Vector2(-40, -6);
    Button* done = PhraseButton(s, "ButtonDestroyModeExit", banner->transform(), "DestroyModeExit",
                                Vector2(150, 56), ButtonStyle::Primary);
    Anchor(done->GetComponent<RectTransform>(), Vector2(1, 0.5f), Vector2(-8, 0), Vector2(150, 56));
    // InvertDestroyerState is a toggle, so the flag is checked first: without it, a tap arriving
    // when the mode is already off would switch it on.
    done->onClick.AddListener([dd = Ref<RailDestroyer>(d)] {
        if (dd && dd->bDestroyerOn) dd->InvertDestroyerState();
    });
    banner->gameObject()->SetActive(false);
    return banner->gameObject();
}

// Over the rail buttons: no piece can be dragged out while pieces are being removed. A frame
// laid exactly over the right strip, with a dark card over each rail button; the rest of the
// strip (its counters) stays in view.
engine::GameObject* BuildRailButtonsCover(engine::Scene& s, LevelScene& out) {
    // The frame is a bare rectangle with no image of its own, so only the cards block input. It
    // repeats the strip's anchors, pivot, position and size so that each rail button's own layout
    // values, copied unchanged onto its card, land on the same spot. The copy is made once, here:
    // a strip or button moved or resized later would no longer line up with its cover.
    RectTransform* frame =
        engine::ui::CreateRect(s, "PanelDestroyModeCover", out.canvas->transform(), Vector2(0));
    const RectTransform* strip = out.panelRight;
    frame->anchorMin = strip->anchorMin;
    frame->anchorMax = strip->anchorMax;
    frame->pivot = strip->pivot;
    frame->anchoredPosition = strip->anchoredPosition;
    frame->sizeDelta = strip->sizeDelta;
    for (ButtonScript* b : out.railButtons) {
        const auto* at = b->GetComponent<RectTransform>();
        Image* card = engine::ui::CreateImage(s, "Cover", frame->transform(), Vector2(0), kCover);
        card->sprite = RoundedSprite();
        card->type = Image::Type::Sliced;
        RectTransform* rt = card->rectTransform();
        rt->anchorMin = at->anchorMin;
        rt->anchorMax = at->anchorMax;
        rt->pivot = at->pivot;
        rt->anchoredPosition = at->anchoredPosition;
        rt->sizeDelta = at->sizeDelta;
        // The card has to take the touch itself, otherwise a drag would go through to the rail
        // button under it.
        card->raycastTarget = true;
    }
    frame->gameObject()->SetActive(false);
    return frame->gameObject();
}

// Hands the destroyer everything it needs from the scene. "Forest" is looked up by name at this
// moment, so it must exist before this runs. The dialog is built with the destroyer's own object,
// while the banner and the cover go under the canvas.
void WireRemovalMode(engine::Scene& s, LevelScene& out) {
    RailDestroyer* d = out.destroyer;
    engine::Transform* canvas = out.canvas->transform();
    d->terrain = out.terrain;
    d->forest = s.Find("Forest");
    d->mainCameraScript = out.controller;
    DestroyDialog dialog = BuildDestroyDialog(s, d->gameObject());
    d->dialogDestroy = dialog.root;
    d->btnOk1 = dialog.ok1;
    d->btnOk2 = dialog.ok2;
    d->panelDestroyMode1 = BuildModeBanner(s, canvas, d);
    d->panelDestroyMode2 = BuildRailButtonsCover(s, out);
}

// ---- repair ----

ButtonOneCityRepair* CityButton(engine::Scene& s, RectTransform* panel, RepairAsker* asker, int c) {
    // Makes the button for city colour c, which runs from 1 to 6 and is used as the ColorOfTrain
    // value, in the object name ("Button3" for 3) and as the argument of CallRepair. The button is
    // left hidden and without a position; only its size and the corner it hangs by are fixed here.
    constexpr float kSize = 120;
    const auto colour = static_cast<ColorOfTrain>(c);
    const std::string name = "Button" + std::to_string(c);
    const auto wall = engine::Resources::Load<engine::Material>(CityWallMaterialPath(colour));
    // Tinted with the colour of that city's wall material, so the button matches the city on the
    // map; if the material can't be loaded the button is white.
    Button* b = engine::ui::CreateButton(s, name, panel->transform(), Vector2(kSize), "",
                                         wall ? wall->color : Color::White());
    auto* img = b->GetComponent<Image>();
    img->sprite = ButtonSprite();
    img->type = Image::Type::Sliced;
    RectTransform* rt = b->GetComponent<RectTransform>();
    // Hanging from the panel's top left by its own bottom right corner, so that the button at
    // X = 130 k ends 10 units inside the panel's right edge.
    rt->anchorMin = rt->anchorMax = Vector2(0, 1);
    rt->pivot = Vector2(1, 0);
    rt->sizeDelta = Vector2(kSize);
    b->transform()->Find("Text")->gameObject()->SetActive(false);

    Image* symbol = engine::ui::CreateImage(s, "Symbol", b->transform(), Vector2(76));
    symbol->sprite = CitySymbolSprite(colour);
    symbol->raycastTarget = false;
    symbol->rectTransform()->anchoredPosition = Vector2(0, 3);

    Image* busy = engine::ui::CreateImage(s, "PanelBisy", b->transform(), Vector2(0), kCover);
    busy->sprite = RoundedSprite();
    busy->type = Image::Type::Sliced;
    busy->rectTransform()->Stretch();
    // The busy cover is only a picture: it doesn't take the tap, which still goes to the button
    // below.
    busy->raycastTarget = false;
    busy->gameObject()->SetActive(false);

    // c is captured by value, so each button keeps its own number after the building loop has
    // moved on.
    b->onClick.AddListener([a = Ref<RepairAsker>(asker), c] {
        if (a) a->CallRepair(c);
    });
    auto* one = b->gameObject()->AddComponent<ButtonOneCityRepair>();
    one->PanelBisy = busy->gameObject();
    one->btn = img;
    one->clr = colour;
    b->gameObject()->SetActive(false);
    return one;
}

void BuildRepairPanel(engine::Scene& s, LevelScene& out, RepairAsker* asker) {
    engine::Transform* canvas = out.canvas->transform();
    // A faint layer over the whole canvas that doubles as the close button: a tap outside the row
    // of cities lands here and hides the panel. Its transition is None so that the full-screen
    // tint doesn't change with each press.
    Image* back = engine::ui::CreateImage(s, "PanelRepair", canvas, Vector2(0),
                                          Color(0.05f, 0.06f, 0.09f, 0.25f));
    back->rectTransform()->Stretch();
    back->raycastTarget = true;
    auto* closer = back->gameObject()->AddComponent<Button>();
    closer->transition = engine::ui::Selectable::Transition::None;
    closer->onClick.AddListener([a = Ref<RepairAsker>(asker)] {
        if (a) a->HideRepairPanel();
    });

    // The row comes out from the strip's edge, centred on the repair button (which hangs from
    // the strip's top by its own top edge).
    const RectTransform* wrench = out.repairButton->GetComponent<RectTransform>();
    // Y grows upwards, so moving the top edge by half the difference in heights makes the centres
    // agree. For example, a button at -200 with height 100 is centred at -250; a panel 140 high
    // gets its top at -200 + 20 = -180, and its centre is also at -250.
    const float top =
        wrench->anchoredPosition.y + (RepairAsker::kPanelHeight - wrench->sizeDelta.y) * 0.5f;
    // Clips the row so that nothing of it is drawn over the left strip. The width holds all six
    // buttons plus a 10 unit margin: with a pitch of 130 that is 6 * 130 + 10 = 790. The panel
    // inside starts at just that margin, 10 wide, the width for no buttons.
    RectTransform* mask = engine::ui::CreateRect(s, "Mask", back->transform(), Vector2(0));
    Anchor(mask, Vector2(0, 1), Vector2(out.panelLeft->sizeDelta.x, top),
           Vector2(6 * RepairAsker::kButtonPitch + 10, RepairAsker::kPanelHeight));
    mask->gameObject()->AddComponent<engine::ui::Mask>()->showMaskGraphic = false;

    Image* panel =
        engine::ui::CreateImage(s, "RepairPanelWithCities", mask->transform(), Vector2(0), kPaper);
    panel->sprite = RoundedSprite();
    panel->type = Image::Type::Sliced;
    Anchor(panel->rectTransform(), Vector2(0, 1), Vector2(0),
           Vector2(10, RepairAsker::kPanelHeight));
    // Taps between the city buttons stay on the panel instead of closing it.
    panel->gameObject()->AddComponent<Button>()->transition =
        engine::ui::Selectable::Transition::None;

    asker->BackgroundPanel = back->gameObject();
    asker->PanelRepair = panel->rectTransform();
    // Colours count from 1 and the arrays from 0, so colour 3 sits at index 2. Both arrays refer
    // to the same six buttons and must keep the same order.
    for (int c = 1; c <= 6; ++c) {
        ButtonOneCityRepair* one = CityButton(s, panel->rectTransform(), asker, c);
        asker->Buttons[static_cast<size_t>(c - 1)] = one->GetComponent<RectTransform>();
        out.repairCityButtons[static_cast<size_t>(c - 1)] = one;
    }
    back->gameObject()->SetActive(false);
}

// The RepairAsker lives on the button's own object. It is stored in the LevelScene here because
// BuildRepairPanel, and later BuildLevelPanels, take it from there.
Button* BuildRepairButton(engine::Scene& s, LevelScene& out) {
    Button* b = StripButton(s, out, LeftStripSlot::Repair, "ButtonRepair", WrenchSprite());
    auto* asker = b->gameObject()->AddComponent<RepairAsker>();
    asker->startup = out.runtime;
    b->onClick.AddListener([a = Ref<RepairAsker>(asker)] {
        if (a) a->ShowRepairPanel();
    });
    out.repairAsker = asker;
    return b;
}

}  // namespace

void BuildRescueTools(engine::Scene& s, LevelScene& out) {
    // Without a runtime or a destroyer neither tool is built, and the LevelScene fields for them
    // stay as they were.
    if (!out.runtime || !out.destroyer) return;
    out.repairButton = BuildRepairButton(s, out);
    out.destroyRailsButton = BuildDestroyRailsButton(s, out);
    WireRemovalMode(s, out);
    // Comes after the removal overlays, so the repair panel is a later child of the canvas and is
    // drawn over the banner and the cover.
    BuildRepairPanel(s, out, out.repairAsker);
}

}  // namespace game
