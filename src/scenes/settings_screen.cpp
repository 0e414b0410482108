#include "scenes/settings_screen.h"

#include <array>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/font.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "platform/localization/localized_text.h"
#include "prefabs/game_services_prefabs.h"
#include "prefabs/panel_kit.h"
#include "progress/google_play_panel.h"
#include "progress/lang_manager.h"
#include "progress/sound_manager.h"
#include "progress/ui_size.h"

namespace game {

namespace {

using engine::Color;
using engine::Ref;
using engine::Vector2;
using engine::ui::Image;
using engine::ui::Toggle;
using namespace panel_kit;

// Two columns: sound, language and the game services on the left (centred kLeftX from the box's
// middle), the size of buttons and text and the keys' legend on the right (centred kRightX).
constexpr float kWidth = 1200, kHeight = 700;
constexpr float kLeftX = -220, kLeftWidth = 700;
constexpr float kRightX = 380, kRightWidth = 400;
constexpr Vector2 kTop(0.5f, 1);
constexpr float kTile = 128;
const Color kStrike = Color::Hex(0xD7263D);

// An eighth note, white on clear, 96 x 96.
std::shared_ptr<engine::Sprite> NoteSprite() {
    static const auto sprite = PaintedSprite(96, 96, [](float x, float y) {
        // The head: an ellipse tilted up to the right.
        const float c = std::cos(0.35f), s = std::sin(0.35f);
        const float hx = x - 38, hy = y - 24;
        const float u = (hx * c + hy * s) / 17, v = (-hx * s + hy * c) / 12;
        const bool head = u * u + v * v <= 1;
        const bool stem = x >= 48 && x <= 55 && y >= 26 && y <= 86;
        // The flag falls from the top of the stem to the right.
        const float drop = (x - 55) * 1.1f;
        const bool flag = x > 55 && x <= 76 && y <= 86 - drop && y >= 70 - drop;
        return head || stem || flag ? Color::White() : Color::Clear();
    });
    return sprite;
}

// A loudspeaker with two sound waves, white on clear, 96 x 96.
std::shared_ptr<engine::Sprite> SpeakerSprite() {
    static const auto sprite = PaintedSprite(96, 96, [](float x, float y) {
        const float dy = std::abs(y - 48);
        const bool body = x >= 12 && x <= 30 && dy <= 13;
        const bool cone = x > 30 && x <= 50 && dy <= 13 + (x - 30) * 0.95f;
        const float r = std::hypot(x - 50, y - 48);
        const bool ahead = x > 50 && dy <= (x - 50) * 1.1f;
        const bool waves = ahead && ((r >= 14 && r <= 20) || (r >= 26 && r <= 32));
        return body || cone || waves ? Color::White() : Color::Clear();
    });
    return sprite;
}

// A tile-shaped switch: a sand tile that tints when pressed, with its children on it.
Toggle* TileToggle(engine::Scene& s, std::string name, engine::Transform* parent, Vector2 size) {
    Image* tile = engine::ui::CreateImage(s, std::move(name), parent, size, kSecondary);
    tile->sprite = ButtonSprite();
    tile->type = Image::Type::Sliced;
    auto* t = tile->gameObject()->AddComponent<Toggle>();
    t->targetGraphic = tile;
    t->colors.pressedColor = Color(0.72f, 0.72f, 0.72f, 1);
    return t;
}

Image* Decoration(engine::Scene& s, const char* name, engine::Transform* parent, Vector2 size,
                  Color c) {
    Image* img = engine::ui::CreateImage(s, name, parent, size, c);
    img->raycastTarget = false;
    return img;
}

// A mute switch: its sound's picture, struck through while the switch is set, and its name under
// it. x: the tile's centre from the box's centre.
Toggle* MuteSwitch(engine::Scene& s, const char* name, engine::Transform* box, float x,
                   std::shared_ptr<engine::Sprite> picture, const char* phrase, bool effects,
                   SoundManager* sound) {
    constexpr float kTileTop = 112;
    Toggle* t = TileToggle(s, name, box, Vector2(kTile));
    Anchor(t->GetComponent<engine::ui::RectTransform>(), kTop, Vector2(x, -kTileTop),
           Vector2(kTile));
    Image* icon = Decoration(s, "Icon", t->transform(), Vector2(88), kInk);
    icon->sprite = std::move(picture);
    Image* strike = Decoration(s, "Strike", t->transform(), Vector2(12, 124), kStrike);
    strike->sprite = RoundedSprite();
    strike->type = Image::Type::Sliced;
    strike->transform()->SetLocalRotation(engine::Euler(0, 0, 45));
    t->graphic = strike;
    engine::ui::Text* label =
        PhraseText(s, "Label", box, phrase, Vector2(300, 44), kTileTop + kTile + 8, 28);
    label->rectTransform()->anchoredPosition.x = x;

    t->gameObject()->AddComponent<InitToggleSound>()->bTypeSound = effects;
    t->onValueChanged.AddListener([m = Ref<SoundManager>(sound), effects](bool on) {
        SoundManager* manager = m.get();
        if (!manager) return;
        if (effects) {
            manager->OnCheckSound(on);
        } else {
            manager->OnCheckBackgroundMusic(on);
        }
    });
    return t;
}

// A switch of a group: a sand tile that turns green while it is the chosen one, with a phrase
// as its label (bold labels keep their size; others shrink to one line where they must).
Toggle* ChoiceSwitch(engine::Scene& s, const char* name, engine::Transform* row, float x,
                     Vector2 size, const char* phrase, int fontSize, bool bold) {
    Toggle* t = TileToggle(s, name, row, size);
    Anchor(t->GetComponent<engine::ui::RectTransform>(), Vector2(0.5f), Vector2(x, 0), size);
    Image* chosen = Decoration(s, "Chosen", t->transform(), Vector2(0), kPrimary);
    chosen->sprite = ButtonSprite();
    chosen->type = Image::Type::Sliced;
    chosen->rectTransform()->Stretch();
    t->graphic = chosen;
    engine::ui::Text* label =
        engine::ui::CreateText(s, "Label", t->transform(), Vector2(0), "", fontSize, kInk);
    label->rectTransform()->Stretch();
    label->alignment = engine::TextAnchor::MiddleCenter;
    if (bold) {
        label->rectTransform()->SetOffsetMin(Vector2(12, 8));
        label->rectTransform()->SetOffsetMax(Vector2(-12, -4));
        label->font = engine::Font::Default(true);
    } else {
        // One line high, so that a long word shrinks instead of breaking over two lines.
        label->rectTransform()->SetOffsetMin(Vector2(4, 18));
        label->rectTransform()->SetOffsetMax(Vector2(-4, -14));
        label->resizeTextForBestFit = true;
        label->resizeTextMinSize = 14;
        label->resizeTextMaxSize = fontSize;
    }
    label->gameObject()->AddComponent<LocalizedText>()->SetPhrase(phrase);
    return t;
}

// A heading (`top` units under the box's top) over a row for one group of switches (`rowTop`
// under it), both centred x units from the box's middle.
engine::ui::RectTransform* SwitchRow(engine::Scene& s, engine::Transform* box, const char* heading,
                                     const char* phrase, const char* name, float x, float top,
                                     float rowTop, Vector2 size) {
    PhraseText(s, heading, box, phrase, Vector2(size.x, 40), top, 28)
        ->rectTransform()
        ->anchoredPosition.x = x;
    engine::ui::RectTransform* row = engine::ui::CreateRect(s, name, box, size);
    Anchor(row, kTop, Vector2(x, -rowTop), size);
    return row;
}

// The size of buttons and text: three switches of one group, the stored size set each time the
// screen opens; a tap applies its size at once and keeps it.
class UiSizeSwitches : public engine::Component {
  public:
    std::array<Ref<Toggle>, 3> toggles;

