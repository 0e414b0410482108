#include "levels/level2.h"

#include <algorithm>
#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/texture2d.h"
#include "engine/resources/resources.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "flow/main_camera_script.h"
#include "prefabs/person_dialog_prefab.h"
#include "progress/localized_text_quarnel.h"

namespace game {

namespace {

using namespace catalogue;

constexpr Piece kPlacement[] = {
    City(T, S, 315, 3, 8), City(T, S, 315, 7, 8), Track(Q, 225, 7, 6), Track(S, 315, 4, 7),
    Track(S, 315, 5, 6),   Track(Q, 225, 8, 5),   Track(Q, 315, 8, 5), Track(S, 315, 6, 5),
    Track(S, 315, 8, 7),   Track(Q, 315, 7, 6),   Track(Q, 45, 3, 6),  Track(Q, 135, 3, 6),
    Track(Q, 225, 3, 6),   Track(Q, 315, 3, 6),   Track(Q, 135, 5, 4),
};
constexpr const char* kHidden[] = {"ButtonSpeedUp", "ButtonDestroyRails"};
constexpr YearCity kCities[] = {
    {1840, 2, {T, Q, 225, 10, 7}, 3, 1},
    {1880, 3, {T, Q, 45, 2, 7}, 4, 3},
    {1920, 4, {F, S, 315, 10, 1}, 5, 4},
    {1960, 5, {F, S, 45, 2, 1}, 6, 6},
};

LevelSetup Setup() {
    LevelSetup s;
    s.level = 2;
    s.placement = kPlacement;
    s.goal = {Goal::Kind::Money, 20, 2020};
    s.initMoney = 100;
    s.cityBound = 5;
    s.growWhateverCount = true;
    s.hidden = kHidden;
    return s;
}

}  // namespace

const engine::Color Level2::kDim = engine::Color(0, 0, 0, 0.8f);

Level2::Level2() : CampaignLevel(Setup(), 30, 100) {}

int32_t Level2::getTrainType() {
    return engine::Random::Range(3, 4);
}

void Level2::GrowCities(startup& s) {
    GrowByYear(s, kCities, "Henry");
}

void Level2::OnFresh(startup& /*s*/) {
    SetUpHints();
}

void Level2::SetUpHints() {
    engine::GameObject* canvas = scene()->Find("Canvas");
    engine::Transform* panelT = canvas ? canvas->transform()->Find("TutorialPanel") : nullptr;
    if (!panelT) return;
    engine::GameObject* panel = panelT->gameObject();
    tutorialPanel = panel;
    if (engine::Transform* t = panelT->Find("PanelTutorialDialog/TextTutorial"))
        tutorialText = t->gameObject()->GetComponent<LocalizedTextQuarnel>();
    if (engine::GameObject* cam = scene()->Find("Main Camera"))
        mainCamera = cam->GetComponent<MainCameraScript>();

    diameter = engine::Screen::width / 10;
    const int d = diameter;
    const int half = d / 2;
    colors.assign(static_cast<size_t>(d * d), kDim);
    colorsClear.assign(static_cast<size_t>(d * d), kDim);
    for (int y = 0; y < d; ++y)
        for (int x = 0; x < d; ++x) {
            const int dx = x - half, dy = y - half;
            if (dx * dx + dy * dy <= half * half)
                colors[static_cast<size_t>(y * d + x)] = engine::Color(0, 0, 0, 0);
        }
    // Always black: only its alpha is kept, here and on the device.
    texture = std::make_shared<engine::Texture2D>(engine::Screen::width, engine::Screen::height,
                                                  kDim, engine::TextureFormat::Alpha8);
    texture->filterLinear = false;
    auto* image = panel->GetComponent<engine::ui::RawImage>();
    if (!image) image = panel->AddComponent<engine::ui::RawImage>();
    image->texture = texture;
    image->color = engine::Color::White();

    imgHenry = CreatePerson(*scene(), panelT, "Henry");
    if (engine::Transform* box = panelT->Find("PanelTutorialDialog"))
        box->gameObject()->SetActive(true);
    auto* button = panel->GetComponent<engine::ui::Button>();
    if (!button) button = panel->AddComponent<engine::ui::Button>();
    button->onClick.AddListener([this] { NextStep(); });
    Invoke(
        "NextStep", [this] { NextStep(); }, kFirstHintDelay);
}

void Level2::Say(int32_t step) {
    if (LocalizedTextQuarnel* t = tutorialText.get())
        t->SetPhrase("Level2.tut" + std::to_string(step));
}

void Level2::NextStep() {
    engine::GameObject* panel = tutorialPanel.get();
    if (!panel || !texture) return;
    const int32_t step = curStep++;
    if (step == 0) {
        engine::Time::timeScale = 0;
        panel->SetActive(true);
        if (engine::GameObject* henry = imgHenry.get()) {
            if (auto* rt = henry->GetComponent<engine::ui::RectTransform>()) {
                engine::Ref<engine::ui::RectTransform> ref = rt;
                engine::Tween::To<float>([ref] { return ref ? ref->anchoredPosition.x : 0.0f; },
                                         [ref](const float& x) {
                                             if (ref) ref->anchoredPosition.x = x;
                                         },
                                         kPersonSpeakingX, 1)
                    .SetEase(engine::Ease::InOutBack)
                    .SetUpdate(true)
                    .SetTarget(henry);
            }
        }
        Say(0);
        DrawHole("ButtonCallTrain");
        texture->Apply();
    } else if (step == 1) {
        Say(1);
    } else if (step == 2) {
        ClearHoles();
        DrawHole("ButtonIncreaseSpeed");
        Say(2);
        texture->Apply();
    } else {
        MainCameraScript* cam = mainCamera.get();
        engine::Time::timeScale = cam ? cam->currentTimeScale : 1;
        ClearHoles();
        if (auto* button = panel->GetComponent<engine::ui::Button>())
            button->onClick.RemoveAllListeners();
        panel->SetActive(false);
        // The panel's next user finds its dimming layer plain again.
        if (auto* image = panel->GetComponent<engine::ui::RawImage>()) {
            image->texture = nullptr;
            image->color = kDim;
        }
        if (engine::GameObject* henry = imgHenry.get()) scene()->Destroy(henry);
        imgHenry = nullptr;
        texture->Apply();
    }
}

void Level2::DrawHole(const char* buttonName) {
    // A button that is not in this scene gets no hole.
    engine::GameObject* b = scene()->Find(buttonName);
    auto* rt = b ? b->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rt) return;
    const engine::Vector2 c = rt->worldRect().center();
    // Clamped to the texture itself: the window may have been resized since it was made.
    const int maxX = std::max(0, texture->width() - diameter);
    const int maxY = std::max(0, texture->height() - diameter);
    const int x = std::clamp(static_cast<int>(c.x) - diameter / 2, 0, maxX);
    const int y = std::clamp(static_cast<int>(c.y) - kHoleDrop - diameter / 2, 0, maxY);
    WriteBlock(x, y, colors);
    drawedPoint.emplace_back(static_cast<float>(x), static_cast<float>(y), 0);
}

void Level2::ClearHoles() {
    for (const engine::Vector3& p : drawedPoint)
        WriteBlock(static_cast<int>(p.x), static_cast<int>(p.y), colorsClear);
    drawedPoint.clear();
}

void Level2::WriteBlock(int x0, int y0, const std::vector<engine::Color>& block) {
    const int d = diameter;
    for (int y = 0; y < d; ++y)
        for (int x = 0; x < d; ++x) {
            const int px = x0 + x, py = y0 + y;
            if (px < texture->width() && py < texture->height())
                texture->SetPixel(px, py, block[static_cast<size_t>(y * d + x)]);
        }
}

}  // namespace game
