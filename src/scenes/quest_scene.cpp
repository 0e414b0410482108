/*
 * Builds the hangar scene in code and wires its parts together. BuildQuestScene makes the world
 * first, then the canvas and the two managers, and passes these through the panel builders, which
 * create the controls, bind them to manager methods and store pointers in QuestManager,
 * PauseManager and the returned QuestScene. Later siblings on the canvas are drawn over earlier
 * ones, so the order of the calls also decides what covers what. Several steps use what an earlier
 * one left in the result, or find an object by its name, so they cannot be moved freely.
 */
#include "scenes/quest_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/light.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/ratio_fitter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/screen_fader.h"
#include "hangar/book_manager.h"
#include "hangar/camera_rotate_controller.h"
#include "hangar/detail_manager.h"
#include "hangar/detail_script.h"
#include "hangar/dialog_layer.h"
#include "hangar/pause_manager.h"
#include "hangar/quest_level_after.h"
#include "hangar/quest_manager.h"
#include "platform/localization/localized_text.h"
#include "prefabs/game_services_prefabs.h"
#include "prefabs/hangar_prefabs.h"
#include "prefabs/panel_kit.h"
#include "prefabs/story_prefabs.h"
#include "progress/ui_size.h"
#include "scenes/detail_shop_panel.h"
#include "scenes/medal_book.h"
#include "scenes/scene_keys.h"
#include "scenes/settings_screen.h"
#include "scenes/sound_setup.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using namespace panel_kit;

constexpr Vector2 kCentre(0.5f);
const Color kTitleInk = Color::Hex(0xFFE7B0);

// Used twice in BuildWorld, to place the orbit's centre and as the orbit's starting distance; the
// two must agree for the orbit to start from the home view.
constexpr float kHangarCameraDistance = 18;
struct Obstacle {
    const char* name;
    // The box's centre and its full size, so a face lies half the size from the centre:
    // ObstacleLeft at x -26, 4 wide, spans -28..-24 and its inner face is the room's wall at -24.
    Vector3 at, size;
};
// The room is x -24..24, z -26..12, 13 high (see the workshop model).
const Obstacle kHangarObstacles[] = {
    {"ObstacleBack", Vector3(0, 10, 14), Vector3(60, 30, 4)},
    {"ObstacleLeft", Vector3(-26, 10, -7), Vector3(4, 30, 50)},
    {"ObstacleRight", Vector3(26, 10, -7), Vector3(4, 30, 50)},
    {"ObstacleFront", Vector3(0, 10, -28), Vector3(60, 30, 4)},
    {"ObstacleRoof", Vector3(0, 15, -7), Vector3(60, 4, 50)},
    {"ObstacleFloor", Vector3(0, -2, -7), Vector3(60, 4, 50)},
};