    void OnEnable() override {
        const auto chosen = static_cast<size_t>(StoredUiSize());
        for (size_t i = 0; i < toggles.size(); ++i)
            if (Toggle* t = toggles[i].get()) t->SetIsOnWithoutNotify(i == chosen);
    }
};

void BuildUiSizeSwitches(engine::Scene& s, engine::Transform* box) {
    engine::ui::RectTransform* row = SwitchRow(s, box, "TextUiSize", "SettingsUiSize", "UiSizes",
                                               kRightX, 96, 144, Vector2(kRightWidth, 80));
    auto* group = row->gameObject()->AddComponent<engine::ui::ToggleGroup>();
    auto* switches = row->gameObject()->AddComponent<UiSizeSwitches>();
    const struct {
        const char* name;
        const char* phrase;
        UiSize size;
        int fontSize;
    } kSizes[] = {{"ToggleUiSmall", "UiSizeSmall", UiSize::Small, 22},
                  {"ToggleUiNormal", "UiSizeNormal", UiSize::Normal, 26},
                  {"ToggleUiLarge", "UiSizeLarge", UiSize::Large, 30}};
    for (size_t i = 0; i < 3; ++i) {
        Toggle* t =
            ChoiceSwitch(s, kSizes[i].name, row->transform(), 136.0f * (static_cast<float>(i) - 1),
                         Vector2(128, 80), kSizes[i].phrase, kSizes[i].fontSize, false);
        t->SetGroup(group);
        t->onValueChanged.AddListener([size = kSizes[i].size](bool on) {
            if (on) SetUiSize(size);
        });
        switches->toggles[i] = t;
    }
}

// What the keys do: a key cap and its action on each line. Key names that are not words ("1-6",
// "F11") are shown as they are.
void BuildKeyLegend(engine::Scene& s, engine::Transform* box) {
    PhraseText(s, "TextKeys", box, "SettingsKeys", Vector2(kRightWidth, 40), 256, 28)
        ->rectTransform()
        ->anchoredPosition.x = kRightX;
    const struct {
        const char* cap;  // a phrase, or the key's own name when literal
        bool literal;
        const char* action;
    } kLines[] = {{"KeySpace", false, "KeySpaceAction"},   {"1\u20136", true, "KeyNumbersAction"},
                  {"KeyReturn", false, "KeyReturnAction"}, {"KeyEscape", false, "KeyEscapeAction"},
                  {"F11", true, "KeyFullscreenAction"},    {"KeyWheel", false, "KeyWheelAction"}};
    constexpr float kCapWidth = 112, kLineHeight = 44, kPitch = 50, kFirstTop = 304;
    const Vector2 legendSize(kRightWidth, kPitch * static_cast<float>(std::size(kLines)));
    engine::ui::RectTransform* legend = engine::ui::CreateRect(s, "KeyLegend", box, legendSize);
    Anchor(legend, kTop, Vector2(kRightX, -kFirstTop), legendSize);
    for (size_t i = 0; i < std::size(kLines); ++i) {
        const float top = kPitch * static_cast<float>(i);
        Image* cap = Decoration(s, "KeyCap", legend->transform(), Vector2(kCapWidth, kLineHeight),
                                kSecondary);
        cap->sprite = ButtonSprite();
        cap->type = Image::Type::Sliced;
        Anchor(cap->rectTransform(), Vector2(0, 1), Vector2(0, -top),
               Vector2(kCapWidth, kLineHeight));
        engine::ui::Text* name =
            engine::ui::CreateText(s, "Text", cap->transform(), Vector2(0), "", 22, kInk);
        name->rectTransform()->Stretch();
        name->rectTransform()->SetOffsetMin(Vector2(4, 2));
        name->rectTransform()->SetOffsetMax(Vector2(-4, -2));
        name->alignment = engine::TextAnchor::MiddleCenter;
        name->font = engine::Font::Default(true);
        name->raycastTarget = false;
        name->resizeTextForBestFit = true;
        name->resizeTextMinSize = 12;
        name->resizeTextMaxSize = 22;
        if (kLines[i].literal)
            name->SetText(kLines[i].cap);
        else
            name->gameObject()->AddComponent<LocalizedText>()->SetPhrase(kLines[i].cap);
        engine::ui::Text* action =
            engine::ui::CreateText(s, "TextAction", legend->transform(), Vector2(0), "", 22, kInk);
        Anchor(action->rectTransform(), Vector2(0, 1), Vector2(kCapWidth + 12, -top),
               Vector2(kRightWidth - kCapWidth - 12, kLineHeight));
        action->alignment = engine::TextAnchor::MiddleLeft;
        action->raycastTarget = false;
        action->resizeTextForBestFit = true;
        action->resizeTextMinSize = 12;
        action->resizeTextMaxSize = 22;
        action->gameObject()->AddComponent<LocalizedText>()->SetPhrase(kLines[i].action);
    }
}

// The box is taller than the canvas of the widest screens (about 630 units at 21:9 in the level,
// less in the hangar), and wider than the canvas of a large size of buttons and text: each time
// the screen opens it shrinks as a whole to fit, 8 units clear of the edges.
class FitBoxToScreen : public engine::Component {
  public:
    Ref<engine::ui::RectTransform> box;

