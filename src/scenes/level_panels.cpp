#include "scenes/level_panels.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/font.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/game_pause.h"
#include "flow/level_panels.h"
#include "flow/main_camera_script.h"
#include "flow/screen_fader.h"
#include "level/repair_asker.h"
#include "level/startup.h"
#include "platform/localization/localized_text.h"
#include "prefabs/panel_kit.h"
#include "progress/localized_text_quarnel.h"
#include "scenes/level_bonus_buttons.h"
#include "scenes/level_scene.h"
#include "scenes/level_strips.h"
#include "scenes/settings_screen.h"
#include "track/rail_destroyer.h"

namespace game {

namespace {

using engine::Color;
using engine::Ref;
using engine::Vector2;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using namespace panel_kit;

constexpr Vector2 kCentre(0.5f);
constexpr Vector2 kTop(0.5f, 1);
constexpr Vector2 kBottom(0.5f, 0);
const Color kLossInk = Color::Hex(0xB3152B);

RectTransform* Rect(Button* b) {
    return b->GetComponent<RectTransform>();
}
RectTransform* LabelRect(Button* b) {
    return b->transform()->Find("Text")->gameObject()->GetComponent<RectTransform>();
}

// Lays the shown buttons out top-down from `top`, `pitch` apart; returns where the next row
// would go.
float StackColumn(const std::vector<Button*>& buttons, float top, float pitch) {
    for (Button* b : buttons) {
        if (!b->gameObject()->activeSelf()) continue;
        Rect(b)->anchorMin = Rect(b)->anchorMax = Rect(b)->pivot = kTop;
        Rect(b)->anchoredPosition = Vector2(0, -top);
        top += pitch;
    }
    return top;
}

// A column of buttons in a box, laid out again whenever its panel opens: the level script may
// hide one of them (the hangar button of the first levels) after the scene is built. When every
// button is shown the rows close up, so that the box stays within maxHeight, and on a short
// canvas (21:9, where it is about 630 units high) within the panel's height less screenRoom.
class ButtonColumn : public engine::Component {
  public:
    std::vector<Ref<Button>> buttons;
    Ref<RectTransform> box;
    float top = 0, pitch = 0, height = 0, bottomMargin = 0, maxHeight = 0, screenRoom = 0;

