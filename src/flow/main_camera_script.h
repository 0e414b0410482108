#pragma once
// The level scene's controller, on the scene object "Main Camera". So far it places the
// orthographic level camera for the screen's aspect ratio (again whenever the window changes
// size) and keeps the game speed to return to after a pause; its panels and the ways out of a
// level come with the level flow.
//
// Placement, with a = width / height: a < 1.46699 -> pair 0 of camera_settings and the scene's
// "Light" tilted 2 degrees more about its x axis; a < 1.6888889 -> pair 1; a < 1.8888888 -> pair 2;
// wider screens -> the "Canvas" matches width and height half and half (0.5), pair 3 if a < 2.08,
// else pair 4. The orthographic size is 62.2 / a (61.25 / a from a = 1.971); the camera stands at
// (x of the pair, 50, 50) turned (pitch of the pair, 90, 0).

#include <array>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace game {

class MainCameraScript : public engine::Component {
  public:
    // Pairs (camera x, pitch in degrees).
    static constexpr std::array<float, 10> camera_settings = {3.8f,  25,  -22,   22.3f, -38,
                                                              20.5f, -58, 17.8f, -72,   16.5f};
    // The game speed to return to after a pause: 1, or 2 while the double-speed bonus runs.
    float currentTimeScale = 1;
    bool bSpeedUpState = false;

    // The level scene start: time scale 1 and the camera's placement.
    void Start() override;
    // Places the camera again when the screen size changed.
    void Update() override;

    // The pair index for an aspect ratio.
    static int PlacementClass(float aspect);
    // Places the camera (and the light and the canvas match) for the current screen.
    void PlaceCamera();

  private:
    int placedWidth_ = 0, placedHeight_ = 0;
    bool lightBaseKnown_ = false;
    engine::Quaternion lightBase_{1, 0, 0, 0};
};

}  // namespace game
