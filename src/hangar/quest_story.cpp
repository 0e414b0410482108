/*
 * Stages the story scenes of four level scripts and holds the lookups and animations they share.
 * Init finds the dialog layer, sets up the pictures and creates the cast, so it has to run before
 * the other calls, which use the references it fills. OnLight and OnNextDialog then fire animator
 * triggers, the latter chosen by the dialog line's number. While a picture zooms away,
 * bBlockDialog tells the controller to wait, and the end of the tween clears it. Missing pictures
 * or cast members are skipped, so the line numbers still run through.
 */
#include "hangar/quest_story.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/animator.h"
#include "engine/render/texture2d.h"
#include "engine/resources/resources.h"
#include "engine/tween/sequence.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/ratio_fitter.h"
#include "hangar/dialog_layer.h"
#include "hangar/quest_manager.h"
#include "prefabs/hangar_prefabs.h"
#include "prefabs/story_prefabs.h"

namespace game {

using engine::Color;
using engine::Vector3;

namespace {

// Shifts relative to the current position, so repeated calls add up.
void Move(engine::GameObject* g, float dx) {
    if (!g) return;
    if (auto* rt = g->GetComponent<engine::ui::RectTransform>()) rt->anchoredPosition.x += dx;
}

void SetShown(engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

// The picture scales to 2 in 2 seconds and fades out from half a second on; then `done`.
void ZoomAndFade(std::initializer_list<engine::ui::Graphic*> pictures, std::function<void()> done) {
    engine::Sequence seq = engine::Sequence::Create();
    bool first = true;
    for (engine::ui::Graphic* g : pictures) {
        if (!g) continue;
        // Join runs a tween alongside the one appended before it, so the first picture that exists
        // must be appended. With a null first entry, the second picture takes that role.
        if (first)
            seq.Append(engine::DOScale(g->transform(), 2.0f, 2));
        else
            seq.Join(engine::DOScale(g->transform(), 2.0f, 2));
        first = false;
    }
    for (engine::ui::Graphic* g : pictures) {
        if (!g) continue;
        // Only alpha changes in the target, so the picture keeps its tint while it fades.
        Color clear = g->color;
        clear.a = 0;
        // Insert takes a time from the start of the sequence: 0.5 + 1.5 = 2 seconds, so the fade
        // ends together with the zoom.
        seq.Insert(0.5f, engine::DOColor(g, clear, 1.5f));
    }
    // With no picture at all, an empty 2 seconds keeps the timing, and the callback still comes to
    // release the dialog.
    if (first) seq.AppendInterval(2);
    seq.AppendCallback(std::move(done));
}

}  // namespace

void QuestStory::Trigger(engine::GameObject* person, const char* trigger) {
    if (!person) return;
    if (auto* a = person->GetComponent<engine::Animator>()) a->SetTrigger(trigger);
}

// Poses the person as a listener; Light undoes it with full scale and no tint. Both do nothing for
// an object without a StoryPerson.
void QuestStory::Dim(engine::GameObject* person) {
    if (auto* p = person ? person->GetComponent<StoryPerson>() : nullptr)
        p->Pose(kSilenceScale, kSilenceTint);
}

void QuestStory::Light(engine::GameObject* person) {
    if (auto* p = person ? person->GetComponent<StoryPerson>() : nullptr)
        p->Pose(1, Color::White());
}

// The path is relative to the Canvas object; null when the scene, the canvas or the child is
// missing.
engine::GameObject* QuestStory::FindCanvasChild(const char* path) const {
    engine::Scene* s = manager_.scene();
    engine::GameObject* canvas = s ? s->Find("Canvas") : nullptr;
    engine::Transform* t = canvas ? canvas->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

DialogLayer* QuestStory::FindLayer() const {
    engine::GameObject* g = FindCanvasChild("DialogPersonsLayer");
    return g ? g->GetComponent<DialogLayer>() : nullptr;
}

// Reuses a picture object already in the story group and switches it on; null when the group, the
// child or its Image is missing.
engine::ui::Image* QuestStory::Picture(const char* name, const std::string& sprite, float aspect,
                                       bool opaque) const {
    engine::GameObject* group = manager_.QuestImageGroup.get();
    engine::Transform* t = group ? group->transform()->Find(name) : nullptr;
    auto* img = t ? t->gameObject()->GetComponent<engine::ui::Image>() : nullptr;
    if (!img) return nullptr;
    img->gameObject()->SetActive(true);
    img->overrideSprite = engine::Resources::Load<engine::Sprite>(sprite);
    // When not opaque, the tint is reset to white but the present alpha stays, so a faded picture
    // remains faded.
    img->color = opaque ? Color::White() : Color(1, 1, 1, img->color.a);
    if (auto* fit = img->GetComponent<engine::ui::RatioFitter>()) fit->aspectRatio = aspect;
    return img;
}

// The cast lives under the dialog layer. Without that layer this returns null, and the later
// Trigger, Move and SetShown calls on the person do nothing.
engine::GameObject* QuestStory::Person(const char* prefab, const char* name) const {
    DialogLayer* layer = FindLayer();
    return layer ? CreateStoryPerson(layer->transform(), prefab, name) : nullptr;
}

void QuestStory::BlockCamera(bool on) const {
    if (manager_.cameraBlock) manager_.cameraBlock(on);
}

// Level 1: the family's house, then its home; father and son, Henry passing by.
void QuestLevel1::Init() {
    DialogPersonsLayer = FindLayer();
    imageInternalHome = Picture("QuestFullScreenImage", "questImages/level1.2", 1.87265f, true);
    imageExternalHouse = Picture("QuestFullScreenImage2", "questImages/level1.1", 1.499f, true);
    father = Person(kDialogLeftPrefab, "Father");
    son = Person(kDialogRightPrefab, "Son");
    henry = Person(kDialogRightPrefab, "Henry");
    Move(henry.get(), -350);
    SetShown(henry.get(), false);
}

void QuestLevel1::OnNextDialog(int32_t n) {
    switch (n) {
        case 1:
            if (DialogLayer* l = DialogPersonsLayer.get()) l->NeedToShow();
            Trigger(father.get(), "LeftToRight");
            Trigger(son.get(), "RightToLeft");
            // Set before the tween starts and cleared by its callback about 2 seconds later, so
            // the next line waits for the house picture to go.
            bBlockDialog = true;
            ZoomAndFade({imageExternalHouse.get()}, [this] { bBlockDialog = false; });
            break;
        case 2:
            Trigger(father.get(), "FromDefaultToSpeak");
            Trigger(son.get(), "FromDefaultToSilence");
            break;
        case 3:
            SetShown(henry.get(), true);
            Trigger(henry.get(), "RightToLeft");
            break;
        case 4:
            Trigger(father.get(), "FromSpeakToSilence");
            Trigger(son.get(), "FromSilenceToSpeak");
            // Moves him on from his earlier -350 offset before the exit animation plays; level 3
            // uses the opposite sign for an exit to the left.
            Move(henry.get(), kLeaveDistance);
            Trigger(henry.get(), "LeftToRightAndFinish");
            break;
        case 5:
            Trigger(father.get(), "FromSilenceToDefault");
            Trigger(son.get(), "FromSpeakToDefault");
            break;
        default:
            break;
    }
}

// Level 2: the father alone at home.
void QuestLevel2::Init() {
    DialogPersonsLayer = FindLayer();
    // This script shows one picture, so the other full-screen one is switched off.
    if (engine::GameObject* g = manager_.QuestImageGroup.get())
        if (engine::Transform* t = g->transform()->Find("QuestFullScreenImage"))
            t->gameObject()->SetActive(false);
    questFullScreenImage2 =
        Picture("QuestFullScreenImage2", "questImages/level1.2", 1.87265f, true);
    father = Person(kDialogLeftPrefab, "Father");
}

void QuestLevel2::OnLight() {
    if (DialogLayer* l = DialogPersonsLayer.get()) l->NeedToShow();
    Trigger(father.get(), "LeftToRight");
}

// Level 3: the uncle's visit with the newspaper; home and paper give way to the workshop.
void QuestLevel3::Init() {
    DialogPersonsLayer = FindLayer();
    imageParovoz = Picture("QuestFullScreenImage", "questImages/level2.2", 2.181818f, true);
    imageHome = Picture("QuestFullScreenImage2", "questImages/level1.2", 1.87265f, true);
    if (engine::GameObject* g = manager_.QuestImageGroup.get())
        if (engine::Transform* t = g->transform()->Find("QuestFullScreenImageAnimationObj");
            t && engine::Resources::HasPrefab(kNewsPrefab))
            imageNews =
                manager_.scene()->Instantiate(engine::Resources::LoadPrefab(kNewsPrefab), t);
    henry = Person(kDialogLeftPrefab, "Henry");
    unkle = Person(kDialogLeftPrefab, "Unkle");
    SetShown(unkle.get(), false);
    son = Person(kDialogRightPrefab, "Son");
    if (DialogLayer* l = DialogPersonsLayer.get()) l->NeedToShowImediatly();
    // Those already there when the story opens stand in their places.
    for (engine::GameObject* g : {henry.get(), son.get()})
        if (auto* p = g ? g->GetComponent<StoryPerson>() : nullptr)
            if (engine::ui::Image* img = p->image.get())
                img->rectTransform()->anchoredPosition.x = 0;
}

void QuestLevel3::OnLight() {
    Trigger(son.get(), "FromDefaultToSilence");
}

void QuestLevel3::OnNextDialog(int32_t n) {
    switch (n) {
        case 1:
            Move(henry.get(), -kLeaveDistance);
            Trigger(henry.get(), "RightToLeftAndFinish");
            SetShown(unkle.get(), true);
            Trigger(unkle.get(), "LeftToRight");
            break;
        case 2: {
            bBlockDialog = true;
            // Null when the newspaper was not created; ZoomAndFade then skips it and zooms the
            // home picture alone.
            engine::ui::Graphic* news =
                imageNews ? imageNews->GetComponent<engine::ui::Graphic>() : nullptr;
            ZoomAndFade({imageHome.get(), news}, [this] { bBlockDialog = false; });
            break;
        }
        case 4:
            Trigger(unkle.get(), "FromDefaultToSilence");
            Trigger(son.get(), "FromSilenceToSpeak");
            break;
        case 5:
            Trigger(unkle.get(), "FromSilenceToDefault");
            Trigger(son.get(), "FromSpeakToDefault");
            if (DialogLayer* l = DialogPersonsLayer.get()) l->NeedToHide();
            break;
        default:
            break;
    }
}

// Level 4: the workshop full of junk.
void QuestLevel5::Init() {
    DialogPersonsLayer = FindLayer();
    unkle = Person(kDialogLeftPrefab, "Unkle");
    son = Person(kDialogRightPrefab, "Son");
    // Both are present from the start, so their images are put at x = 0 instead of being brought
    // in by an entrance trigger.
    for (engine::GameObject* g : {unkle.get(), son.get()})
        if (auto* p = g ? g->GetComponent<StoryPerson>() : nullptr)
            if (engine::ui::Image* img = p->image.get())
                img->rectTransform()->anchoredPosition.x = 0;
    if (DialogLayer* l = DialogPersonsLayer.get()) l->NeedToShowImediatly();
    BlockCamera(true);
    angar = manager_.Angar.get();
    SetShown(angar.get(), true);
    // The rail is hidden while the junk fills the workshop.
    SetShown(manager_.railObj.get(), false);
    // The junk is made a child of the workshop object, so it is shown, hidden and moved with it.
    if (angar && engine::Resources::HasPrefab(kTrashPrefab))
        manager_.scene()->Instantiate(engine::Resources::LoadPrefab(kTrashPrefab),
                                      angar->transform());
}

void QuestLevel5::OnLight() {
    Trigger(son.get(), "FromDefaultToSilence");
}

void QuestLevel5::OnNextDialog(int32_t n) {
    if (n == 3) {
        Trigger(son.get(), "FromSilenceToSpeak");
        Trigger(unkle.get(), "FromDefaultToSilence");
    } else if (n == 4) {
        Trigger(son.get(), "FromSpeakToDefault");
        Trigger(unkle.get(), "FromSilenceToDefault");
        // The layer is told to hide once both have been sent back to Default.
        if (DialogLayer* l = DialogPersonsLayer.get()) l->NeedToHide();
    }
}

}  // namespace game