// Fills out.camera and out.angar, which BuildQuestScene later hands to the shop, the dialog and
// the QuestManager; it therefore has to run before them.
void BuildWorld(engine::Scene& s, QuestScene& out) {
    engine::GameObject* cam = s.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 42;
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 200;
    camera->backgroundColor = Color::Hex(0x2B1E16);
    cam->transform()->SetPosition(kHangarCameraPosition);
    cam->transform()->SetRotation(kHangarCameraRotation);
    // The orbit's centre, on the locomotive, straight ahead of the home view.
    engine::GameObject* centre = s.CreateObject("CameraTarget");
    // The rotation turns the forward axis into the camera's line of sight, and 18 units along it
    // lies the centre. Moving the home position or rotation moves the centre with it.
    centre->transform()->SetPosition(kHangarCameraPosition +
                                     kHangarCameraRotation * Vector3(0, 0, kHangarCameraDistance));
    auto* orbit = cam->AddComponent<CameraRotateController>();
    orbit->target = centre;
    orbit->distance = kHangarCameraDistance;
    // The starting distance of 18 has to stay between these two limits.
    orbit->distanceMin = 9;
    orbit->distanceMax = 24;
    orbit->yMinLimit = 2;
    orbit->yMaxLimit = 55;
    orbit->xSpeedTouch = 0.012f;
    orbit->ySpeedTouch = 0.25f;
    out.camera = orbit;
    // What the camera must stay in front of: the walls and the roof (volumes only the camera's
    // line asks about; the locomotive has none).
    for (auto [name, at, size] : kHangarObstacles) {
        // A collider with nothing to draw; the object is not rotated, so the box stays parallel to
        // the world's axes.
        engine::GameObject* wall = s.CreateObject(name);
        wall->transform()->SetPosition(at);
        wall->AddComponent<engine::BoxCollider>()->size = size;
    }

    engine::GameObject* light = s.CreateObject("Light");
    auto* l = light->AddComponent<engine::Light>();
    // Warm daylight through the skylight, from the upper left of the picture.
    l->color = Color::Hex(0xFFE2B8);
    light->transform()->SetEulerAngles(Vector3(50, 150, 0));

    // The template must be registered by now, which RegisterQuestScenePrefabs does before the
    // scene is built.
    s.Instantiate(engine::Resources::LoadPrefab(kWorkshopPrefab));
    out.angar = s.CreateObject("Angar");
    out.angar->SetActive(false);
    // BuildQuestScene finds this object by its name, so the two strings must stay the same.
    s.CreateObject("railObj");
}

// The size of zero does not matter, because Stretch ties the image to its parent's edges. Callers
// whose image must let taps through clear raycastTarget themselves.
Image* FullScreen(engine::Scene& s, const char* name, engine::Transform* parent, Color c) {
    Image* img = engine::ui::CreateImage(s, name, parent, Vector2(0), c);
    img->rectTransform()->Stretch();
    return img;
}

// The story's pictures (in the picture group, the second in front) and the characters' layer,
// which lies above the detail panel and below the dialog panel: while a character speaks
// nothing can be bought. The lesson's big buy button sits above the layer.
void BuildStoryStage(engine::Scene& s, engine::Transform* canvas, engine::Transform* pictures,
                     QuestManager* qm) {
    for (const char* name : {"QuestFullScreenImage", "QuestFullScreenImage2"}) {
        Image* img =
            engine::ui::CreateImage(s, name, pictures, Vector2(1920, 1080), Color::White());
        img->raycastTarget = false;
        Anchor(img->rectTransform(), kCentre, Vector2(0), Vector2(1920, 1080));
        // EnvelopeParent keeps the picture's proportions and grows it until it covers the parent,
        // so a screen of another shape crops the picture instead of showing bars beside it.
        auto* fit = img->gameObject()->AddComponent<engine::ui::RatioFitter>();
        fit->aspectMode = engine::ui::RatioFitter::AspectMode::EnvelopeParent;
    }
    RectTransform* extra =
        engine::ui::CreateRect(s, "QuestFullScreenImageAnimationObj", pictures, Vector2(0));
    extra->Stretch();

    Image* back = FullScreen(s, "DialogPersonsLayer", canvas, Color(0, 0, 0, 0));
    back->raycastTarget = false;
    auto* layer = back->gameObject()->AddComponent<DialogLayer>();
    layer->imgBackDialog = back;

    // The button hangs from the canvas itself, not from the layer: BuildQuestScene finds it there
    // by name and raises it over the dialog panel.
    const Vector2 size(420, 120);
    Button* buy =
        PhraseButton(s, "BuyDetailButton", canvas, "StoryBuyBoiler", size, ButtonStyle::Primary);
    Anchor(buy->GetComponent<RectTransform>(), kCentre, Vector2(0, 180), size);
    Bind(buy, qm, &QuestManager::OnBuyDetailButton);
    buy->gameObject()->SetActive(false);
}

