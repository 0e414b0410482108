/*
 * Runs a dialog from request to removal. Open adds the component, and Init finds the panel, makes
 * the picture and schedules StartTutorial, which takes the panel, queues or retries. Taps then go
 * through ClickNext until a line has no text; Close plays the exit, and Finish gives back the game
 * speed and the panel and starts the next dialog in the queue. The owner and the queue are static,
 * and the panel with its button is shared too, so each dialog must set them up on opening and
 * release them on closing.
 */
#include "levels/level_begin_dialog.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "flow/main_camera_script.h"
#include "levels/level_dialog_request.h"
#include "platform/localization/localization.h"
#include "prefabs/person_dialog_prefab.h"
#include "progress/localized_text_quarnel.h"
#include "tutorials/feature_tutorial.h"

namespace game {

namespace {

using engine::Color;

engine::ui::RawImage* Dimming(engine::GameObject* panel) {
    return panel ? panel->GetComponent<engine::ui::RawImage>() : nullptr;
}

void SetDim(engine::GameObject* panel, Color c) {
    if (engine::ui::RawImage* img = Dimming(panel)) img->color = c;
}

// A real-time fade of the panel's dimming layer; dies with the panel.
engine::Tween FadeDim(engine::GameObject* panel, float alpha, float seconds) {
    // The callbacks hold a Ref, so one that runs after the image has gone reads clear and writes
    // nothing. The fade has to run in real time because ClickNext stops the game clock before
    // starting it.
    engine::Ref<engine::ui::RawImage> img = Dimming(panel);
    return engine::Tween::To<Color>([img] { return img ? img->color : Color::Clear(); },
                                    [img](const Color& c) {
                                        if (img) img->color = c;
                                    },
                                    Color(0, 0, 0, alpha), seconds)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true)
        .SetTarget(panel);
}

// A real-time slide of a picture's anchored x; dies with the picture.
engine::Tween SlideX(engine::GameObject* picture, float x, float seconds) {
    engine::Ref<engine::ui::RectTransform> rt =
        picture ? picture->GetComponent<engine::ui::RectTransform>() : nullptr;
    return engine::Tween::To<float>([rt] { return rt ? rt->anchoredPosition.x : 0.0f; },
                                    [rt](const float& v) {
                                        if (rt) rt->anchoredPosition.x = v;
                                    },
                                    x, seconds)
        .SetEase(engine::Ease::InOutBack)
        .SetUpdate(true)
        .SetTarget(picture);
}

bool Shown(const engine::Ref<engine::GameObject>& o) {
    return o && o->activeSelf();
}

// A missing translation and an empty one both count as no text, which is how ClickNext finds the
// end of a dialog.
bool HasText(const std::string& phrase) {
    const auto text = Localization::GetInstance().GetTranslation(phrase);
    return text && !text->empty();
}

}  // namespace

void LevelBeginDialog::Start() {
    // The timed call and the taps drive the dialog, so the component can stay disabled.
    SetEnabled(false);
}

LevelBeginDialog* LevelBeginDialog::InitForCity(uint8_t clr, uint8_t pos_of_field) {
    bForCity = true;
    clrOfCity = clr;
    posOfCity = pos_of_field;
    return this;
}

void LevelBeginDialog::Init(float timeout, const std::string& person_name, int32_t in_level_num,
                            const std::string& szAdditionalPrefix) {
    level_num = in_level_num;
    m_szAdditionalPrefix = szAdditionalPrefix;
    go_this = this;
    engine::Scene* s = scene();
    if (engine::GameObject* cam = s->Find("Main Camera"))
        mainCamera = cam->GetComponent<MainCameraScript>();
    engine::GameObject* canvas = s->Find("Canvas");
    engine::Transform* panelT = canvas ? canvas->transform()->Find("TutorialPanel") : nullptr;
    levelBeginPanel = panelT ? panelT->gameObject() : nullptr;
    // Under an open dialog or tutorial the panel stays as it is; this one clears it when it opens.
    if (!Owner() && !FeatureTutorial::Current()) SetDim(levelBeginPanel.get(), Color(0, 0, 0, 0));
    if (panelT) {
        imgPerson = CreatePerson(*s, panelT, person_name);
        if (engine::Transform* t = panelT->Find("PanelTutorialDialog/TextTutorial"))
            dialogText = t->gameObject()->GetComponent<LocalizedTextQuarnel>();
    }
    Invoke(
        "StartTutorial", [this] { StartTutorial(); }, timeout);
}

// Level 6 with prefix "town1" gives "Level6.town1.0" at step 0, and with an empty prefix
// "Level6.begin.0". A city of colour 3 at place 5 gives "NewCity.3", then "NewCityPos.5", then a
// phrase meant to have no text, which ends the dialog.
std::string LevelBeginDialog::PhraseName(int32_t step) const {
    if (bForCity) {
        if (step == 0) return "NewCity." + std::to_string(clrOfCity);
        if (step == 1) return "NewCityPos." + std::to_string(posOfCity);
        return "Empty111";
    }
    return "Level" + std::to_string(level_num) + "." +
           (m_szAdditionalPrefix.empty() ? std::string("begin") : m_szAdditionalPrefix) + "." +
           std::to_string(step);
}

