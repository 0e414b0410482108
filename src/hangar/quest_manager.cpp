/*
 * Leads a hangar visit from the title screen or a scene load to the next level. Start either waits
 * on the title or goes straight to ShowCurrentQuest, which picks the level's story script, fills
 * the hangar and lightens the picture. From then on taps advance the dialog, a fitted detail
 * reports to OnDetailRepair, and the buttons for leaving appear when the lines run out. Every way
 * out sets its flags first and then darkens the picture, because OnStopFaderDark chooses the next
 * scene by them. Without a fader the step after the fade is called directly.
 */
#include "hangar/quest_manager.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/texture2d.h"
#include "engine/resources/resources.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "hangar/hangar_panels.h"
#include "hangar/quest_level_after.h"
#include "hangar/quest_train_info.h"
#include "level/level_serializer.h"
#include "platform/adverts/ad_manager.h"
#include "platform/localization/localized_text.h"
#include "platform/notifications/notifications.h"
#include "prefabs/game_services_prefabs.h"
#include "progress/game_money.h"
#include "progress/google_play_panel.h"

namespace game {

namespace {

// A phrase with this text is a step of the dialog without words: its box stays hidden, but as the
// key exists OnNextDialog does not take it for the end.
constexpr const char* kAnimationMark = "Animation";

void Show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}

// Replaces whatever was scheduled before, so repeated runs do not pile up reminders. The repeat is
// 24 * 60 * 60 * 1000 = 86,400,000 ms, one day.
void ScheduleDailyReminder() {
    const Localization& loc = Localization::GetInstance();
    ScheduledNotification n;
    n.id = 1;
    n.fireTime = TomorrowAtLocal(std::time(nullptr), 19, 17);
    n.repeatIntervalMs = 86'400'000;
    n.title = loc.Get("TitleNotification");
    n.text = loc.Get("TextNotification");
    n.color[0] = 255;
    n.color[1] = 68;
    n.color[2] = 68;
    n.color[3] = 255;
    n.sound = n.vibrate = n.lights = true;
    n.soundName = "notification";
    n.channel = "default";
    INotifications& service = Notifications();
    service.CancelAll();
    service.Schedule(n);
}

bool Quest2Finished() {
    const auto& p = QuestTrainInfo::questProgress;
    if (!p) return false;
    auto it = p->currentProgress.find("Quest2");
    return it != p->currentProgress.end() && it->second.isFinished;
}

}  // namespace

// Never ends by itself: it checks the sign-in status once a second for as long as the coroutine
// lives.
engine::Routine QuestManager::RefreshGooglePlayButton() {
    for (;;) {
        SetGooglePlayButton();
        // Real time: the title screen and the pause menu stop the game clock.
        co_await engine::WaitRealSeconds(1);
    }
}

void QuestManager::SetGooglePlayButton() {
    using Status = GooglePlayManager::StatusOfAuthentification;
    const Status s = GooglePlayManager::GetStatus();
    // The label and colours are touched only when the status has changed since the last check.
    if (s == curStatusGooglePlay) return;
    if (s == Status::inProgressOfSign) {
        GooglePlaytoProgressSign();
        return;
    }
    if (LocalizedText* label = googlePlaySignText.get()) {
        label->SetPhrase(s == Status::Authentificated ? "GooglePlayLeaderboard" : "GooglePlaySign");
        if (auto* t = label->GetComponent<engine::ui::Text>()) t->color = kGooglePlayLabel;
    }
    if (engine::ui::Button* b = GooglePlayButton.get()) b->interactable = true;
    if (engine::ui::Image* icon = googlePlayImg.get()) icon->color = engine::Color::White();
    curStatusGooglePlay = s;
}

// Also called before Auth, so the button is locked from the tap on. As the status is recorded here
// as in progress, a sign-in that fails counts as a change at the next check and the button comes
// back.
void QuestManager::GooglePlaytoProgressSign() {
    engine::ui::Button* b = GooglePlayButton.get();
    if (b) b->interactable = false;
    if (LocalizedText* label = googlePlaySignText.get()) {
        label->SetPhrase("GooglePlayLoading");
        if (auto* t = label->GetComponent<engine::ui::Text>()) t->color = kGooglePlayLabelSigning;
    }
    if (engine::ui::Image* icon = googlePlayImg.get(); icon && b)
        icon->color = b->colors.disabledColor;
    curStatusGooglePlay = GooglePlayManager::StatusOfAuthentification::inProgressOfSign;
}