// The whole panel is one button, so a tap anywhere on it calls OnNextDialog; the box and its texts
// are only shown on it.
void BuildDialog(engine::Scene& s, engine::Transform* canvas, QuestManager* qm, QuestScene& out) {
    Image* panel = FullScreen(s, "PanelDialog", canvas, Color(0, 0, 0, 0));
    // Taps count once the picture has faded in.
    panel->raycastTarget = false;
    Bind(panel->gameObject()->AddComponent<Button>(), qm, &QuestManager::OnNextDialog);
    Image* box =
        engine::ui::CreateImage(s, "DialogBox", panel->transform(), Vector2(980, 170), kPaper);
    box->sprite = RoundedSprite();
    box->type = Image::Type::Sliced;
    box->raycastTarget = false;
    Anchor(box->rectTransform(), Vector2(0.5f, 0), Vector2(0, 24), Vector2(980, 170));
    Text* text =
        engine::ui::CreateText(s, "TextDialog", box->transform(), Vector2(0), "", 30, kInk);
    // Stretched first and then inset by 34 at the sides and 18 above and below, which leaves the
    // text 912 by 134 of the box's 980 by 170.
    text->rectTransform()->Stretch();
    text->rectTransform()->SetOffsetMin(Vector2(34, 18));
    text->rectTransform()->SetOffsetMax(Vector2(-34, -18));
    text->alignment = engine::TextAnchor::MiddleLeft;
    // A long line shrinks from 30 down to 16 to fit the box.
    text->resizeTextForBestFit = true;
    text->resizeTextMaxSize = 30;
    text->resizeTextMinSize = 16;
    // "Tap to go on", small, in the box's corner.
    Text* hint =
        PhraseText(s, "TextTapHint", box->transform(), "DialogTapHint", Vector2(300, 28), 138, 18);
    // PhraseText centres its text under the parent's top. With anchor and pivot both moved to the
    // top right corner, the offset counts from there: 138 down plus the hint's height of 28 makes
    // 166, 4 units above the box's lower edge.
    hint->rectTransform()->anchorMin = hint->rectTransform()->anchorMax = Vector2(1, 1);
    hint->rectTransform()->pivot = Vector2(1, 1);
    hint->rectTransform()->anchoredPosition = Vector2(-20, -138);
    hint->alignment = engine::TextAnchor::MiddleRight;
    hint->color = Color::Hex(0x8A7556);
    // The box and the panel are switched off separately, so showing the panel alone leaves the box
    // hidden.
    box->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(false);
    qm->panelDialog = panel;
    qm->textDialog = text;
    out.panelDialog = panel;
}

void BuildLeaveButtons(engine::Scene& s, engine::Transform* canvas, QuestManager* qm,
                       QuestScene& out) {
    const Vector2 size(380, 110);
    Button* start =
        PhraseButton(s, "StartLevelButton", canvas, "HangarStartLevel", size, ButtonStyle::Primary);
    // Anchored to the lower right corner, so a negative x moves the button into the screen.
    Anchor(start->GetComponent<RectTransform>(), Vector2(1, 0), Vector2(-36, 36), size);
    Bind(start, qm, &QuestManager::OnStartLevelButton);
    start->gameObject()->SetActive(false);
    qm->startLevelButton = start;
    out.startLevelButton = start;

    // The medal book opens from here once it exists; the button shows with the first medal.
    Button* book = PhraseButton(s, "BookButton", canvas, "HangarBook", Vector2(200, 90),
                                ButtonStyle::Secondary);
    Anchor(book->GetComponent<RectTransform>(), Vector2(0, 0), Vector2(36, 46), Vector2(200, 90));
    // No handler is bound here, since the BookManager is built later; BuildQuestScene binds it
    // through qm->bookButton.
    book->gameObject()->SetActive(false);
    qm->bookButton = book->gameObject();

    // An empty square without a picture of its own, there to give the medal its place and size.
    RectTransform* medal = engine::ui::CreateRect(s, "MedalPlacement", canvas, Vector2(300));
    Anchor(medal, kCentre, Vector2(0, 60), Vector2(300));
    medal->gameObject()->SetActive(false);
    qm->medalPlacement = medal;
}

