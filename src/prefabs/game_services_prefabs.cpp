/*
 * Paints the icons of the game-services interface in code and builds its three prefabs: the
 * sign-in panel, the leaderboards screen and the achievements screen. RegisterGameServicesPrefabs
 * ties the builders to their names and has to run before a prefab is asked for by name. Each
 * builder lays out its objects with the shared helpers, connects the clicks to methods of the
 * panel or screen component, and stores in that component pointers to the parts that change later.
 * Scores and medal pictures are left blank here. Painted sprites live in function-local statics,
 * so each is painted once and shared by its users.
 */
#include "prefabs/game_services_prefabs.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/font.h"
#include "engine/render/texture2d.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/localization/localized_text.h"
#include "prefabs/panel_kit.h"
#include "progress/game_services_screen.h"
#include "progress/game_services_setup.h"
#include "progress/google_play_panel.h"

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

// Anchors are fractions of the parent with y pointing up, so (0, 1) is the top left corner.
constexpr Vector2 kTopLeft(0, 1);
constexpr Vector2 kTop(0.5f, 1);
constexpr Vector2 kBottom(0.5f, 0);
constexpr Vector2 kLeft(0, 0.5f);
const Color kGold = Color::Hex(0xE0B040);
const Color kGoldDark = Color::Hex(0xA87A1E);

// Edges belong to the box, so two boxes that share an edge both claim it, and the painters below
// depend on which test comes first. In the painted pictures y grows upwards.
bool InBox(float x, float y, float x0, float y0, float x1, float y1) {
    return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}
bool InDisc(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) <= r;
}

}  // namespace

std::shared_ptr<engine::Sprite> GameServicesIcon() {
    static const auto sprite = PaintedSprite(64, 64, [](float x, float y) {
        // The controller is a box with a disc at each lower side as grips. Pixels outside it are
        // dropped first, so the white pad and buttons can appear only on the body.
        const bool body =
            InBox(x, y, 10, 18, 54, 42) || InDisc(x, y, 12, 26, 10) || InDisc(x, y, 52, 26, 10);
        if (!body) return Color::Clear();
        const bool pad = InBox(x, y, 13, 27, 27, 31) || InBox(x, y, 18, 22, 22, 36);
        const bool buttons = InDisc(x, y, 43, 33, 3.5f) || InDisc(x, y, 49, 27, 3.5f);
        return pad || buttons ? Color::White() : kPrimary;
    });
    return sprite;
}