void QuestManager::SignGooglePlay() {
    switch (GooglePlayManager::GetStatus()) {
        case GooglePlayManager::StatusOfAuthentification::Authentificated:
            GooglePlayManager::ShowLeaderboard();
            break;
        case GooglePlayManager::StatusOfAuthentification::notAuthentificated:
            GooglePlaytoProgressSign();
            GooglePlayManager::Auth();
            break;
        case GooglePlayManager::StatusOfAuthentification::inProgressOfSign:
            break;
    }
}

// With "6" as the level and n = 3 the key is "Dialog6.3".
std::string QuestManager::DialogName(int32_t n) {
    return "Dialog" + GameMoney::GetInstance().GetLevelAsString() + "." + std::to_string(n);
}

namespace {
// Lifts the pause menu's box by 100 units to make room under it for the game-services panel
// (`below` units with its gap). On a short canvas (21:9) the lift is smaller and, where box and
// panel together are taller than the canvas, both shrink as a whole: they keep 8 units clear of
// the top and bottom edges.
void LiftPauseMenu(engine::ui::RectTransform& box, float below) {
    constexpr float kLift = 100, kEdge = 8;
    const engine::Transform* parent = box.transform()->parent();
    const auto* cover =
        parent ? parent->gameObject()->GetComponent<engine::ui::RectTransform>() : nullptr;
    // With no height known for the parent, the box gets the full lift and keeps its size.
    const float height = cover ? cover->rect().height : 0;
    if (height <= 0) {
        box.anchoredPosition.y += kLift;
        return;
    }
    const float need = box.sizeDelta.y + below;
    const float k = std::min(1.0f, (height - 2 * kEdge) / need);
    box.transform()->SetLocalScale(engine::Vector3(k, k, 1));
    // The space left above the scaled box limits the lift. Take a canvas 540 high, a centred box
    // of 400 and 156 below it: k = 524 / 556 = 0.942 and room = 270 - 8 - 188.5 = 73.5. The box is
    // lifted by 73.5, and the panel then ends at -262, 8 above the bottom edge.
    const float room = height / 2 - kEdge - k * box.sizeDelta.y / 2 - box.anchoredPosition.y;
    box.anchoredPosition.y += std::clamp(room, 0.0f, kLift);
}
}  // namespace

void QuestManager::Start() {
    engine::Time::timeScale = 1;
    engine::Application::keepScreenOn = true;
    // Must come before any fade is asked for, as it tells the fader which manager it works for.
    if (ScreenFader* f = screenFader.get()) f->Init(this);

    // Work done once in a run, before the first quest is shown.
    if (!s_bStartScreeenShown) {
        s_bStartScreeenShown = true;
        AdManager::GetInstance();
        GooglePlayManager::FirstInit();
        ScheduleDailyReminder();
        GameMoney::GetInstance().UpgradeKnownLevels();
        if (!s_bRunOpenedInLevel) {
            if (GooglePlayButton) GooglePlayButton->gameObject()->SetActive(true);
            StartCoroutine(RefreshGooglePlayButton());
            Show(StartPanel, true);
            // The title is there at once, not faded in.
            if (ScreenFader* f = screenFader.get()) f->ToLightImmidiateWithoutCallback();
            // The quest is not set up yet: OnStart darkens the picture, and OnStopFaderDark then
            // shows the quest or, with a saved level, loads that level.
            return;
        }
    }
    // A later visit (or the first of a run that opened in a level): the game-services panel
    // goes under the pause menu, and the quest is set up at once.
    if (engine::ui::RectTransform* pause = panelPause.get()) {
        // As a child of the pause box, the panel moves and shrinks together with it.
        engine::GameObject* g = scene()->Instantiate(
            engine::Resources::LoadPrefab(kGooglePlayPrefab), pause->transform());
        float below = 0;
        if (auto* rt = g ? g->GetComponent<engine::ui::RectTransform>() : nullptr) {
            // Under the menu's box, in the room the lift makes.
            rt->anchorMin = rt->anchorMax = engine::Vector2(0.5f, 0);
            rt->pivot = engine::Vector2(0.5f, 1);
            rt->anchoredPosition = engine::Vector2(0, -16);
            // The gap and the panel's height: a panel of 120 gives 136. It stays 0 when no panel
            // was made.
            below = 16 + rt->sizeDelta.y;
        }
        LiftPauseMenu(*pause, below);
        if (auto* panel = g ? g->GetComponent<GooglePlayPanel>() : nullptr) panel->Show();
    }
    ShowCurrentQuest();
}