// BindHangarKeys looks for the name "ButtonPause" to give the button the Space key, so a new name
// has to be changed there too.
void BuildPauseButton(engine::Scene& s, engine::Transform* canvas, PauseManager* pm) {
    Button* pauseButton =
        engine::ui::CreateButton(s, "ButtonPause", canvas, Vector2(84), "", kPaper);
    pauseButton->GetComponent<Image>()->sprite = ButtonSprite();
    pauseButton->GetComponent<Image>()->type = Image::Type::Sliced;
    // The button has a label even with an empty caption; it is hidden and two bars are drawn in
    // its place.
    pauseButton->transform()->Find("Text")->gameObject()->SetActive(false);
    Anchor(pauseButton->GetComponent<RectTransform>(), Vector2(0, 1), Vector2(24, -24),
           Vector2(84));
    // Each bar is 14 wide and their centres are 24 apart, which leaves a gap of 10 between them.
    for (float x : {-12.0f, 12.0f}) {
        Image* bar =
            engine::ui::CreateImage(s, "Bar", pauseButton->transform(), Vector2(14, 42), kInk);
        bar->sprite = RoundedSprite();
        bar->type = Image::Type::Sliced;
        bar->raycastTarget = false;
        Anchor(bar->rectTransform(), kCentre, Vector2(x, 2), Vector2(14, 42));
    }
    Bind(pauseButton, pm, &PauseManager::ButtonPause);
}

void BuildPause(engine::Scene& s, engine::Transform* canvas, QuestManager* qm, PauseManager* pm,
                SoundManager* sound, QuestScene& out) {
    Image* root = Backdrop(s, "PanelPause", canvas);
    constexpr float kWidth = 520;
    RectTransform* box = Box(s, root->transform(), Vector2(kWidth, 470));
    engine::Transform* p = box->transform();
    PhraseText(s, "TextTitle", p, "PauseTitle", Vector2(kWidth - 60, 64), 26, 44, true);
    const Vector2 size(420, 96);
    Button* resume = PhraseButton(s, "ButtonResume", p, "PauseResume", size, ButtonStyle::Primary);
    Button* settings =
        PhraseButton(s, "ButtonSettings", p, "HangarSettings", size, ButtonStyle::Secondary);
    Button* exit = PhraseButton(s, "ButtonExit", p, "PauseExit", size, ButtonStyle::Secondary);
    // Distance from the box's top to the next button's top. Three shown buttons stand at 112, 222
    // and 332.
    float top = 112;
    for (Button* b : {resume, settings, exit}) {
        // A hidden button takes no place, so the ones after it move up and the box gets shorter.
        if (!b->gameObject()->activeSelf()) continue;
        Anchor(b->GetComponent<RectTransform>(), Vector2(0.5f, 1), Vector2(0, -top), size);
        b->GetComponent<RectTransform>()->pivot = Vector2(0.5f, 1);
        top += 110;
    }
    // Replaces the height given to Box. With three buttons top ends at 442, so the box is 454 high
    // and 26 units remain under the last button, which ends at 428; with two it is 344.
    box->sizeDelta.y = top + 12;
    Bind(resume, pm, &PauseManager::ButtonResume);
    Bind(settings, pm, &PauseManager::ButtonSettings);
    Bind(exit, pm, &PauseManager::ButtonExit);
    root->gameObject()->SetActive(false);
    pm->pausePanel = root->gameObject();
    // Over the pause menu.
    pm->settingsPanel = BuildSettingsScreen(s, canvas, sound);
    // The QuestManager gets the inner box, while the PauseManager and the result get the
    // full-screen backdrop around it.
    qm->panelPause = box;
    out.pausePanel = root->gameObject();
}