namespace {

// Three steps of a podium, the highest in the middle.
std::shared_ptr<engine::Sprite> PodiumIcon() {
    static const auto sprite = PaintedSprite(64, 64, [](float x, float y) {
        // The middle step is tested first, so it wins the edges it shares with its neighbours: the
        // pixel at x = 22, y = 20 is gold.
        if (InBox(x, y, 22, 6, 42, 46)) return kGold;
        if (InBox(x, y, 4, 6, 22, 34) || InBox(x, y, 42, 6, 60, 26)) return kPrimary;
        if (InDisc(x, y, 32, 54, 6)) return kGoldDark;
        return Color::Clear();
    });
    return sprite;
}

// A small medal on its ribbon.
std::shared_ptr<engine::Sprite> MedalIcon() {
    static const auto sprite = PaintedSprite(64, 64, [](float x, float y) {
        // The disc comes before the ribbon and so covers its lower end; between radius 12 and 18
        // it shows the dark rim.
        if (InDisc(x, y, 32, 24, 18)) return InDisc(x, y, 32, 24, 12) ? kGold : kGoldDark;
        // The ribbon widens upwards: half its width is 8 at the start, y = 30, and 8 + 30 * 0.35 =
        // 18.5 at y = 60.
        const bool ribbon = y > 30 && y < 62 && std::abs(x - 32) < 8 + (y - 30) * 0.35f;
        return ribbon ? Color::Hex(0xD7263D) : Color::Clear();
    });
    return sprite;
}

// An arrow leaving a door frame: signing out.
std::shared_ptr<engine::Sprite> SignOutIcon() {
    static const auto sprite = PaintedSprite(64, 64, [](float x, float y) {
        const bool frame = (InBox(x, y, 6, 8, 12, 56) || InBox(x, y, 6, 50, 34, 56) ||
                            InBox(x, y, 6, 8, 34, 14)) &&
                           !InBox(x, y, 28, 20, 40, 44);
        const bool shaft = InBox(x, y, 20, 29, 46, 35);
        // The head narrows from a half height of 13.6 at x = 44 to a point at x = 60. It starts 2
        // pixels before the shaft ends, so no gap shows between them.
        const bool head = x >= 44 && x <= 60 && std::abs(y - 32) <= (60 - x) * 0.85f;
        // The arrow is tested before the frame, so it is drawn on top.
        if (shaft || head) return kPrimary;
        return frame ? kInk : Color::Clear();
    });
    return sprite;
}

std::shared_ptr<engine::Sprite> PadlockSprite() {
    static const auto sprite = PaintedSprite(48, 48, [](float x, float y) {
        if (InBox(x, y, 8, 4, 40, 26)) return InDisc(x, y, 24, 16, 4) ? Color::White() : kInk;
        // The shackle is the upper half of a ring with radii 9 and 14, centred on the body's top
        // edge at y = 26.
        const float d = std::hypot(x - 24, y - 26);
        return y > 26 && d >= 9 && d <= 14 ? kInk : Color::Clear();
    });
    return sprite;
}

RectTransform* Rect(Button* b) {
    return b->GetComponent<RectTransform>();
}

// The button's label on one line, smaller where it must be, never broken inside a word.
void OneLine(Button* b) {
    // The label is found by its child name "Text", as in IconButton and the sign-in panel; if
    // PhraseButton named it otherwise, all of these would have to follow.
    b->transform()->Find("Text")->gameObject()->GetComponent<Text>()->horizontalOverflow =
        engine::ui::HorizontalWrapMode::Overflow;
}

// A button with a picture on its left and its label beside it.
Button* IconButton(engine::Scene& s, std::string name, engine::Transform* parent,
                   const std::string& phrase, Vector2 size,
                   const std::shared_ptr<engine::Sprite>& icon) {
    Button* b = PhraseButton(s, std::move(name), parent, phrase, size, ButtonStyle::Secondary);
    // For a height of 96 the icon is 57.6 across. The label starts at 57.6 + 22 = 79.6, which is
    // the icon's offset of 14, its width and a gap of 8.
    const float iconSize = size.y * 0.6f;
    Image* img = engine::ui::CreateImage(s, "Icon", b->transform(), Vector2(iconSize));
    img->sprite = icon;
    // The picture takes no part in hit tests, so the press lands on the button under it.
    img->raycastTarget = false;
    Anchor(img->rectTransform(), kLeft, Vector2(14, 2), Vector2(iconSize));
    b->transform()->Find("Text")->gameObject()->GetComponent<RectTransform>()->SetOffsetMin(
        Vector2(iconSize + 22, 10));
    OneLine(b);
    return b;
}

// Two halves of the same size lie on top of each other, one for each sign-in state. The panel
// component gets both, so that it can show one and hide the other.
engine::GameObject* BuildGooglePlayPanel(engine::Scene& s) {
    const Vector2 size(680, 100);
    RectTransform* root = engine::ui::CreateRect(s, kGooglePlayPrefab, nullptr, size);
    auto* panel = root->gameObject()->AddComponent<GooglePlayPanel>();

    // The trailing underscore is needed because unsigned and signed are C++ keywords.
    RectTransform* unsigned_ = engine::ui::CreateRect(s, "PanelUnSigned", root->transform(), size);
    unsigned_->Stretch();
    Button* sign = IconButton(s, "ButtonSignIn", unsigned_->transform(), "GooglePlaySign",
                              Vector2(520, 96), GameServicesIcon());
    Text* label = sign->transform()->Find("Text")->gameObject()->GetComponent<Text>();
    label->color = GooglePlayPanel::kSignColor;
    Bind(sign, panel, &GooglePlayPanel::SignIn);

    RectTransform* signed_ = engine::ui::CreateRect(s, "PanelSigned", root->transform(), size);
    signed_->Stretch();
    const Vector2 small(216, 96);
    Button* achievements = IconButton(s, "ButtonAchievements", signed_->transform(),
                                      "GameServicesAchievements", small, MedalIcon());
    Button* leaderboards = IconButton(s, "ButtonLeaderboards", signed_->transform(),
                                      "GameServicesLeaderboards", small, PodiumIcon());
    Button* signOut = IconButton(s, "ButtonSignOut", signed_->transform(), "GameServicesSignOut",
                                 small, SignOutIcon());
    // x is the centre of a button. Steps of 232 with a width of 216 leave gaps of 16, and 3 * 216
    // + 2 * 16 = 680 fills the panel exactly.
    float x = -232;
    for (Button* b : {achievements, leaderboards, signOut}) {
        Anchor(Rect(b), Vector2(0.5f), Vector2(x, 0), small);
        x += 232;
    }
    Bind(achievements, panel, &GooglePlayPanel::ToAchievements);
    Bind(leaderboards, panel, &GooglePlayPanel::ToLeaderboard);
    Bind(signOut, panel, &GooglePlayPanel::SignOut);
    // The prefab starts in the signed-out state, with only the sign-in half visible.
    signed_->gameObject()->SetActive(false);

    panel->panelSigned = signed_->gameObject();
    panel->panelUnSigned = unsigned_->gameObject();
    panel->signButton = sign;
    // This relies on PhraseButton having put a LocalizedText on the label; through it the panel
    // can change the phrase.
    panel->googlePlaySignText = label->gameObject()->GetComponent<LocalizedText>();
    return root->gameObject();
}

// A text in a row, placed from the row's top left corner, showing a phrase unless empty.
// Bold texts are names, kept on one line.
Text* RowText(engine::Scene& s, std::string name, engine::Transform* row, const std::string& phrase,
              Vector2 pos, Vector2 size, int fontSize, engine::TextAnchor align,
              bool bold = false) {
    Text* t = engine::ui::CreateText(s, std::move(name), row, size, "", fontSize, kInk);
    // Callers give y downwards from the row's top, while the interface counts upwards, hence the
    // minus sign.
    Anchor(t->rectTransform(), kTopLeft, Vector2(pos.x, -pos.y), size);
    t->alignment = align;
    if (bold) {
        t->font = engine::Font::Default(true);
        t->horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
    }
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = fontSize;
    // The smaller of the two keeps the lower limit from passing the upper one: size 30 may shrink
    // to 14, while a size of 12 would stay at 12.
    t->resizeTextMinSize = std::min(fontSize, 14);
    // With an empty phrase no LocalizedText is added, so GetComponent<LocalizedText>() finds none
    // on such a text; it is meant to be filled directly, like the leaderboard values.
    if (!phrase.empty()) t->gameObject()->AddComponent<LocalizedText>()->SetPhrase(phrase);
    return t;
}

// top is the distance from the parent's upper edge down to the row.
RectTransform* Row(engine::Scene& s, engine::Transform* parent, float top, Vector2 size) {
    Image* row = engine::ui::CreateImage(s, "Row", parent, size, kSecondary);
    row->sprite = RoundedSprite();
    row->type = Image::Type::Sliced;
    row->raycastTarget = false;
    Anchor(row->rectTransform(), kTop, Vector2(0, -top), size);
    return row->rectTransform();
}

// The screen's frame: backdrop, box, title and the close button; returns the box.
RectTransform* ScreenFrame(engine::Scene& s, const char* name, const std::string& title,
                           Vector2 size, GameServicesScreen*& out) {
    Image* root = Backdrop(s, name, nullptr);
    // The component is handed out through out, because the caller still has to set its screen kind
    // and add its rows.
    out = root->gameObject()->AddComponent<GameServicesScreen>();
    RectTransform* box = Box(s, root->transform(), size);
    PhraseText(s, "TextTitle", box->transform(), title, Vector2(size.x - 60, 60), 20, 42, true);
    const Vector2 closeSize(300, 84);
    Button* close = PhraseButton(s, "ButtonClose", box->transform(), "GameServicesClose", closeSize,
                                 ButtonStyle::Primary);
    Anchor(Rect(close), kBottom, Vector2(0, 22), closeSize);
    // The listener keeps a Ref instead of a bare pointer and asks it at every click; if it yields
    // null, the click does nothing.
    close->onClick.AddListener([sc = Ref<GameServicesScreen>(out)] {
        if (GameServicesScreen* q = sc.get()) q->Close();
    });
    return box;
}

engine::GameObject* BuildLeaderboardsScreen(engine::Scene& s) {
    GameServicesScreen* screen = nullptr;
    RectTransform* box = ScreenFrame(s, GameServicesScreen::kLeaderboardsPrefab,
                                     "GameServicesLeaderboardsTitle", Vector2(820, 500), screen);
    screen->screen = GameServicesScreen::Screen::Leaderboards;
    // Rows are 130 high in steps of 146, a gap of 16. Two rows end at 246 + 130 = 376, and the
    // close button begins at 500 - 22 - 84 = 394, so a third row would need a taller box.
    float top = 100;
    for (const LeaderboardInfo& l : GameServicesLeaderboards()) {
        const Vector2 size(720, 130);
        RectTransform* row = Row(s, box->transform(), top, size);
        Image* icon = engine::ui::CreateImage(s, "Icon", row->transform(), Vector2(88));
        icon->sprite = PodiumIcon();
        icon->raycastTarget = false;
        Anchor(icon->rectTransform(), kLeft, Vector2(20, 0), Vector2(88));
        RowText(s, "TextName", row->transform(), l.phrase, Vector2(128, 16), Vector2(360, 52), 30,
                engine::TextAnchor::MiddleLeft, true);
        RowText(s, "TextBest", row->transform(), "GameServicesBest", Vector2(128, 70),
                Vector2(360, 40), 22, engine::TextAnchor::MiddleLeft);
        Text* value = RowText(s, "TextValue", row->transform(), "", Vector2(480, 25),
                              Vector2(220, 80), 52, engine::TextAnchor::MiddleRight, true);
        value->color = kPrimary;
        // The id is stored next to its text, so that the screen can tell which score belongs
        // there.
        screen->leaderboards.push_back({l.id, value});
        top += 146;
    }
    return screen->gameObject();
}

engine::GameObject* BuildAchievementsScreen(engine::Scene& s) {
    GameServicesScreen* screen = nullptr;
    RectTransform* box = ScreenFrame(s, GameServicesScreen::kAchievementsPrefab,
                                     "GameServicesAchievementsTitle", Vector2(980, 690), screen);
    screen->screen = GameServicesScreen::Screen::Achievements;
    // Rows are 110 high in steps of 120. Four rows end at 448 + 110 = 558, above the close button,
    // which begins at 690 - 106 = 584.
    float top = 88;
    for (const AchievementInfo& a : GameServicesAchievements()) {
        const Vector2 size(920, 110);
        RectTransform* row = Row(s, box->transform(), top, size);
        // No sprite is set yet, since the picture depends on the achievement's state; the screen
        // receives the image and its group below.
        Image* medal = engine::ui::CreateImage(s, "Medal", row->transform(), Vector2(96));
        medal->raycastTarget = false;
        Anchor(medal->rectTransform(), kLeft, Vector2(14, 0), Vector2(96));
        Image* lock = engine::ui::CreateImage(s, "Lock", medal->transform(), Vector2(40));
        lock->sprite = PadlockSprite();
        lock->raycastTarget = false;
        // The lock is a child of the medal, placed at its lower right corner and pushed 4 units
        // outwards both ways, so it follows the medal if that moves.
        Anchor(lock->rectTransform(), Vector2(1, 0), Vector2(4, -4), Vector2(40));
        Text* title = RowText(s, "TextTitle", row->transform(), a.phrase, Vector2(128, 10),
                              Vector2(560, 40), 28, engine::TextAnchor::MiddleLeft, true);
        Text* text = RowText(s, "TextDescription", row->transform(), a.phrase + "Text",
                             Vector2(128, 52), Vector2(560, 50), 20, engine::TextAnchor::UpperLeft);
        Text* state =
            RowText(s, "TextState", row->transform(), "AchievementLocked", Vector2(700, 30),
                    Vector2(200, 50), 24, engine::TextAnchor::MiddleRight, true);
        // The values are given by position and must keep the order of the entry's fields. A phrase
        // must not be empty, because RowText would then add no LocalizedText and the lookup here
        // would find none.
        screen->achievements.push_back(
            {a.id, a.group, a.phrase, medal, lock, title->GetComponent<LocalizedText>(),
             text->GetComponent<LocalizedText>(), state->GetComponent<LocalizedText>()});
        top += 120;
    }
    return screen->gameObject();
}

}  // namespace