engine::GameObject* QuestManager::CreateModel(const std::string& resource,
                                              engine::GameObject* parent, const std::string& name) {
    // Tested before loading, so a missing model is reported and the visit goes on; callers must
    // expect null. A missing parent is reported the same way.
    if (!parent || !engine::Resources::HasPrefab(resource)) {
        engine::Resources::ReportMissing("model", resource);
        return nullptr;
    }
    engine::GameObject* g =
        scene()->Instantiate(engine::Resources::LoadPrefab(resource), parent->transform());
    if (g && !name.empty()) g->name = name;
    return g;
}

// Sets up the visit in a fixed order: script object, hangar, the script's Init, then the fade.
// Init therefore runs with the locomotive and the offered cards already made.
void QuestManager::ShowCurrentQuest() {
    Show(StartPanel, false);
    if (panelDialog) panelDialog->gameObject()->SetActive(true);
    iCurDialog = 0;
    const int32_t level = GameMoney::GetInstance().level;
    const bool saved = LevelSerializer::isExist();
    std::string script = "QuestLevelAfter";
    // From level 4 on the script's number is one ahead of the level's: level 4 runs "QuestLevel5"
    // and level 6 "QuestLevel7". Above 7, and at 7 with a saved level, the default stays.
    switch (level) {
        case 1:
        case 2:
        case 3:
            script = "QuestLevel" + std::to_string(level);
            Show(QuestImageGroup, true);
            break;
        case 4:
            script = "QuestLevel5";
            break;
        case 5:
            script = "QuestLevel6";
            // Level 5 places its locomotive and rails itself, because InitAngar runs only from
            // level 6.
            Show(Angar, true);
            CreateModel("questModels/Quest2", Angar.get(), "Quest2");
            CreateModel("questModels/Quest2Rails", railObj.get(), "");
            break;
        case 6:
            script = "QuestLevel7";
            break;
        case 7:
            script = saved ? "QuestLevelAfter" : "QuestLevel8";
            break;
        default:
            break;
    }
    questLevel = MakeQuestLevel(script, *this);
    if (level >= 6) InitAngar();
    if (level == 6 && !saved) {
        // The boiler lesson: from its third line once the boiler is fitted, else with its card.
        const auto& p = QuestTrainInfo::questProgress;
        // count comes before at, which throws for a missing key.
        const bool boiler = p && p->currentProgress.count("Quest2") &&
                            p->currentProgress.at("Quest2").Has("Q2_Boiler");
        if (boiler) {
            iCurDialog = 3;
        } else if (DetailManager* d = detailManager.get()) {
            d->ShowNewDetail(false);
        }
        // Puts the line up before the fade begins; OnStopFaderLight shows it again afterwards.
        if (s_bShowTextDialog) ShowLine(DialogName(iCurDialog));
    }
    questLevel->Init();
    if (ScreenFader* f = screenFader.get())
        f->ToLight();
    else
        OnStopFaderLight();
}

// Fills the hangar from the stored progress. Deserialize must come first: questProgress is read
// further down without a test for empty.
void QuestManager::InitAngar() {
    Show(Angar, true);
    QuestTrainInfo::Deserialize();
    GooglePlayManager::SyncronizeAchievements();
    // A name chosen by OpenAnotherTrain is kept; the current train only fills an empty one.
    if (s_szObjectName.empty()) s_szObjectName = QuestTrainInfo::GetCurrentNameOfTrain();
    engine::GameObject* model =
        CreateModel("questModels/" + s_szObjectName, Angar.get(), s_szObjectName);
    const QuestTrainInfo::Train* train = QuestTrainInfo::FindTrain(s_szObjectName);
    if (train) CreateModel("questModels/" + train->Rails, railObj.get(), "");
    const auto& progress = *QuestTrainInfo::questProgress;
    auto group = progress.currentProgress.find(s_szObjectName);
    // A finished locomotive is shown whole and the detail shop is not opened for it.
    if (group != progress.currentProgress.end() && group->second.isFinished) {
        if (model) QuestTrainInfo::InitAllGoodTrain(model->transform());
        return;
    }
    if (Angar) QuestTrainInfo::InitTrains(Angar->transform());
    if (DetailManager* d = detailManager.get(); d && train) {
        d->gameObject()->SetActive(true);
        d->InitDetails(*train, progress);
    }
}