// The title screen's game-services button, hidden until the first visit shows it; it starts in
// the signed-out look.
void BuildGooglePlayButton(engine::Scene& s, engine::Transform* title, QuestManager* qm) {
    const Vector2 size(480, 84);
    Button* b =
        PhraseButton(s, "GooglePlayButton", title, "GooglePlaySign", size, ButtonStyle::Secondary);
    b->GetComponent<Image>()->color = kPaper;
    Anchor(b->GetComponent<RectTransform>(), Vector2(0.5f, 0), Vector2(0, 36), size);
    Image* icon = engine::ui::CreateImage(s, "Icon", b->transform(), Vector2(52));
    icon->sprite = GameServicesIcon();
    icon->raycastTarget = false;
    Anchor(icon->rectTransform(), Vector2(0, 0.5f), Vector2(16, 2), Vector2(52));
    Text* label = b->transform()->Find("Text")->gameObject()->GetComponent<Text>();
    // The icon starts 16 from the left and is 52 wide, so it ends at 68; the label begins at 80 to
    // stay clear of it.
    label->rectTransform()->SetOffsetMin(Vector2(80, 10));
    // A long phrase stays on one line instead of wrapping.
    label->horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
    label->color = QuestManager::kGooglePlayLabel;
    Bind(b, qm, &QuestManager::SignGooglePlay);
    b->gameObject()->SetActive(false);
    qm->GooglePlayButton = b;
    // The component that holds the label's phrase, not its text, so that a new phrase still
    // follows the chosen language.
    qm->googlePlaySignText = label->gameObject()->GetComponent<LocalizedText>();
    qm->googlePlayImg = icon;
}

void BuildTitle(engine::Scene& s, engine::Transform* canvas, QuestManager* qm, QuestScene& out) {
    // The workshop shows through, darkened towards the edges of the title.
    Image* root = FullScreen(s, "StartPanel", canvas, Color(0.08f, 0.05f, 0.03f, 0.45f));
    Image* band = engine::ui::CreateImage(s, "TitleBand", root->transform(), Vector2(0, 250),
                                          Color(0.1f, 0.06f, 0.04f, 0.72f));
    // The anchors span the parent's full width at half its height. The zero width in sizeDelta
    // then means no difference from that span, so the band is as wide as the screen and 250 high.
    band->rectTransform()->anchorMin = Vector2(0, 0.5f);
    band->rectTransform()->anchorMax = Vector2(1, 0.5f);
    band->rectTransform()->anchoredPosition = Vector2(0, 120);
    band->rectTransform()->sizeDelta = Vector2(0, 250);
    band->raycastTarget = false;
    Text* name = PhraseText(s, "TextGameName", band->transform(), "GameName", Vector2(1100, 150),
                            22, 120, true);
    name->color = kTitleInk;
    Text* tagline =
        PhraseText(s, "TextTagline", band->transform(), "GameTagline", Vector2(1000, 50), 176, 30);
    tagline->color = Color::Hex(0xE9DAB8);
    const Vector2 size(420, 120);
    Button* start = PhraseButton(s, "ButtonStartGame", root->transform(), "TitleStart", size,
                                 ButtonStyle::Primary);
    Anchor(start->GetComponent<RectTransform>(), kCentre, Vector2(0, -150), size);
    Bind(start, qm, &QuestManager::OnStart);
    BuildGooglePlayButton(s, root->transform(), qm);
    root->gameObject()->SetActive(false);
    qm->StartPanel = root->gameObject();
    qm->startGameButton = start;
    out.startPanel = root->gameObject();
    out.startGameButton = start;
}

}  // namespace

// Has to run before BuildQuestScene, which instantiates some of these templates while it builds.
void RegisterQuestScenePrefabs() {
    RegisterHangarPrefabs();
    RegisterGameServicesPrefabs();
    RegisterDetailCardPrefab();
    RegisterMedalPrefabs();
    RegisterStoryPrefabs();
    RegisterStoryScripts();
}

