/*
 * Builds the gallery's two side panels of widgets and paints in code the sprites and textures they
 * show. BuildGalleryUi makes the canvas and one rounded sprite, then hands both to BuildControls
 * for the left panel and BuildImages for the right. After that, DialSweep moves the dial, bar,
 * column and percentage by the clock, and Plasma repaints a texture that a RawImage also holds. On
 * the left, a listener on the play button counts clicks into a label.
 */
#include "scenes/gallery_ui.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/mask.h"
#include "engine/ui/ratio_fitter.h"
#include "engine/ui/raw_image.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {

constexpr Color kRed = Color::Hex(0xD7263D);
constexpr Color kYellow = Color::Hex(0xF2C14E);
constexpr Color kGreen = Color::Hex(0x1B9E77);
constexpr Color kBlue = Color::Hex(0x2B59C3);
constexpr Color kBrown = Color::Hex(0x8C5A2B);
constexpr Color kGray = Color::Hex(0xA0A7B0);
constexpr Color kInk = Color::Hex(0x2A2A30);
constexpr Color kPaper = Color(0.98f, 0.96f, 0.91f, 0.92f);

// Pictures made in code, so the gallery needs no files: a rounded panel for nine-slicing, a ring
// for dials and a landscape-ish picture for masks and aspect fitting.
std::shared_ptr<Sprite> RoundedPanel() {
    const int n = 32;
    const float r = 10;
    auto tex = std::make_shared<Texture2D>(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The nearest point of the inner square, 10 to 22 on both axes, is what distance is
            // measured from. That gives quarter circles in the corners and straight edges along
            // the sides.
            float cx = std::clamp(x + 0.5f, r, n - r), cy = std::clamp(y + 0.5f, r, n - r);
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // The half pixel gives a soft edge one pixel wide. Pixel (0, 16) lies 9.5 out and is
            // opaque; pixel (0, 0) lies about 13.4 out and is clear.
            tex->SetPixel(x, y, Color(1, 1, 1, std::clamp(r - d + 0.5f, 0.0f, 1.0f)));
        }
    tex->Apply();
    auto s = Sprite::FromTexture(tex);
    // Has to be at least the radius of 10, or slicing would stretch the curved corners. At 12 it
    // leaves 8 of the 32 pixels to stretch.
    s->border = Vector4(12);
    return s;
}

std::shared_ptr<Sprite> Ring() {
    const int n = 128;
    auto tex = std::make_shared<Texture2D>(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float d = std::hypot(x + 0.5f - n / 2.0f, y + 0.5f - n / 2.0f);
            // Distance to the nearer rim, positive between radii 44 and 62. At 53 both rims are 9
            // away and the pixel is opaque; at exactly 44 or 62 alpha is 0.5.
            float a = std::clamp(std::min(62 - d, d - 44) + 0.5f, 0.0f, 1.0f);
            tex->SetPixel(x, y, Color(1, 1, 1, a));
        }
    tex->Apply();
    return Sprite::FromTexture(tex);
}

std::shared_ptr<Sprite> Picture() {
    // The 16:9 shape set on the fitter in BuildImages; if this size changes, that ratio has to
    // follow.
    const int w = 160, h = 90;
    auto tex = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The two waves keep the hill line between 12 and 48, so neither division below can
            // meet zero.
            float hill = 30 + 12 * std::sin(x * 0.05f) + 6 * std::sin(x * 0.13f + 1);
            Color c = y < hill
                          ? Lerp(kGreen, Color::Hex(0x6CC24A), y / hill)
                          : Lerp(Color::Hex(0x87B5D9), Color::White(), (y - hill) / (h - hill));
            float sun = std::hypot(x - 120.0f, y - 68.0f);
            if (sun < 11) c = kYellow;
            tex->SetPixel(x, y, c);
        }
    tex->Apply();
    return Sprite::FromTexture(tex);
}

// Sweeps a dial round once every five seconds and shows its percentage.
class DialSweep : public Component {
  public:
    Ref<Image> dial, bar, column;
    Ref<Text> label;
    void Update() override {
        // The clock times 0.2, less its whole part, is the share of the round done. At 8.75
        // seconds the product is 1.75, so f is 0.75: the label reads 75% and the column, which
        // runs the other way, is at 0.25.
        float f = static_cast<float>(std::fmod(Time::unscaledTime * 0.2, 1.0));
        if (dial) dial->fillAmount = f;
        if (bar) bar->fillAmount = f;
        if (column) column->fillAmount = 1 - f;
        int percent = static_cast<int>(f * 100);
        // The whole percent changes about twenty times a second, less often than most frame rates,
        // so the text is rebuilt just when it differs.
        if (label && percent != shown_) {
            shown_ = percent;
            label->SetText(std::to_string(percent) + "%");
        }
    }