    void OnEnable() override { Fit(); }
    // The size of buttons and text may change while the screen is open.
    void LateUpdate() override { Fit(); }

  private:
    void Fit() {
        auto* cover = GetComponent<engine::ui::RectTransform>();
        engine::ui::RectTransform* b = box.get();
        if (!cover || !b) return;
        const float room = cover->rect().height - 16, across = cover->rect().width - 16;
        float k = room > 0 && room < kHeight ? room / kHeight : 1.0f;
        if (across > 0 && across < kWidth * k) k = across / kWidth;
        const engine::Vector3 scale(k, k, 1);
        if (b->transform()->localScale() != scale) b->transform()->SetLocalScale(scale);
    }
};

}  // namespace

engine::GameObject* BuildSettingsScreen(engine::Scene& s, engine::Transform* parent,
                                        SoundManager* sound) {
    Image* root = Backdrop(s, "PanelSettings", parent);
    engine::ui::RectTransform* box = Box(s, root->transform(), Vector2(kWidth, kHeight));
    engine::Transform* p = box->transform();
    PhraseText(s, "TextTitle", p, "SettingsTitle", Vector2(kWidth - 60, 64), 26, 44, true);

    MuteSwitch(s, "ToggleMusic", p, kLeftX - 170, NoteSprite(), "SettingsMusic", false, sound);
    MuteSwitch(s, "ToggleSound", p, kLeftX + 170, SpeakerSprite(), "SettingsSound", true, sound);

    engine::ui::RectTransform* row =
        SwitchRow(s, p, "TextLanguage", "SettingsLanguage", "Languages", kLeftX, 300, 350,
                  Vector2(kLeftWidth, 92));
    auto* group = row->gameObject()->AddComponent<engine::ui::ToggleGroup>();
    const Vector2 languageSize(280, 92);
    Toggle* english = ChoiceSwitch(s, "ToggleEnglish", row->transform(), -155, languageSize,
                                   "LanguageEnglish", 32, true);
    Toggle* russian = ChoiceSwitch(s, "ToggleRussian", row->transform(), 155, languageSize,
                                   "LanguageRussian", 32, true);
    auto* lang = root->gameObject()->AddComponent<LangManager>();
    lang->toggleUSA = english;
    lang->toggleRus = russian;
    for (Toggle* t : {english, russian})
        t->SetGroup(group);
    english->onValueChanged.AddListener([m = Ref<LangManager>(lang)](bool on) {
        if (m) m->LangUSA(on);
    });
    russian->onValueChanged.AddListener([m = Ref<LangManager>(lang)](bool on) {
        if (m) m->LangRussia(on);
    });

    // The game-services sign-in panel; it polls the sign-in state whenever the screen is shown.
    engine::ui::RectTransform* slot =
        engine::ui::CreateRect(s, "GameServicesSlot", p, Vector2(kLeftWidth, 100));
    Anchor(slot, kTop, Vector2(kLeftX, -456), Vector2(kLeftWidth, 100));
    if (engine::GameObject* services =
            s.Instantiate(engine::Resources::LoadPrefab(kGooglePlayPrefab), slot->transform()))
        if (auto* panel = services->GetComponent<GooglePlayPanel>()) panel->Show();

    BuildUiSizeSwitches(s, p);
    BuildKeyLegend(s, p);

    const Vector2 closeSize(320, 92);
    engine::ui::Button* close =
        PhraseButton(s, "ButtonCloseSettings", p, "SettingsClose", closeSize, ButtonStyle::Primary);
    Anchor(close->GetComponent<engine::ui::RectTransform>(), Vector2(0.5f, 0), Vector2(0, 28),
           closeSize);
    close->onClick.AddListener([g = Ref<engine::GameObject>(root->gameObject())] {
        if (g) g->SetActive(false);
    });

    root->gameObject()->AddComponent<FitBoxToScreen>()->box = box;
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

}  // namespace game