QuestScene BuildQuestScene(engine::Scene& s) {
    QuestScene out;
    ApplyStoredUiSize();
    BuildWorld(s, out);
    SoundManager* sound = BuildSoundManager(s);

    engine::ui::Canvas* canvas = engine::ui::CreateCanvas(s, "Canvas");
    engine::Transform* c = canvas->transform();
    // First, so that it starts first (see the header); moved to the top of the drawing order
    // at the end.
    Image* faderImg = FullScreen(s, "FaderPanel", c, Color(0, 0, 0, 1));
    out.fader = faderImg->gameObject()->AddComponent<ScreenFader>();
    out.fader->img = faderImg;

    // Both managers exist before the panels, because the builders below bind buttons to their
    // methods and fill in their fields.
    engine::GameObject* managerObject = s.CreateObject("QuestManager");
    QuestManager* qm = managerObject->AddComponent<QuestManager>();
    engine::GameObject* pauseObject = s.CreateObject("PauseManager");
    PauseManager* pm = pauseObject->AddComponent<PauseManager>();
    qm->screenFader = out.fader;
    qm->Angar = out.angar;
    // Made by BuildWorld, which does not return it in the result.
    qm->railObj = s.Find("railObj");

    Image* pictures = FullScreen(s, "QuestImageGroup", c, Color(0, 0, 0, 0));
    pictures->raycastTarget = false;
    pictures->gameObject()->SetActive(false);
    qm->QuestImageGroup = pictures->gameObject();
    BuildStoryStage(s, c, pictures->transform(), qm);

    BuildDialog(s, c, qm, out);
    // Needs BuildWorld and BuildDialog to have filled in both pointers.
    out.camera->touchThrough = out.panelDialog->gameObject();
    // Over the dialog panel, which takes taps on the whole screen.
    DetailManager* shop = BuildDetailShop(s, c);
    shop->rotateController = out.camera;
    qm->detailManager = shop;
    out.shop = shop;
    // The callback keeps a Ref rather than a plain pointer, so a call after the camera is gone
    // finds null and does nothing. The inner c hides the canvas transform of the same name.
    engine::Ref<CameraRotateController> cam = out.camera;
    qm->cameraBlock = [cam](bool on) {
        if (CameraRotateController* c = cam.get()) on ? c->Block() : c->Unblock();
    };
    // A static hook, set by the first hangar built and kept for later ones. It captures nothing
    // from the scene, so it stays valid after that scene is gone.
    if (!QuestLevel7::s_cardBuyButton)
        QuestLevel7::s_cardBuyButton = [](engine::GameObject* card,
                                          const std::string& detail) -> engine::ui::Button* {
            auto* d = card ? card->GetComponent<DetailScript>() : nullptr;
            // Answers null unless the card shows exactly the named detail.
            return d && d->trainPart.Name == detail ? d->buyButton.get() : nullptr;
        };
    // The lesson's button is pressed through the dialog panel.
    if (engine::Transform* buy = c->Find("BuyDetailButton")) buy->SetAsLastSibling();
    // Created after the dialog panel and the lesson's button, so the start button lies above the
    // full-screen tap catcher and can be pressed.
    BuildLeaveButtons(s, c, qm, out);
    BuildPauseButton(s, c, pm);
    BookManager* book = BuildMedalBook(s, c);
    // The book now exists, so the button made by BuildLeaveButtons can get its handler.
    if (auto* b = qm->bookButton ? qm->bookButton->GetComponent<Button>() : nullptr)
        Bind(b, book, &BookManager::ShowBook);
    pm->bm = book;
    out.book = book;
    BuildTitle(s, c, qm, out);
    // Over the title, so that Escape on the title screen shows it.
    BuildPause(s, c, qm, pm, sound, out);
    // A panel added to the canvas after this would be drawn over the fader.
    faderImg->transform()->SetAsLastSibling();
    // Looks up the pause and resume buttons at once, hidden ones included, so both must already be
    // built.
    BindHangarKeys(canvas->gameObject(), out.pausePanel);
    out.manager = qm;
    out.pause = pm;
    return out;
}

}  // namespace game