    void OnEnable() override {
        std::vector<Button*> shown;
        for (const Ref<Button>& b : buttons)
            if (Button* p = b.get(); p && p->gameObject()->activeSelf()) shown.push_back(p);
        if (shown.empty()) return;
        const auto rows = static_cast<float>(shown.size());
        // The panel covers the canvas, so its height is the screen's in canvas units.
        float limit = maxHeight;
        if (auto* panel = GetComponent<RectTransform>(); panel && screenRoom > 0) {
            const float fit = panel->rect().height - screenRoom;
            if (fit > 0 && (limit <= 0 || fit < limit)) limit = fit;
        }
        const float natural = top + (rows - 1) * pitch + height + bottomMargin;
        const float k = natural > limit && limit > 0
                            ? (limit - top - bottomMargin) / ((rows - 1) * pitch + height)
                            : 1.0f;
        for (Button* b : shown)
            Rect(b)->sizeDelta.y = height * k;
        const float bottom = StackColumn(shown, top, pitch * k);
        // The box ends under the last button shown.
        if (RectTransform* r = box.get())
            r->sizeDelta.y = bottom - pitch * k + height * k + bottomMargin;
    }
};

// "x2" on a dark disc: how many 7-year extensions are stored.
Text* CountBadge(engine::Scene& s, engine::Transform* parent, Vector2 at, Vector2 pos, float size) {
    Image* disc = engine::ui::CreateImage(s, "CountBadge", parent, Vector2(size), kInk);
    disc->sprite = DiscSprite();
    disc->raycastTarget = false;
    Anchor(disc->rectTransform(), at, pos, Vector2(size));
    Text* count = engine::ui::CreateText(s, "TextCountBonus", disc->transform(), Vector2(0), "",
                                         static_cast<int>(size * 0.42f), Color::White());
    count->rectTransform()->Stretch();
    count->alignment = engine::TextAnchor::MiddleCenter;
    count->font = engine::Font::Default(true);
    count->horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
    return count;
}

// A tall offer button: its picture in the upper part, the label below it.
void TallButtonLayout(Button* b, float pictureHeight) {
    LabelRect(b)->SetOffsetMax(Vector2(-18, -pictureHeight));
}

void BuildPauseButton(engine::Scene& s, LevelScene& out) {
    Button* b = AddLeftStripButton(s, out, LeftStripSlot::Pause, "ButtonPause");
    for (float x : {-11.0f, 11.0f}) {
        Image* bar = engine::ui::CreateImage(s, "Bar", b->transform(), Vector2(13, 40), kInk);
        bar->sprite = RoundedSprite();
        bar->type = Image::Type::Sliced;
        bar->raycastTarget = false;
        Anchor(bar->rectTransform(), kCentre, Vector2(x, 2), Vector2(13, 40));
    }
    Bind(b, out.controller, &MainCameraScript::ToSettings);
    out.pauseButton = b;
}

// The pause menu; returns its restart button, bound once the confirmation exists.
Button* BuildPausePanel(engine::Scene& s, engine::Transform* canvas, MainCameraScript* c,
                        startup* runtime) {
    constexpr float kWidth = 560, kButtonWidth = 460, kButtonHeight = 96, kPitch = 110;
    Image* root = Backdrop(s, "PanelPause", canvas);
    RectTransform* box = Box(s, root->transform(), Vector2(kWidth, 600));
    // A little above the middle, to leave room for the advert note under it.
    box->anchoredPosition = Vector2(0, 30);
    engine::Transform* p = box->transform();
    PhraseText(s, "TextTitle", p, "PauseTitle", Vector2(kWidth - 60, 64), 26, 44, true);

    const Vector2 size(kButtonWidth, kButtonHeight);
    Button* resume = PhraseButton(s, "ButtonResume", p, "PauseResume", size, ButtonStyle::Primary);
    Button* restart =
        PhraseButton(s, "ButtonRestart", p, "PauseRestart", size, ButtonStyle::Secondary);
    Button* hangar = PhraseButton(s, "ButtonToHangar", p, "ToHangar", size, ButtonStyle::Secondary);
    Button* settings =
        PhraseButton(s, "ButtonSettings", p, "PauseSettings", size, ButtonStyle::Secondary);
    Button* exit = PhraseButton(s, "ButtonExit", p, "PauseExit", size, ButtonStyle::Secondary);
    // Opening the menu sets these two labels' right edges (left of the advert marks, or flush);
    // they start flush.
    for (Button* b : {restart, hangar}) {
        LabelRect(b)->SetOffsetMin(Vector2(0, 4));
        LabelRect(b)->SetOffsetMax(Vector2(0));
    }
    // The level script hides it on the first levels.
    if (runtime) runtime->HangarButton = hangar->gameObject();
    auto* column = root->gameObject()->AddComponent<ButtonColumn>();
    column->buttons = {resume, restart, hangar, settings, exit};
    column->box = box;
    column->top = 112;
    column->pitch = kPitch;
    column->height = kButtonHeight;
    column->bottomMargin = 26;
    // The box stands 30 above the middle with the advert note (74 units) under it: the pair
    // keeps 8 units clear of the top and bottom edges.
    column->maxHeight = 600;
    column->screenRoom = 2 * (74 - 30) + 2 * 8;
    column->OnEnable();

    // Advert marks: one on the restart button (its label moves left to make room), and a note
    // hanging under the box that a restart comes after an advert. The note's label is inside the
    // mark, so the two show and hide together.
    Image* mark1 = AdvertMark(s, "AdImage1", restart->transform(), 40);
    Anchor(mark1->rectTransform(), Vector2(1, 0.5f), Vector2(-10, 2), Vector2(40));
    const Vector2 noteSize(kWidth - 40, 60);
    Image* mark2 = engine::ui::CreateImage(s, "AdImage2", box->transform(), noteSize, kPaper);
    mark2->sprite = RoundedSprite();
    mark2->type = Image::Type::Sliced;
    mark2->rectTransform()->anchorMin = mark2->rectTransform()->anchorMax = kBottom;
    mark2->rectTransform()->pivot = kTop;
    mark2->rectTransform()->anchoredPosition = Vector2(0, -14);
    Image* play = AdvertMark(s, "Mark", mark2->transform(), 40);
    Anchor(play->rectTransform(), Vector2(0, 0.5f), Vector2(12, 0), Vector2(40));
    Text* note =
        engine::ui::CreateText(s, "TextADAttention", mark2->transform(), Vector2(0), "", 22, kInk);
    note->rectTransform()->Stretch();
    note->rectTransform()->SetOffsetMin(Vector2(64, 4));
    note->rectTransform()->SetOffsetMax(Vector2(-14, -4));
    note->alignment = engine::TextAnchor::MiddleLeft;
    note->resizeTextForBestFit = true;
    note->resizeTextMaxSize = 22;
    note->resizeTextMinSize = 14;
    note->gameObject()->AddComponent<LocalizedText>()->SetPhrase("AdAttention");
    for (engine::GameObject* g : {mark1->gameObject(), mark2->gameObject(), note->gameObject()})
        g->SetActive(false);

    Bind(resume, c, &MainCameraScript::ButtonResume);
    Bind(hangar, c, &MainCameraScript::ToAngar);
    Bind(exit, c, &MainCameraScript::ButtonExit);
    settings->onClick.AddListener([c = Ref<MainCameraScript>(c)] {
        if (engine::GameObject* g = c ? c->settingsPanel.get() : nullptr) g->SetActive(true);
    });
    c->pausePanel = root->gameObject();
    c->AdImage1 = mark1->gameObject();
    c->AdImage2 = mark2->gameObject();
    c->TextADAttention = note->gameObject();
    c->textAd1 = LabelRect(restart);
    c->textAd2 = LabelRect(hangar);
    c->textToHangar = LabelRect(hangar)->gameObject()->GetComponent<LocalizedText>();
    root->gameObject()->SetActive(false);
    return restart;
}

RestartLevelConfirmPanel* BuildRestartPanel(engine::Scene& s, engine::Transform* canvas,
                                            MainCameraScript* c) {
    constexpr float kWidth = 720;
    Image* root = Backdrop(s, "PanelRestartLevel", canvas);
    RectTransform* box = Box(s, root->transform(), Vector2(kWidth, 280));
    // Above the middle, to leave room for the extension offer under it.
    box->anchoredPosition = Vector2(0, 50);
    engine::Transform* p = box->transform();
    PhraseText(s, "TextTitle", p, "RestartConfirmTitle", Vector2(kWidth - 60, 96), 24, 40, true);

    const Vector2 size(300, 100);
    Button* yes =
        PhraseButton(s, "ButtonRestartYes", p, "RestartConfirmYes", size, ButtonStyle::Primary);
    Anchor(Rect(yes), kTop, Vector2(-160, -140), size);
    Button* no =
        PhraseButton(s, "ButtonRestartNo", p, "RestartConfirmNo", size, ButtonStyle::Secondary);
    Anchor(Rect(no), kTop, Vector2(160, -140), size);

    // Spending a stored extension instead of restarting, under the box; shown only while there
    // is one.
    const Vector2 spendSize(620, 96);
    Button* spend = PhraseButton(s, "ButtonSpendBonus", p, "SpendBonusAdditionalTime", spendSize,
                                 ButtonStyle::Secondary);
    Anchor(Rect(spend), kBottom, Vector2(0, -18), spendSize);
    Rect(spend)->pivot = kTop;
    LabelRect(spend)->SetOffsetMax(Vector2(-84, -6));
    Text* count = CountBadge(s, spend->transform(), Vector2(1, 0.5f), Vector2(-16, 2), 60);
    spend->gameObject()->SetActive(false);
    Bind(spend, c, &MainCameraScript::SpendBonusAdditionalTime);

    auto* panel = root->gameObject()->AddComponent<RestartLevelConfirmPanel>();
    panel->buttonSpendBonus = spend->gameObject();
    panel->textCountBonus = count;
    Bind(yes, c, &MainCameraScript::ButtonRestartLevel);
    no->onClick.AddListener([g = Ref<engine::GameObject>(root->gameObject())] {
        if (g) g->SetActive(false);
    });
    c->restartLevelPanel = root->gameObject();
    root->gameObject()->SetActive(false);
    return panel;
}

void BuildNextLevelPanel(engine::Scene& s, engine::Transform* canvas, MainCameraScript* c) {
    constexpr float kWidth = 760;
    Image* root = Backdrop(s, "PanelNextLevel", canvas);
    RectTransform* box = Box(s, root->transform(), Vector2(kWidth, 490));
    engine::Transform* p = box->transform();
    for (int i = -1; i <= 1; ++i) {
        const float size = i == 0 ? 72.0f : 56.0f;
        Image* star = engine::ui::CreateImage(s, "Star", p, Vector2(size));
        star->sprite = StarSprite();
        star->raycastTarget = false;
        Anchor(star->rectTransform(), kTop,
               Vector2(72.0f * static_cast<float>(i), i == 0 ? -18 : -30), Vector2(size));
    }
    PhraseText(s, "TextTitle", p, "LevelCompleteTitle", Vector2(kWidth - 60, 60), 96, 44, true);

    Text* message =
        engine::ui::CreateText(s, "TextNextLevel", p, Vector2(kWidth - 80, 170), "", 28, kInk);
    Anchor(message->rectTransform(), kTop, Vector2(0, -164), Vector2(kWidth - 80, 170));
    message->alignment = engine::TextAnchor::MiddleCenter;
    message->resizeTextForBestFit = true;
    message->resizeTextMaxSize = 28;
    message->resizeTextMinSize = 16;

    const Vector2 size(420, 100);
    Button* next = PhraseButton(s, "ButtonNextLevel", p, "NextLevel", size, ButtonStyle::Primary);
    Anchor(Rect(next), kBottom, Vector2(0, 34), size);
    next->onClick.AddListener([m = Ref<MainCameraScript>(c)] {
        if (m) m->ButtonNextLevel(false);
    });
    c->nextLevelPanel = root->gameObject();
    c->nextLevelText = message;
    root->gameObject()->SetActive(false);
}

void BuildGameOverPanel(engine::Scene& s, engine::Transform* canvas, MainCameraScript* c) {
    // Wide enough for the extension layout, whose restart button stands 450 left of the centre
    // and the offer 380 right of it.
    constexpr float kWidth = 1240;
    Image* root = Backdrop(s, "PanelGameOver", canvas);
    RectTransform* box = Box(s, root->transform(), Vector2(kWidth, 600));
    engine::Transform* p = box->transform();
    Text* title = PhraseText(s, "TextTitle", p, "GameOverTitle", Vector2(900, 64), 24, 48, true);
    title->color = kLossInk;

    Text* message = engine::ui::CreateText(s, "TextGameOver", p, Vector2(1040, 140), "", 30, kInk);
    Anchor(message->rectTransform(), kTop, Vector2(0, -98), Vector2(1040, 140));
    message->alignment = engine::TextAnchor::MiddleCenter;
    message->resizeTextForBestFit = true;
    message->resizeTextMaxSize = 30;
    message->resizeTextMinSize = 16;
    auto* quarnel = message->gameObject()->AddComponent<LocalizedTextQuarnel>();
    quarnel->phraseName = "GameOverTime";

    // Both layouts keep the buttons standing on the box's bottom edge, 55 above it.
    Button* restart = PhraseButton(s, "ButtonRestartGameover", p, "RestartGameover",
                                   Vector2(403, 195), ButtonStyle::Primary);
    Anchor(Rect(restart), kBottom, Vector2(0, 55), Vector2(403, 195));
    Bind(restart, c, &MainCameraScript::ButtonRestartGameover);

    const Vector2 offerSize(440, 297);
    Button* seeAds = PhraseButton(s, "ButtonSeeAds", p, "Plus7YearsForAdvert", offerSize,
                                  ButtonStyle::Secondary);
    Anchor(Rect(seeAds), kBottom, Vector2(380, 55), offerSize);
    Image* mark = AdvertMark(s, "AdImage", seeAds->transform(), 84);
    Anchor(mark->rectTransform(), kTop, Vector2(0, -26), Vector2(84));
    TallButtonLayout(seeAds, 120);
    seeAds->gameObject()->SetActive(false);
    Bind(seeAds, c, &MainCameraScript::OnClickAdsBonusPlus7Years);

    Button* spend = PhraseButton(s, "ButtonSpendBonus", p, "SpendBonusAdditionalTime", offerSize,
                                 ButtonStyle::Secondary);
    Anchor(Rect(spend), kBottom, Vector2(380, 55), offerSize);
    Text* count = CountBadge(s, spend->transform(), kTop, Vector2(0, -26), 84);
    TallButtonLayout(spend, 120);
    spend->gameObject()->SetActive(false);
    Bind(spend, c, &MainCameraScript::SpendBonusAdditionalTime);

    auto* panel = root->gameObject()->AddComponent<GameOverPanel>();
    panel->buttonRestart = Rect(restart);
    panel->buttonSeeAds = Rect(seeAds);
    panel->buttonSpendBonus = spend->gameObject();
    panel->textCountBonus = count;
    c->gameoverPanel = root->gameObject();
    c->gameoverText = quarnel;
    root->gameObject()->SetActive(false);
}

ScreenFader* BuildFader(engine::Scene& s, engine::Transform* canvas) {
    Image* img = engine::ui::CreateImage(s, "FaderPanel", canvas, Vector2(0), Color(0, 0, 0, 1));
    img->rectTransform()->Stretch();
    auto* fader = img->gameObject()->AddComponent<ScreenFader>();
    fader->img = img;
    return fader;
}

}  // namespace

void BuildLevelPanels(engine::Scene& s, LevelScene& out) {
    MainCameraScript* c = out.controller;
    engine::Transform* canvas = out.canvas->transform();

    BuildPauseButton(s, out);
    BuildBonusButtons(s, out);
    Button* restart = BuildPausePanel(s, canvas, c, out.runtime);
    RestartLevelConfirmPanel* confirm = BuildRestartPanel(s, canvas, c);
    restart->onClick.AddListener([p = Ref<RestartLevelConfirmPanel>(confirm)] {
        if (p) p->ShowPanel();
    });
    BuildNextLevelPanel(s, canvas, c);
    BuildGameOverPanel(s, canvas, c);
    c->settingsPanel = BuildSettingsScreen(s, canvas, out.sound);
    BuildSkipAdvertPanel(s, canvas, c);
    out.fader = BuildFader(s, canvas);
    c->screenFader = out.fader;

    if (engine::GameObject* g = s.Find("RailDestroyer"))
        c->railDestroyer = g->GetComponent<RailDestroyer>();
    c->repairAsker = out.repairAsker;
    if (out.runtime) c->startupComponent = out.runtime;
    out.mainCamera->AddComponent<GamePause>()->st = out.runtime;
}

}  // namespace game