// The group is the file name under "Medals/", so each group that is asked for needs a sprite of
// that name.
std::shared_ptr<engine::Sprite> MedalSprite(const std::string& group) {
    return engine::Resources::Load<engine::Sprite>("Medals/" + group);
}

// A plain grey disc of radius 60 with a darker rim 10 wide; it takes no group, so it tells nothing
// about which medal it stands for.
std::shared_ptr<engine::Sprite> HiddenMedalSprite() {
    static const auto sprite = PaintedSprite(128, 128, [](float x, float y) {
        const float d = std::hypot(x - 64, y - 64);
        if (d > 60) return Color::Clear();
        return d > 50 ? Color::Hex(0x8A8F96) : Color::Hex(0xB8BDC4);
    });
    return sprite;
}

// Only the builder functions are handed over here, each under the name that its own root object
// also carries.
void RegisterGameServicesPrefabs() {
    engine::Resources::RegisterPrefab(kGooglePlayPrefab, BuildGooglePlayPanel);
    engine::Resources::RegisterPrefab(GameServicesScreen::kLeaderboardsPrefab,
                                      BuildLeaderboardsScreen);
    engine::Resources::RegisterPrefab(GameServicesScreen::kAchievementsPrefab,
                                      BuildAchievementsScreen);
}

}  // namespace game