  private:
    // Matches no real percentage, so the first Update writes the label even at 0%.
    int shown_ = -1;
};

// Repaints a small writable texture with moving bands, a few times a second.
class Plasma : public Component {
  public:
    // The same texture is assigned to the RawImage, which is how painting here reaches the screen.
    std::shared_ptr<Texture2D> texture;
    void Update() override {
        // Counts frames, not time, so the rate follows the frame rate: 15 repaints a second at 60
        // frames.
        if (!texture || Time::frameCount % 4 != 0) return;
        float t = static_cast<float>(Time::unscaledTime);
        for (int y = 0; y < texture->height(); ++y)
            for (int x = 0; x < texture->width(); ++x) {
                // Each sine adds at most 0.25 either way, which keeps v within 0 to 1 for Lerp.
                // Bands across x are about 31 pixels long and move 10 pixels a second.
                float v =
                    0.5f + 0.25f * std::sin(x * 0.2f + t * 2) + 0.25f * std::sin(y * 0.15f - t);
                texture->SetPixel(x, y, Lerp(kBlue, kYellow, v));
            }
        texture->Apply();
    }
};

// Pins the rect's top left corner to its parent's, with y counted downwards. Anchored positions
// count upwards, hence the minus: y = 56 is stored as -56.
RectTransform* TopLeft(RectTransform* rt, float x, float y, Vector2 size) {
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->pivot = {0, 1};
    rt->anchoredPosition = {x, -y};
    rt->sizeDelta = size;
    return rt;
}

// The same for a component, through the RectTransform on its object. The call inside picks the
// plain overload above, because a non-template wins an equal match; without that overload it would
// call itself endlessly.
template <class T>
T* TopLeft(T* c, float x, float y, Vector2 size) {
    TopLeft(c->template GetComponent<RectTransform>(), x, y, size);
    return c;
}

Image* Panel(Scene& s, const char* name, Transform* canvas, float x,
             const std::shared_ptr<Sprite>& look) {
    Image* p = CreateImage(s, name, canvas, {330, 700}, kPaper);
    RectTransform* rt = p->rectTransform();
    // The height follows the canvas: the anchors span it from bottom to top and -20 takes 10 off
    // each end, so 720 gives 700. This replaces the size given to CreateImage.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {0, 1};
    rt->pivot = {0, 0.5f};
    rt->anchoredPosition = {x, 0};
    rt->sizeDelta = {330, -20};
    p->sprite = look;
    p->type = Image::Type::Sliced;
    return p;
}