// Shows the text of that key, or hides the box when the key is empty, has no translation or marks
// an animation. The key is remembered even without text, so that UpdateTranslation can redraw the
// line; an empty key leaves it nothing to redraw.
void QuestManager::ShowLine(const std::string& phrase) {
    szCurDialogName = phrase;
    phraseName = phrase;
    std::optional<std::string> text;
    if (!phrase.empty()) text = Localization::GetInstance().GetTranslation(phrase);
    if (engine::ui::Text* t = textDialog.get()) {
        t->SetText(text && *text != kAnimationMark ? *text : "");
        // The text's box shows only while there is a line in it.
        if (engine::Transform* box = t->transform()->parent())
            box->gameObject()->SetActive(text && !text->empty() && *text != kAnimationMark);
    }
}

// Locks or unlocks the buttons without hiding them; ShowLeaveButtons decides whether they are
// seen.
void QuestManager::SetLeaveButtonsInteractable(bool on) {
    if (engine::ui::Button* b = startLevelButton.get()) b->interactable = on;
    if (bookButton) {
        if (auto* b = bookButton->GetComponent<engine::ui::Button>()) b->interactable = on;
    }
}

// The medal book appears only once "Quest2" is finished, the start button without any condition.
void QuestManager::ShowLeaveButtons() {
    if (startLevelButton) startLevelButton->gameObject()->SetActive(true);
    Show(bookButton, Quest2Finished());
}

// Begins the dialog once the picture is light. The script hears of it before the line is shown.
void QuestManager::OnStopFaderLight() {
    if (s_bShowTextDialog) {
        if (questLevel) questLevel->OnLight();
        ShowLine(DialogName(iCurDialog));
        // A level without a dialog: the first missing line ends it.
        if (!Localization::GetInstance().Has(szCurDialogName)) {
            ShowLine("");
            ShowLeaveButtons();
        }
    } else {
        // With the dialog switched off the player may leave at once.
        ShowLine("");
        ShowLeaveButtons();
        iCurDialog = kNoDialog;
    }
    // Only now does the panel take taps, so none can advance the dialog while the picture is still
    // fading in.
    if (engine::ui::Image* p = panelDialog.get()) p->raycastTarget = true;
}

void QuestManager::OnNextDialog() {
    if (questLevel) {
        // Tested before the count goes up, so a tap during an animation is dropped and does not
        // skip a line.
        if (questLevel->IsNextDialogNeedWait()) return;
        ++iCurDialog;
        questLevel->OnNextDialog(iCurDialog);
    } else {
        ++iCurDialog;
    }
    const std::string name = DialogName(iCurDialog);
    // The first number without a phrase ends the dialog: with "Dialog6.4" as the last key, the tap
    // that makes iCurDialog 5 brings the buttons for leaving.
    if (Localization::GetInstance().Has(name)) {
        ShowLine(name);
    } else {
        ShowLeaveButtons();
        ShowLine("");
    }
    if (engine::GameObject* medal = medalAnimation.get()) {
        // The ceremony ends with this tap: the medal flies into the book, the detail panel
        // slides away.
        if (bookButton) medal->transform()->SetParent(bookButton->transform(), true);
        engine::DOAnchorPos(medal->GetComponent<engine::ui::RectTransform>(), engine::Vector2(0),
                            1.1f)
            .SetUpdate(true);
        engine::DOScale(medal->transform(), 0.0f, 1.1f).SetUpdate(true);
        // Later than the 1.1 seconds of both tweens, so they end before their target is gone.
        scene()->Destroy(medal, 1.5f);
        if (DetailManager* d = detailManager.get()) {
            // The panel goes about 2 seconds after the tap, 1 of delay and 1 of sliding; the Ref
            // covers its being destroyed earlier.
            engine::Ref<engine::GameObject> panel(d->gameObject());
            engine::DOAnchorPosX(d->GetComponent<engine::ui::RectTransform>(), 510, 1)
                .SetDelay(1)
                .SetUpdate(true)
                .OnComplete([panel] {
                    if (engine::GameObject* g = panel.get()) g->scene()->Destroy(g);
                });
        }
        // Cleared so that the next tap does not end the same ceremony again.
        medalAnimation = {};
        SetLeaveButtonsInteractable(true);
    }
}

void QuestManager::UpdateTranslation(const std::optional<std::string>& /*translation*/) {
    // Called at every enable, before the scene is set up: only a line on show is redrawn.
    if (szCurDialogName.empty()) return;
    ShowLine(szCurDialogName);
}

// Leaves the title screen. The button is locked so that a second tap during the fade does nothing.
void QuestManager::OnStart() {
    if (engine::ui::Button* b = startGameButton.get()) b->interactable = false;
    if (ScreenFader* f = screenFader.get())
        f->ToDark();
    else
        OnStopFaderDark();
}

