/*
 * Drives one image's alpha from elapsed real time and reports the end of a fade through a
 * callback. ToDark and ToLight start a timed fade by enabling the component; Update advances it,
 * then disables the component before reporting. The Simply methods bypass the timing.
 */
#include "flow/screen_fader.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"

namespace game {

void ScreenFader::Start() {
    img = GetComponent<engine::ui::Image>();
    curColor = engine::Color(0, 0, 0, 1);
    Write(curColor.a);
}

// A real start time replaces the negative waiting values, so a requested fade skips the opening
// delay.
void ScreenFader::Begin(int direction) {
    begTime = static_cast<float>(engine::Time::unscaledTime);
    iCurDirection = direction;
    SetEnabled(true);
}

void ScreenFader::ToDark() {
    Begin(1);
}

void ScreenFader::ToLight() {
    Begin(-1);
}

void ScreenFader::Update() {
    if (begTime == -2) {
        begTime = -1;
        return;
    }
    const auto now = static_cast<float>(engine::Time::unscaledTime);
    if (begTime == -1) begTime = now;
    if (now <= begTime + timeChange) {
        // With timeChange 1, a quarter of a second in gives alpha 0.25 towards black and 0.75
        // towards clear. A zero duration counts as complete, which avoids dividing by zero.
        float a = timeChange > 0 ? (now - begTime) / timeChange : 1;
        Write(iCurDirection <= -1 ? 1 - a : a);
        return;
    }
    const bool toDark = iCurDirection > 0;
    // Frames seldom land exactly on the end, so the final alpha is written outright.
    Write(toDark ? 1.0f : 0.0f);
    // Disabled before the callback, so a new fade started from inside it stays enabled.
    SetEnabled(false);
    if (!ScreenFaderCallback) return;
    if (toDark)
        ScreenFaderCallback->OnStopFaderDark();
    else
        ScreenFaderCallback->OnStopFaderLight();
}

void ScreenFader::SimplyLight() {
    Write(0);
    SetEnabled(false);
}

void ScreenFader::ToLightImmidiateWithoutCallback() {
    SimplyLight();
}

// Stops a running fade too, so that fade's callback does not come.
void ScreenFader::SimplyDark() {
    Write(1);
    SetEnabled(false);
}

void ScreenFader::SimplyCallCallbackDark() {
    if (ScreenFaderCallback) ScreenFaderCallback->OnStopFaderDark();
}

void ScreenFader::Write(float a) {
    curColor.a = a;
    // Looked up on demand, since a write may come before Start has run.
    if (!img) img = GetComponent<engine::ui::Image>();
    if (engine::ui::Image* image = img.get()) {
        image->color = curColor;
        // Leaving a scene, the fader swallows taps, so that a second press during the fade to
        // black reaches nothing; while the picture fades in, the player may already start.
        image->raycastTarget = iCurDirection > 0 && a > 0;
    }
}

}  // namespace game
