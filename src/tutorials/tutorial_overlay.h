#pragma once
// The tutorials' dimming layer on the level scene's shared "Canvas/TutorialPanel": the screen
// dimmed with kDim, with round transparent holes stamped over what a step shows, the speech
// box's text, and the panel's one press handler.
//
// A tutorial adds the component to its own object and calls Build once; the overlay then owns the
// panel's image texture and press handler until Release gives the panel back plain (hidden, no
// texture, dimmed colour, no handler), for the next user. One overlay uses the panel at a time.
//
// Holes: diameter = screen width / 10 pixels (integer division). A hole is asked for at a screen
// point (pixels, origin bottom left), at a world point (through the main camera) or at a UI
// element (its rectangle's centre, with an offset in pixels); its lower-left corner is the point
// less diameter / 2 on each axis, clamped into the screen, and is remembered in drawedPoint.
// Each hole is a diameter square stamped in turn: a later square's dark corners cover an earlier
// hole where they overlap. The overlay remembers what each hole was asked for, so that when the
// screen changes size the mask is made again for the new size and every hole is worked out and
// stamped afresh (then onRebuilt runs, for whoever points at the holes).
//
// The mask's texture holds only the holes' squares and one dim pixel round them (one dim pixel
// without holes), one byte a pixel, sampled pixel for pixel; the panel's image shows it through a
// uvRect that puts it in its place on the screen, and its dim edge, clamped, covers the rest. So a
// lesson does not keep a screen-sized mask on the CPU and on the device.
//
// The speech box stays clear of what a step shows when its user asks (KeepBoxClear). It stands
// at its own place at the bottom left while that covers no hole and no element the step asks
// the player to press, and neither the finger's hand (below the holes it points at) nor a
// picture to spare (the guide, a banner) lies over its lines. Else it takes the place that
// covers fewest holes and elements, then the least of its lines: on the left under the top bar
// and the removal banner, on the right and then on the left just under the goal line. The
// choice is made again after a rebuild for a new screen size; Release gives the box its place
// back.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class GameObject;
class Texture2D;
namespace ui {
class RawImage;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace game {

class LocalizedTextQuarnel;

class TutorialOverlay : public engine::Component {
  public:
    static const engine::Color kDim;  // (0, 0, 0, 0.8)

    engine::Ref<engine::GameObject> tutorialPanel;   // "Canvas/TutorialPanel"
    engine::Ref<engine::ui::RawImage> tutorialMask;  // its image: takes taps or lets through
    engine::Ref<LocalizedTextQuarnel> tutorialText;  // "PanelTutorialDialog/TextTutorial"
    engine::Ref<engine::GameObject> dialogBox;       // the text's parent
    std::vector<uint8_t> stamp;                      // the hole stamp's alpha, diameter square
    std::shared_ptr<engine::Texture2D> texture;      // the holes' part of the mask, Alpha8
    int32_t diameter = 0;                            // of a hole, in pixels
    std::vector<engine::Vector3> drawedPoint;        // lower-left corners of the holes (z 0)
    std::function<void()> onRebuilt;                 // after a rebuild for a new screen size

    // Finds the panel in the active scene, makes the stamps and the texture and gives the
    // panel's image the texture. False (and nothing changed) when the scene has no panel.
    bool Build();
    // Gives the panel back plain and hidden, without this overlay's press handler.
    void Release();

    // Holes. DrawCircle takes a screen point in pixels (z ignored).
    void DrawCircle(engine::Vector3 d);
    void DrawCircleAtWorld(const engine::Vector3& world);
    // Nothing when the element is missing.
    void DrawCircleAtUi(engine::ui::RectTransform* rt, engine::Vector2 offset = engine::Vector2(0));
    void ClearAll();

    // The speech box placed clear of the holes and of the elements in alsoClear, then as far as
    // it can of the finger's hand (below the holes listed in fingerHoles) and of the pictures in
    // spare, and kept so across rebuilds until the next call or Release.
    void KeepBoxClear(std::vector<size_t> fingerHoles = {},
                      std::vector<engine::ui::RectTransform*> alsoClear = {},
                      std::vector<engine::ui::RectTransform*> spare = {});
    // The box at its own place again, and no longer kept clear.
    void PutBoxBack();

    // The panel shown or hidden; the speech box shown or hidden; the phrase of the text.
    void Show(bool on);
    void ShowDialogBox(bool on);
    void SetPhrase(const std::string& phrase);
    // Whether the panel takes taps (a press on it then goes to the press handler) or lets them
    // through to what lies under it.
    void SetTakesTaps(bool on);
    // Replaces the panel's press handlers by fn(press position in screen pixels).
    void SetOnPress(std::function<void(engine::Vector2)> fn);
    void ClearOnPress();

    // What the overlay shows, for players' stand-ins (tests, the autoplay bot): whether the
    // panel is shown and takes taps, and the holes' centres in screen pixels.
    bool IsShown() const;
    bool TakesTaps() const;
    std::vector<engine::Vector2> HoleCentres() const;
    engine::Vector2 HoleCentre(size_t i) const;
    // Whether a screen point lies within diameter / 2 of some hole's centre.
    bool InHole(engine::Vector2 p) const;
    // The mask's alpha at a screen pixel (origin bottom left) as the panel's image shows it: its
    // uvRect spread over the screen, the texel under the pixel's centre, clamped to the edge.
    float MaskAlphaAt(int x, int y) const;
    // The overlay whose panel is shown in the active scene, or null.
    static TutorialOverlay* ShownOverlay();

    // A new screen size: texture, stamps and holes made again.
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    struct Target {
        enum class Kind { Screen, World, Ui } kind = Kind::Screen;
        engine::Vector3 point{0};
        engine::Ref<engine::ui::RectTransform> rect;
        engine::Vector2 offset{0};
    };
    std::vector<Target> targets_;
    int pressListener_ = 0;

    struct BoxPlace {
        engine::Vector2 anchorMin{0}, anchorMax{0}, pivot{0}, anchoredPosition{0};
    };
    struct KeepClear {
        std::vector<size_t> fingerHoles;
        std::vector<engine::Ref<engine::ui::RectTransform>> alsoClear, spare;
    };
    std::optional<BoxPlace> boxHome_;  // the box's own place, while it stands elsewhere
    std::optional<KeepClear> keepClear_;

    void MakeTexture();
    bool PointOf(const Target& t, engine::Vector2& out) const;
    void Stamp(const Target& t);
    void PlaceBox();
    void BoxHome();
    static void PutAt(engine::ui::RectTransform& rt, const BoxPlace& at);
    // The texture and the image's uvRect made anew from the holes' corners.
    void Compose();

    int screenWidth_ = 0, screenHeight_ = 0;  // the screen the mask was made for
};

}  // namespace game