// bStartLevel must be set before the fade: without it, and without a saved level, OnStopFaderDark
// would show the quest again.
void QuestManager::OnStartLevelButton() {
    QuestTrainInfo::updateMinMoneyValue();
    bStartLevel = true;
    SetLeaveButtonsInteractable(false);
    if (ScreenFader* f = screenFader.get())
        f->ToDark();
    else
        OnStopFaderDark();
}

// Loads the hangar anew for another locomotive; the name set here is the one InitAngar then uses.
void QuestManager::OpenAnotherTrain(const std::string& szTrain) {
    bReopenForAnotherTrain = true;
    s_szObjectName = szTrain;
    if (ScreenFader* f = screenFader.get())
        f->ToDark();
    else
        OnStopFaderDark();
}

void QuestManager::OnBuyDetailButton() {
    if (questLevel) questLevel->OnBuyDetailButton();
}

// Goes one of two ways after a repair: if it finished the quest, the medal ceremony begins and
// nothing else happens, otherwise the level decides what follows.
void QuestManager::OnDetailRepair(const std::string& szNameInternal) {
    QuestTrainInfo::updateMinMoneyValue();
    const auto& p = QuestTrainInfo::questProgress;
    if (szNameInternal.size() >= 2 && szNameInternal[0] == 'Q' && p) {
        // The quest is read from the name's second character, so "Q2_Boiler" belongs to "Quest2".
        // Only one character is taken, so quest numbers have a single digit.
        auto it = p->currentProgress.find(std::string("Quest") + szNameInternal[1]);
        if (it != p->currentProgress.end() && it->second.isFinished) {
            // The medal ceremony; it waits for the next tap on the dialog panel.
            if (engine::ui::RectTransform* place = medalPlacement.get()) {
                place->gameObject()->SetActive(true);
                if (DetailManager* d = detailManager.get()) d->MoveRepairedToCenter();
                engine::GameObject* medal =
                    CreateModel("Medals/MedalPrefab", place->gameObject(), "MedalPrefab");
                if (medal) {
                    engine::Transform* face = medal->transform()->Find("Medal");
                    if (auto* img =
                            face ? face->gameObject()->GetComponent<engine::ui::Image>() : nullptr)
                        img->sprite = engine::Resources::Load<engine::Sprite>(
                            std::string("Medals/Quest") + szNameInternal[1]);
                    // A tap on the medal goes on to the dialog panel, which ends the ceremony.
                    for (auto* g : medal->GetComponentsInChildren<engine::ui::Graphic>(true))
                        g->raycastTarget = false;
                    // The medal starts at a tenth of its size and grows to full size in 1.2
                    // seconds.
                    medal->transform()->SetLocalScale(engine::Vector3(0.1f));
                    engine::DOScale(medal->transform(), 1.0f, 1.2f).SetUpdate(true);
                }
                // Stays empty when the prefab is missing; the buttons for leaving are then not
                // locked, as no tap would come to unlock them.
                medalAnimation = medal;
            }
            // Until the tap that ends the ceremony (none without a medal to show).
            if (medalAnimation) SetLeaveButtonsInteractable(false);
            return;
        }
    }
    const int32_t level = GameMoney::GetInstance().level;
    // Below level 6 a repair has no sequel here. At 6 only the script reacts; from 7 on the next
    // card and a closing line follow.
    if (level < 6) return;
    if (questLevel) questLevel->OnDetailRepair();
    if (level == 6) return;
    DetailManager* d = detailManager.get();
    // False both when no detail is left and when there is no shop; either way the finishing line
    // is shown.
    const bool added = d && d->ShowNewDetail(true);
    ShowLine(added ? "DialogAfterNewDetail.0" : "DialogAfterFinish.0");
    // The next tap makes it 2 and looks up DialogName(2); if there is no such phrase, the buttons
    // hidden below come back.
    iCurDialog = 1;
    if (startLevelButton) startLevelButton->gameObject()->SetActive(false);
    Show(bookButton, false);
}

void QuestManager::OnStopFaderDark() {
    // Tested first, so that neither a saved level nor bStartLevel can turn the visit to another
    // locomotive into a level start.
    if (bReopenForAnotherTrain) {
        engine::SceneManager::LoadScene(kHangarScene);
    } else if (bStartLevel || LevelSerializer::isExist()) {
        engine::SceneManager::LoadScene(kLevelScene);
    } else {
        ShowCurrentQuest();
    }
}

}  // namespace game
