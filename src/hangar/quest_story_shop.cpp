// The scripts of levels 5 on: the locomotive rolled in, the boiler lesson, buying freely.

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "engine/tween/sequence.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "hangar/dialog_layer.h"
#include "hangar/hangar_panels.h"
#include "hangar/quest_level_after.h"
#include "hangar/quest_manager.h"
#include "hangar/quest_story.h"
#include "hangar/quest_train_info.h"
#include "level/level_serializer.h"
#include "prefabs/hangar_prefabs.h"
#include "prefabs/story_prefabs.h"

namespace game {

namespace {

// Moves a person to a canvas position and sets its picture's own x offset to 0, so the person's
// rectangle alone decides where it stands sideways; the picture's y is kept. A null object is
// ignored, so an empty reference may be passed.
void PlaceAt(engine::GameObject* g, float x, float y) {
    if (auto* rt = g ? g->GetComponent<engine::ui::RectTransform>() : nullptr)
        rt->anchoredPosition = engine::Vector2(x, y);
    if (auto* p = g ? g->GetComponent<StoryPerson>() : nullptr)
        if (engine::ui::Image* img = p->image.get()) img->rectTransform()->anchoredPosition.x = 0;
}

engine::ui::RectTransform* Rect(engine::GameObject* g) {
    return g ? g->GetComponent<engine::ui::RectTransform>() : nullptr;
}

}  // namespace

// Level 5: the junk is cleared and the first locomotive rolls in.
void QuestLevel6::Init() {
    // With a level saved, nothing below is set up, not even qm, which the last line sets.
    if (LevelSerializer::isExist()) return;
    DialogPersonsLayer = FindLayer();
    henry = Person(kDialogLeftPrefab, "Henry");
    if (henry) henry->SetActive(false);
    son = Person(kDialogRightPrefab, "Son");
    PlaceAt(son.get(), -400, 200);
    if (DialogLayer* l = DialogPersonsLayer.get()) l->NeedToShowImediatly();
    BlockCamera(true);
    angar = manager_.Angar.get();
    if (engine::GameObject* q = angar ? angar->transform()->Find("Quest2")
                                            ? angar->transform()->Find("Quest2")->gameObject()
                                            : nullptr
                                      : nullptr) {
        Quest2 = q;
        // Pushed 23 units back along z for the entrance. Step 2 of the dialog drives it to local z
        // 0, a fixed target rather than the position held here.
        q->transform()->SetLocalPosition(q->transform()->localPosition() +
                                         engine::Vector3(0, 0, -23));
    }
    rail = manager_.railObj.get();
    // Parked 0.7 below the y of -2.3 to which step 2 raises the rails.
    if (rail) rail->transform()->SetPosition(engine::Vector3(0, -3, 11));
    if (angar && engine::Resources::HasPrefab(kTrashPrefab))
        trash = manager_.scene()->Instantiate(engine::Resources::LoadPrefab(kTrashPrefab),
                                              angar->transform());
    qm = &manager_;
}

void QuestLevel6::OnNextDialog(int32_t n) {
    switch (n) {
        case 2: {
            // Stays set until the sequence's last callback. With trash, rails and locomotive all
            // present that is 2 + 1 + 5 = 8 seconds; an absent object leaves out its tween and the
            // later ones start sooner.
            bBlock = true;
            if (DialogLayer* l = DialogPersonsLayer.get()) l->NeedToHide();
            Trigger(son.get(), "FromDefaultToSilence");
            engine::Sequence seq = engine::Sequence::Create();
            if (engine::GameObject* t = trash.get()) {
                seq.Append(engine::DOLocalMoveX(t->transform(), -7, 2));
                engine::Vector3 s = t->transform()->localScale();
                // Join runs the flattening alongside the slide, so both are over after 2 seconds;
                // Append would make it 4.
                seq.Join(engine::DOScale(t->transform(), engine::Vector3(s.x, s.y, 0), 2));
                engine::Ref<engine::GameObject> ref(t);
                seq.AppendCallback([ref] {
                    if (engine::GameObject* g = ref.get()) g->SetActive(false);
                });
            }
            if (engine::GameObject* r = rail.get())
                seq.Append(engine::DOMoveY(r->transform(), -2.3f, 1));
            if (engine::GameObject* q = Quest2.get())
                seq.Append(engine::DOLocalMoveZ(q->transform(), 0, 5));
            // Appended whichever objects exist, so the dialog goes on even when there was nothing
            // to move. bBlock is cleared before the dialog advances, so the next step does not
            // start with it still set.
            seq.AppendCallback([this] {
                bBlock = false;
                if (qm) qm->OnNextDialog();
                if (DialogLayer* l = DialogPersonsLayer.get()) l->NeedToShow();
            });
            break;
        }
        case 3:
            Trigger(son.get(), "FromSilenceToDefault");
            break;
        case 6:
            // Henry has been inactive since Init, so he is switched on before the trigger is sent
            // to him.
            if (henry) henry->SetActive(true);
            Trigger(henry.get(), "LeftToRight");
            Trigger(son.get(), "FromDefaultToSilence");
            break;
        case 7:
            Trigger(son.get(), "FromSilenceToDefault");
            Trigger(henry.get(), "FromDefaultToSilence");
            break;
        case 8:
            Trigger(son.get(), "FromSpeakToDefault");
            Trigger(henry.get(), "FromSilenceToDefault");
            if (DialogLayer* l = DialogPersonsLayer.get()) l->NeedToHide();
            break;
        default:
            break;
    }
}

// Level 6: Henry teaches the first purchase, the boiler.
void QuestLevel7::Init() {
    if (LevelSerializer::isExist()) return;
    DialogPersonsLayer = FindLayer();
    henry = Person(kDialogTweenLeftPrefab, "Henry");
    PlaceAt(henry.get(), 400, 200);
    son = Person(kDialogTweenRightPrefab, "Son");
    PlaceAt(son.get(), -600, 200);
    if (engine::GameObject* b = FindCanvasChild("BuyDetailButton"))
        buyDetailButton = b->GetComponent<engine::ui::Button>();
    if (DialogLayer* l = DialogPersonsLayer.get()) l->NeedToShowImediatly();
    FindBuyDetailButton();
}

// Asks the s_cardBuyButton hook about each object tagged "DetailView" and keeps the first button
// it returns for "Q2_Boiler", switched off until step 2 of the dialog. The old result is dropped
// first, so a failed search leaves it empty. Init searches once, and step 2 tries again if no card
// was found then.
void QuestLevel7::FindBuyDetailButton() {
    boilerBuyButton = {};
    engine::Scene* s = manager_.scene();
    if (!s || !s_cardBuyButton) return;
    for (engine::GameObject* card : s->FindGameObjectsWithTag("DetailView"))
        if (engine::ui::Button* b = s_cardBuyButton(card, "Q2_Boiler")) {
            boilerBuyButton = b;
            b->interactable = false;
            return;
        }
}

void QuestLevel7::OnLight() {
    Dim(henry.get());
}

void QuestLevel7::OnNextDialog(int32_t n) {
    switch (n) {
        case 2:
            if (DialogLayer* l = DialogPersonsLayer.get()) l->NeedToHide();
            Dim(son.get());
            if (!boilerBuyButton) FindBuyDetailButton();
            // Without a boiler card to buy the lesson cannot be finished: the dialog goes on.
            if (engine::ui::Button* b = boilerBuyButton.get()) {
                // Stays set until OnDetailRepair clears it, so this step ends with a repair.
                bBlockDialog = true;
                b->interactable = true;
                if (engine::ui::Button* big = buyDetailButton.get()) {
                    big->interactable = true;
                    big->gameObject()->SetActive(true);
                }
            }
            break;
        case 3:
            Light(son.get());
            break;
        case 4:
            // Both cross over from their Init places within a second: the son from -600 to 300,
            // Henry from 400 to -260.
            engine::DOAnchorPosX(Rect(son.get()), 300, 1).SetEase(engine::Ease::InOutBack);
            engine::DOAnchorPosX(Rect(henry.get()), -260, 1).SetEase(engine::Ease::InOutBack);
            if (DialogLayer* l = DialogPersonsLayer.get()) l->NeedToHideAndDisactivate();
            break;
        default:
            break;
    }
}

void QuestLevel7::OnBuyDetailButton() {
    // Switched off before the press is passed on, so a second press is not forwarded as well. The
    // purchase itself is left to the card's own click handlers, so both buttons take the same
    // path.
    if (engine::ui::Button* big = buyDetailButton.get()) big->interactable = false;
    if (engine::ui::Button* b = boilerBuyButton.get()) b->onClick.Invoke();
}

void QuestLevel7::OnDetailRepair() {
    if (engine::ui::Button* big = buyDetailButton.get()) big->gameObject()->SetActive(false);
    bBlockDialog = false;
}

void QuestLevel8::FindShop() {
    if (engine::GameObject* g = FindCanvasChild("RepairDetails"))
        dm = g->GetComponent<DetailManager>();
    if (!dm) dm = manager_.detailManager;
}

void QuestLevel8::ShowCards(bool animate) {
    if (DetailManager* d = dm.get())
        for (int i = 0; i < 3; ++i)
            d->ShowNewDetail(animate);
}

void QuestLevel8::Init() {
    // Comes before the early return, so the shop is looked up even when a level is saved.
    FindShop();
    if (LevelSerializer::isExist()) return;
    DialogPersonsLayer = FindLayer();
    henry = Person(kDialogTweenLeftPrefab, "Henry");
    PlaceAt(henry.get(), 400, 200);
    BlockCamera(true);
    if (DialogLayer* l = DialogPersonsLayer.get()) l->NeedToShowImediatly();
}

void QuestLevel8::OnNextDialog(int32_t n) {
    // OnDetailRepair sets bPass, so if step 1 comes round again after a purchase it does not deal
    // another three cards.
    if (n == 1 && !bPass) ShowCards(true);
    if (n != 2) return;
    if (engine::ui::RectTransform* rt = Rect(henry.get())) {
        // The callback keeps its own reference instead of reading the member: OnDetailRepair may
        // put a new Henry into `henry` while this slide is still running, and only the old one
        // must be destroyed.
        engine::Ref<engine::GameObject> h = henry;
        engine::DOAnchorPosX(rt, -260, 1)
            .SetUpdate(true)
            .SetEase(engine::Ease::InQuint)
            .OnComplete([h] {
                if (engine::GameObject* g = h.get()) g->scene()->Destroy(g);
            });
    }
    // Init leaves before finding the layer when a level is saved, so it is looked up here on
    // demand.
    if (!DialogPersonsLayer) DialogPersonsLayer = FindLayer();
    if (DialogLayer* l = DialogPersonsLayer.get()) l->NeedToHideAndDisactivate();
    BlockCamera(false);
}

void QuestLevel8::OnDetailRepair() {
    bPass = true;
    if (!DialogPersonsLayer) DialogPersonsLayer = FindLayer();
    // A new Henry is made because step 2 destroys the earlier one. He starts at -260, where that
    // slide ended, and goes back to 400. The camera is blocked again until the next step 2.
    henry = Person(kDialogTweenLeftPrefab, "Henry");
    PlaceAt(henry.get(), -260, 200);
    engine::DOAnchorPosX(Rect(henry.get()), 400, 1)
        .SetUpdate(true)
        .SetEase(engine::Ease::InOutBack);
    if (DialogLayer* l = DialogPersonsLayer.get()) l->NeedToShow();
    BlockCamera(true);
}

void QuestLevelAfter::Init() {
    QuestManager::s_bShowTextDialog = false;
    FindShop();
    const std::string train = QuestTrainInfo::GetCurrentNameOfTrain();
    const auto& p = QuestTrainInfo::questProgress;
    if (p) {
        auto it = p->currentProgress.find(train);
        // GetCurrentNameOfTrain passes over finished groups except the last, which it returns in
        // any case. A finished result therefore means every locomotive is done and there are no
        // cards to deal.
        if (it != p->currentProgress.end() && it->second.isFinished) return;
    }
    ShowCards(false);
}

void RegisterStoryScripts() {
    // The factory parameter is `auto` because each lambda has its own type and returns a different
    // script class.
    auto add = [](const char* name, auto make) { RegisterQuestLevel(name, make); };
    add("QuestLevel1", [](QuestManager& m) { return std::make_unique<QuestLevel1>(m); });
    add("QuestLevel2", [](QuestManager& m) { return std::make_unique<QuestLevel2>(m); });
    add("QuestLevel3", [](QuestManager& m) { return std::make_unique<QuestLevel3>(m); });
    add("QuestLevel5", [](QuestManager& m) { return std::make_unique<QuestLevel5>(m); });
    add("QuestLevel6", [](QuestManager& m) { return std::make_unique<QuestLevel6>(m); });
    add("QuestLevel7", [](QuestManager& m) { return std::make_unique<QuestLevel7>(m); });
    add("QuestLevel8", [](QuestManager& m) { return std::make_unique<QuestLevel8>(m); });
}

}  // namespace game