// Rows are placed by hand: the text at y 320 is 70 high and ends at 390, and the next starts at
// 394. Making a row taller means moving those under it. A width of 298 from x 16 leaves 16 free at
// the right.
void BuildControls(Scene& s, Transform* canvas, const std::shared_ptr<Sprite>& look) {
    Transform* p = Panel(s, "ControlsPanel", canvas, 10, look)->transform();
    TopLeft(
        CreateText(s, "Title", p, {}, "<b>Widgets</b> · <color=#2B59C3>Виджеты</color>", 28, kInk),
        16, 12, {300, 36});

    Button* play = TopLeft(CreateButton(s, "PlayButton", p, {190, 56}, "Play · Играть", kGreen), 16,
                           56, {190, 56});
    play->GetComponent<Image>()->sprite = look;
    play->GetComponent<Image>()->type = Image::Type::Sliced;
    // The label is looked up by its child name, so "Text" has to stay the name CreateButton gives
    // it. The city list relies on this too.
    play->transform()->Find("Text")->gameObject()->GetComponent<Text>()->color = Color::White();
    Text* count = TopLeft(CreateText(s, "ClickCount", p, {}, "Clicks: 0\nНажатий: 0", 18, kInk),
                          216, 58, {110, 52});
    count->alignment = TextAnchor::MiddleLeft;
    // The count is on the heap because the listener outlives this function. The label is held
    // through a Ref, so a click after it is gone still counts but writes nothing.
    auto clicks = std::make_shared<int>(0);
    Ref<Text> countRef(count);
    play->onClick.AddListener([clicks, countRef] {
        ++*clicks;
        if (Text* t = countRef.get())
            t->SetText("Clicks: " + std::to_string(*clicks) +
                       "\nНажатий: " + std::to_string(*clicks));
    });

    Button* locked =
        TopLeft(CreateButton(s, "LockedButton", p, {298, 48}, "Locked · Закрыто", kGray), 16, 122,
                {298, 48});
    locked->interactable = false;

    auto* group = p->gameObject()->AddComponent<ToggleGroup>();
    const char* options[] = {"Sound · Звук", "Music · Музыка"};
    for (int i = 0; i < 2; ++i) {
        Toggle* t = TopLeft(
            CreateToggle(s, i == 0 ? "SoundToggle" : "MusicToggle", p, {36, 36}, options[i]), 16,
            182 + 44.0f * static_cast<float>(i), {298, 36});
        t->SetGroup(group);
    }
    Toggle* hints = TopLeft(CreateToggle(s, "HintsToggle", p, {36, 36}, "<i>Hints</i> · Подсказки"),
                            16, 274, {298, 36});
    hints->SetIsOnWithoutNotify(true);

    TopLeft(CreateText(s, "RichText", p, {},
                       "<color=#D7263D>Red</color>, <color=#F2C14EFF>yellow</color>, <b>bold</b>, "
                       "<i>italic</i>, <size=30>big</size>, <color=green><b>Зелёный</b></color>",
                       20, kInk),
            16, 320, {298, 70});
    TopLeft(CreateText(s, "RussianText", p, {},
                       "Поезда идут из города в город. Соедините станции рельсами, пока не "
                       "кончились деньги.",
                       18, kInk),
            16, 394, {298, 90});
    Text* english = TopLeft(CreateText(s, "EnglishText", p, {},
                                       "Trains run from city to city. Join the stations with "
                                       "rails before the money runs out.",
                                       18, kInk),
                            16, 488, {298, 66});
    english->alignment = TextAnchor::UpperRight;
    Text* fit = TopLeft(CreateText(s, "BestFitText", p, {},
                                   "Best fit shrinks this to its box · Подбор размера", 30, kBlue),
                        16, 558, {298, 36});
    fit->resizeTextForBestFit = true;
    fit->resizeTextMinSize = 8;
    fit->resizeTextMaxSize = 30;
    fit->alignment = TextAnchor::MiddleCenter;

    Image* faded = TopLeft(CreateImage(s, "FadedGroup", p, {}, kBrown), 16, 606, {298, 70});
    faded->sprite = look;
    faded->type = Image::Type::Sliced;
    // The group sits on the brown image, so the label made as its child fades too, though its own
    // colour is opaque white.
    faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Text* fadedLabel = CreateText(s, "Label", faded->transform(), {},
                                  "Canvas group at half alpha\n"
                                  "Группа с прозрачностью 0,5",
                                  17, Color::White());
    fadedLabel->rectTransform()->Stretch();
    fadedLabel->alignment = TextAnchor::MiddleCenter;
}

