/*
 * Builds the medal book, a panel with a row of four medal buttons, and the single medal picture
 * used in the hangar. RegisterMedalPrefabs stores the builders under names, and BuildMedalBook
 * then gives a BookManager the book's template and the place for it, so registration has to come
 * first. Inside the book, bookScript holds the pictures, marks and slots whose state can change,
 * and clicks go through it.
 */
#include "scenes/medal_book.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/texture2d.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "hangar/book_manager.h"
#include "prefabs/panel_kit.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector2;
using engine::ui::Image;
using engine::ui::RectTransform;
using namespace panel_kit;

constexpr const char* kBookPrefab = "Hangar/MedalBook";
constexpr float kMedal = 200;
// Medals are 200 wide, so a step of 250 leaves 50 between neighbours.
constexpr float kSlotStep = 250;

// The sprite is found by quest number, so quest 3 loads "Medals/Quest3".
Image* MedalImage(engine::Scene& s, engine::Transform* parent, int quest, float size) {
    Image* img = engine::ui::CreateImage(s, "Medal", parent, Vector2(size), Color::White());
    img->sprite = engine::Resources::Load<engine::Sprite>("Medals/Quest" + std::to_string(quest));
    return img;
}

// The parts of one medal that BuildBook needs afterwards: the whole slot to hide it, the picture,
// and the ribbon that marks it as under restoration.
struct Slot {
    engine::GameObject* root;
    Image* medal;
    engine::GameObject* mark;
};

// A medal button at slot index i of the row, with its under-restoration mark.
Slot MedalSlot(engine::Scene& s, engine::Transform* row, bookScript* book, int quest, int i) {
    RectTransform* slot = engine::ui::CreateRect(s, "Slot" + std::to_string(quest), row,
                                                 Vector2(kMedal, kMedal + 40));
    // Subtracting 1.5 centres four slots on the row: indexes 0 to 3 land at -375, -125, 125 and
    // 375. Another number of medals needs another offset, half of the count minus one.
    Anchor(slot, Vector2(0.5f), Vector2(kSlotStep * (static_cast<float>(i) - 1.5f), 0),
           Vector2(kMedal, kMedal + 40));
    Image* medal = MedalImage(s, slot->transform(), quest, kMedal);
    Anchor(medal->rectTransform(), Vector2(0.5f, 1), Vector2(0, 0), Vector2(kMedal));
    auto* button = medal->gameObject()->AddComponent<engine::ui::Button>();
    button->targetGraphic = medal;
    const std::string group = "Quest" + std::to_string(quest);
    // The listener keeps a Ref and checks it on each click, so a click does nothing once the book
    // is gone. The group name is copied into the listener, as the local string ends with this
    // function.
    button->onClick.AddListener([b = engine::Ref<bookScript>(book), group] {
        if (bookScript* p = b.get()) p->OnClickMedal(group);
    });
    Image* ribbon = engine::ui::CreateImage(s, "UnderConstruct", slot->transform(),
                                            Vector2(kMedal + 20, 44), Color::Hex(0x8A3B12));
    ribbon->sprite = RoundedSprite();
    ribbon->type = Image::Type::Sliced;
    // The ribbon lies across the medal, so it and its label let taps through to the medal's
    // button.
    ribbon->raycastTarget = false;
    // Hung by its top edge at -100 + 22 = -78, the 44 unit ribbon runs from 78 to 122 below the
    // slot's top, centred on the 200 unit medal.
    Anchor(ribbon->rectTransform(), Vector2(0.5f, 1), Vector2(0, -kMedal * 0.5f + 22),
           Vector2(kMedal + 20, 44));
    engine::ui::Text* label = PhraseText(s, "Text", ribbon->transform(), "MedalUnderRestoration",
                                         Vector2(kMedal + 10, 40), 2, 20, true);
    label->color = Color::Hex(0xFFF1D0);
    label->raycastTarget = false;
    return {slot->gameObject(), medal, ribbon->gameObject()};
}