void LevelBeginDialog::StartTutorial() {
    engine::GameObject* panel = levelBeginPanel.get();
    // Without a panel the dialog does not open: it takes no ownership and leaves the game running.
    if (!panel) return;
    // A queued dialog sets no timer; the open one starts it from Finish, through OpenNextWaiting.
    if (LevelBeginDialog* owner = Owner(); owner && owner != this) {
        s_waiting.emplace_back(this);
        return;
    }
    // A feature tutorial holds the panel (it fell due in the same frame): try again once it has
    // given the game back.
    if (FeatureTutorial::Current()) {
        Invoke(
            "StartTutorial", [this] { StartTutorial(); }, FeatureTutorial::kBusyRetrySeconds);
        return;
    }
    TakePanel();
    if (engine::GameObject* box =
            dialogText ? dialogText->transform()->parent()->gameObject() : nullptr)
        box->SetActive(true);
    if (auto* button = panel->GetComponent<engine::ui::Button>()) {
        // The button is shared, so listeners left on it would answer this dialog's taps as well.
        button->onClick.RemoveAllListeners();
        // The panel may outlive this dialog (its host removed first): the tap then does nothing.
        engine::Ref<LevelBeginDialog> self = this;
        button->onClick.AddListener([self] {
            if (LevelBeginDialog* d = self.get()) d->ClickNext(engine::Input::mousePosition());
        });
    }
    ClickNext(engine::Input::mousePosition());
}

void LevelBeginDialog::TakePanel() {
    s_owner = this;
    open_ = true;
    // Finish leaves the layer fully black, so it is cleared here for the fade to rise from 0 to
    // kDimAlpha.
    SetDim(levelBeginPanel.get(), Color(0, 0, 0, 0));
}

void LevelBeginDialog::ClickNext(engine::Vector2 /*pos*/) {
    // curStep is the line about to be shown; it moves on only after the text is set, so closing
    // leaves it unchanged.
    const std::string phrase = PhraseName(curStep);
    if (curStep == 0) {
        engine::Time::timeScale = 0;
        engine::GameObject* panel = levelBeginPanel.get();
        if (panel) {
            panel->SetActive(true);
            FadeDim(panel, kDimAlpha, kSlide);
        }
        if (engine::GameObject* picture = imgPerson.get())
            SlideX(picture, kPersonSpeakingX, kSlide);
    } else if (!HasText(phrase)) {
        Close();
        return;
    }
    if (LocalizedTextQuarnel* text = dialogText.get()) text->SetPhrase(phrase);
    ++curStep;
}

void LevelBeginDialog::Close() {
    engine::GameObject* panel = levelBeginPanel.get();
    // The listeners go first: a tap during the closing second would otherwise reach ClickNext and
    // close the dialog again.
    if (panel)
        if (auto* button = panel->GetComponent<engine::ui::Button>())
            button->onClick.RemoveAllListeners();
    if (engine::GameObject* picture = imgPerson.get()) SlideX(picture, kPersonOffScreenX, kSlide);
    if (LocalizedTextQuarnel* text = dialogText.get())
        text->transform()->parent()->gameObject()->SetActive(false);
    // With no panel there is no fade whose end could call Finish, and the game would stay paused.
    if (!panel) {
        Finish();
        return;
    }
    engine::Ref<LevelBeginDialog> self = this;
    FadeDim(panel, 0, kSlide).OnComplete([self] {
        if (LevelBeginDialog* d = self.get()) d->Finish();
    });
}

void LevelBeginDialog::Finish() {
    MainCameraScript* cam = mainCamera.get();
    // Escape opened the pause menu while the dialog closed: its Resume gives the speed back.
    const bool paused = cam && (Shown(cam->pausePanel) || Shown(cam->settingsPanel));
    // Read now rather than stored at opening, so a speed chosen meanwhile is kept; without a
    // controller the speed is 1.
    if (!paused) engine::Time::timeScale = cam ? cam->currentTimeScale : 1;
    if (engine::GameObject* panel = levelBeginPanel.get()) {
        SetDim(panel, Color(0, 0, 0, 1));
        panel->SetActive(false);
    }
    engine::Scene* s = scene();
    if (engine::GameObject* picture = imgPerson.get()) s->Destroy(picture);
    imgPerson = nullptr;
    open_ = false;
    // Must come before OpenNextWaiting: while this dialog is still the owner, the next one's
    // StartTutorial would put itself back in the queue.
    if (Owner() == this) s_owner = nullptr;
    if (LevelBeginDialog* self = go_this.get()) s->Destroy(self);
    // A static call that touches no member, so it can follow the removal of this component.
    OpenNextWaiting();
}

void LevelBeginDialog::OpenNextWaiting() {
    // Dialogs that have gone while waiting are dropped. The entry is popped before StartTutorial,
    // which may itself add to the queue, and the loop ends after one live dialog so that the
    // others keep their turn.
    while (!s_waiting.empty()) {
        LevelBeginDialog* next = s_waiting.front().get();
        s_waiting.pop_front();
        if (next) {
            next->StartTutorial();
            return;
        }
    }
}

LevelBeginDialog* LevelBeginDialog::Open(engine::GameObject* host,
                                         const LevelDialogRequest& request) {
    if (!host) return nullptr;
    auto* d = host->AddComponent<LevelBeginDialog>();
    // A colour above 0 marks a city announcement; otherwise the phrases come from the level and
    // prefix. The choice is made before Init schedules the opening.
    if (request.cityColour > 0)
        d->InitForCity(static_cast<uint8_t>(request.cityColour),
                       static_cast<uint8_t>(request.cityPlace));
    d->Init(request.timeout, request.character, request.level, request.prefix);
    return d;
}

void InstallLevelBeginDialog() {
    // Has to be installed before the first request, since a request without an opener is only
    // logged.
    LevelDialogs::opener = [](engine::GameObject* host, const LevelDialogRequest& r) {
        LevelBeginDialog::Open(host, r);
    };
}

}  // namespace game