void BuildImages(Scene& s, Transform* canvas, const std::shared_ptr<Sprite>& look) {
    Transform* p = Panel(s, "ImagesPanel", canvas, 940, look)->transform();
    TopLeft(
        CreateText(s, "Title", p, {}, "<b>Images</b> · <color=#1B9E77>Картинки</color>", 28, kInk),
        16, 12, {300, 36});
    auto picture = Picture();

    Image* simple = TopLeft(CreateImage(s, "SimpleImage", p, {}), 16, 56, {96, 96});
    simple->sprite = picture;
    // The 160 x 90 picture is drawn 96 x 54 in this square box instead of being squashed.
    simple->preserveAspect = true;
    Image* sliced = TopLeft(CreateImage(s, "SlicedImage", p, {}, kRed), 120, 56, {96, 96});
    sliced->sprite = look;
    sliced->type = Image::Type::Sliced;
    sliced->fillCenter = false;
    RawImage* raw = TopLeft(CreateRect(s, "RawImage", p, {}), 224, 56, {90, 96})
                        ->gameObject()
                        ->AddComponent<RawImage>();
    auto plasmaTex = std::make_shared<Texture2D>(48, 48);
    raw->texture = plasmaTex;
    raw->gameObject()->AddComponent<Plasma>()->texture = plasmaTex;

    auto ring = Ring();
    Image* track =
        TopLeft(CreateImage(s, "DialTrack", p, {}, Color(0, 0, 0, 0.12f)), 16, 162, {96, 96});
    track->sprite = ring;
    Image* dial = CreateImage(s, "Dial", track->transform(), {96, 96}, kBlue);
    dial->sprite = ring;
    dial->type = Image::Type::Filled;
    dial->fillMethod = Image::FillMethod::Radial360;
    dial->fillOrigin = Image::Origin::Top;
    Text* percent = CreateText(s, "Percent", track->transform(), {96, 30}, "0%", 20, kInk);
    percent->alignment = TextAnchor::MiddleCenter;

    Image* barBack =
        TopLeft(CreateImage(s, "BarTrack", p, {}, Color(0, 0, 0, 0.12f)), 120, 190, {140, 24});
    Image* bar = CreateImage(s, "Bar", barBack->transform(), {}, kYellow);
    bar->rectTransform()->Stretch();
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    Image* columnBack =
        TopLeft(CreateImage(s, "ColumnTrack", p, {}, Color(0, 0, 0, 0.12f)), 278, 162, {24, 96});
    Image* column = CreateImage(s, "Column", columnBack->transform(), {}, kGreen);
    column->rectTransform()->Stretch();
    column->type = Image::Type::Filled;
    column->fillMethod = Image::FillMethod::Vertical;
    auto* sweep = p->gameObject()->AddComponent<DialSweep>();
    sweep->dial = dial;
    sweep->bar = bar;
    sweep->column = column;
    sweep->label = percent;

    // A list of the city colours in a clipped scroll view.
    const struct {
        const char* en;
        const char* ru;
        Color color;
    } cities[] = {{"Red", "Красный", kRed},        {"Yellow", "Жёлтый", kYellow},
                  {"Green", "Зелёный", kGreen},    {"Blue", "Синий", kBlue},
                  {"Brown", "Коричневый", kBrown}, {"Gray", "Серый", kGray}};
    // The content is 44 a row plus 4, or 532 high, and has to agree with the row step below. The
    // last row runs from 488 to 528, which leaves the same gap of 4 under it.
    const int items = 12;
    ScrollRect* list =
        TopLeft(CreateScrollView(s, "CityList", p, {}, 44.0f * items + 4, Color(0, 0, 0, 0.06f)),
                16, 270, {298, 220});
    for (int i = 0; i < items; ++i) {
        const auto& c = cities[i % 6];
        // The remainder picks the colour and the quotient numbers the round: i = 7 gives "Yellow ·
        // Жёлтый 2".
        std::string label = std::string(c.en) + " · " + c.ru + " " + std::to_string(i / 6 + 1);
        Button* b =
            CreateButton(s, "City", list->content->transform(), {0, 40}, label, Color::White());
        RectTransform* rt = b->GetComponent<RectTransform>();
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 1};
        rt->anchoredPosition = {0, -4 - 44.0f * static_cast<float>(i)};
        rt->sizeDelta = {-8, 40};
        b->GetComponent<Image>()->sprite = look;
        b->GetComponent<Image>()->type = Image::Type::Sliced;
        Text* t = b->transform()->Find("Text")->gameObject()->GetComponent<Text>();
        t->fontSize = 18;
        // Moves the label's left edge to 40, clear of the swatch placed at 22.
        t->rectTransform()->SetOffsetMin({40, 0});
        t->alignment = TextAnchor::MiddleLeft;
        Image* swatch = CreateImage(s, "Swatch", b->transform(), {24, 24}, c.color);
        swatch->rectTransform()->anchorMin = swatch->rectTransform()->anchorMax = {0, 0.5f};
        swatch->rectTransform()->anchoredPosition = {22, 0};
        swatch->raycastTarget = false;
    }

    // A picture larger than its mask, and a 16:9 frame fitted inside a square.
    Image* window =
        TopLeft(CreateImage(s, "MaskWindow", p, {}, Color::White()), 16, 502, {140, 90});
    window->sprite = look;
    window->type = Image::Type::Sliced;
    window->gameObject()->AddComponent<Mask>();
    Image* big = CreateImage(s, "MaskedPicture", window->transform(), {240, 135});
    big->sprite = picture;
    // Even turned, the picture fills the window when both are centred: along the picture's axes
    // the window's corners reach about 78 and 59, within its half size of 120 by 67.5.
    big->transform()->SetLocalEulerAngles({0, 0, 12});

    Image* square =
        TopLeft(CreateImage(s, "FitFrame", p, {}, Color(0, 0, 0, 0.12f)), 174, 502, {140, 140});
    // The 10 x 10 is a starting size that the fitter replaces. In the 140 square, 16:9 gives 140 x
    // 78.75.
    Image* fitted = CreateImage(s, "Fitted", square->transform(), {10, 10});
    fitted->sprite = picture;
    auto* fitter = fitted->gameObject()->AddComponent<RatioFitter>();
    fitter->aspectMode = RatioFitter::AspectMode::FitInParent;
    fitter->aspectRatio = 16.0f / 9.0f;
    TopLeft(CreateText(s, "FitLabel", p, {}, "Mask · Маска      16:9 fit", 16, kInk), 16, 650,
            {298, 30});
}

}  // namespace

void BuildGalleryUi(Scene& scene) {
    // Stays alive to the end of the function, so both panels are built inside the scope.
    Scene::BuildScope build(scene);
    Canvas* canvas = CreateCanvas(scene, "GalleryCanvas");
    auto look = RoundedPanel();
    BuildControls(scene, canvas->transform(), look);
    BuildImages(scene, canvas->transform(), look);
}

}  // namespace game