engine::GameObject* BuildBook(engine::Scene& s) {
    Image* root = Backdrop(s, "MedalBook", nullptr);
    auto* book = root->gameObject()->AddComponent<bookScript>();
    RectTransform* box = Box(s, root->transform(), Vector2(1100, 440));
    PhraseText(s, "TextTitle", box->transform(), "BookTitle", Vector2(800, 60), 24, 40, true);
    RectTransform* row = engine::ui::CreateRect(s, "Medals", box->transform(), Vector2(1000, 240));
    Anchor(row, Vector2(0.5f), Vector2(0, -10), Vector2(1000, 240));
    // Quest 2's medal is shown without its ribbon from the start, and the book gets no pointer to
    // it, so its look stays as built here.
    MedalSlot(s, row->transform(), book, 2, 0).mark->SetActive(false);
    Slot m3 = MedalSlot(s, row->transform(), book, 3, 1);
    Slot m4 = MedalSlot(s, row->transform(), book, 4, 2);
    Slot m5 = MedalSlot(s, row->transform(), book, 5, 3);
    // The slots of quests 4 and 5 start hidden. The book receives their roots below, because
    // showing the picture alone would have no effect while its slot is inactive.
    m4.root->SetActive(false);
    m5.root->SetActive(false);
    book->Medal3 = m3.medal;
    book->Medal4 = m4.medal;
    book->Medal5 = m5.medal;
    book->Medal3UnderConstruct = m3.mark;
    book->Medal4UnderConstruct = m4.mark;
    book->Medal5UnderConstruct = m5.mark;
    book->Medal4Slot = m4.root;
    book->Medal5Slot = m5.root;
    const Vector2 size(240, 80);
    engine::ui::Button* close =
        PhraseButton(s, "ButtonClose", box->transform(), "BookClose", size, ButtonStyle::Secondary);
    Anchor(close->GetComponent<RectTransform>(), Vector2(0.5f, 0), Vector2(0, 22), size);
    // Closing goes through the manager rather than hiding the panel here. If the book has no
    // manager set, the click does nothing.
    close->onClick.AddListener([b = engine::Ref<bookScript>(book)] {
        if (bookScript* p = b.get())
            if (BookManager* m = p->bookManager.get()) m->HideBook();
    });
    return root->gameObject();
}

engine::GameObject* BuildCeremonyMedal(engine::Scene& s) {
    // Built without a parent, as a root of its own; the picture's child is named "Medal", like the
    // ones in the book.
    RectTransform* root = engine::ui::CreateRect(s, "MedalPrefab", nullptr, Vector2(260));
    // Its picture is set by the hangar for the locomotive just finished.
    engine::ui::CreateImage(s, "Medal", root->transform(), Vector2(260), Color::White());
    return root->gameObject();
}

}  // namespace

// Only stores the builders under their names. Call it before BuildMedalBook, which loads the
// book's template by the same kBookPrefab.
void RegisterMedalPrefabs() {
    engine::Resources::RegisterPrefab(kBookPrefab, BuildBook);
    engine::Resources::RegisterPrefab("Medals/MedalPrefab", BuildCeremonyMedal);
}

// Prepares the place and the manager but doesn't build a book itself.
BookManager* BuildMedalBook(engine::Scene& s, engine::Transform* canvas) {
    RectTransform* place = engine::ui::CreateRect(s, "BookPlacement", canvas, Vector2(0));
    // The rect is created with no size and then stretched, so it follows the canvas at any screen
    // shape.
    place->Stretch();
    place->gameObject()->SetActive(false);
    // The manager sits on an object of its own instead of the placement, which starts inactive and
    // would keep a component on it inactive as well.
    BookManager* bm = s.CreateObject("BookManager")->AddComponent<BookManager>();
    bm->BookPlacement = place->gameObject();
    bm->bookTemplate = engine::Resources::LoadPrefab(kBookPrefab);
    return bm;
}

}  // namespace game
