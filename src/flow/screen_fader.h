#pragma once
// A full-screen image that fades the picture to black and back, on real time, so that it runs
// while the game is paused. Every scene change goes through a fade to black; a scene opens with
// the fader running from black, so the picture fades in during the first second after the second
// frame (begTime -2 skips one frame, -1 takes the start time on the next).

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine::ui {
class Image;
}

namespace game {

class IScreenFaderCallback {
  public:
    virtual ~IScreenFaderCallback() = default;
    // A fade to clear ended.
    virtual void OnStopFaderLight() = 0;
    // A fade to black ended.
    virtual void OnStopFaderDark() = 0;
};

class ScreenFader : public engine::Component {
  public:
    engine::Ref<engine::ui::Image> img;
    engine::Color curColor{0, 0, 0, 1};
    int iCurDirection = -1;  // -1 or less: to clear; above 0: to black
    float timeChange = 1;    // seconds of real time
    float begTime = -2;
    IScreenFaderCallback* ScreenFaderCallback = nullptr;

    void Start() override;
    void Update() override;

    void Init(IScreenFaderCallback* callback) { ScreenFaderCallback = callback; }
    void ToDark();
    void ToLight();
    void SimplyLight();
    void SimplyDark();
    void SimplyCallCallbackDark();
    void ToLightImmidiateWithoutCallback();

    float alpha() const { return curColor.a; }

  private:
    void Begin(int direction);
    void Write(float alpha);
};

}  // namespace game
