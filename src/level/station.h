#pragma once
// The station building of a city: the waiting-trains badge ("x" and the count), the four-second
// departure countdown (two pulsing locomotive icons over a dial), and the fine of $1,000 per
// waiting train every ten seconds of game time, shown as a floating "-$N.000".
//
// The building is made from a "House" template by startup::AppendHouseForCity, which sets
// parent and curCityInfo and places the badges (InitAdditionalIconsPosition). Its badges and
// texts are children of the building; the references below are set by the template. The
// building has no per-frame work: the fines are a repeating delayed call on the game clock and
// the countdown is a tween sequence, both on this component (they die with it).

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/tween/sequence.h"
#include "level/list_of_cities.h"

namespace engine {
class MeshRenderer;
class TextMesh;
}  // namespace engine

namespace game {

class DialMask;
class startup;

class Station : public engine::Component {
  public:
    static constexpr float kCountdownSeconds = 4;
    static constexpr float kFinePeriod = 10;

    engine::Ref<engine::TextMesh> textCount;       // "x" followed by the waiting count
    engine::Ref<engine::GameObject> objectBisy;    // waiting badge; holds textCount and its icons
    engine::Ref<engine::GameObject> objectTime;    // countdown badge
    engine::Ref<DialMask> timeMask;                // the dial under the countdown icons
    int32_t iCountBisy = 0;                        // waiting trains shown
    engine::Ref<engine::TextMesh> textMinusMoney;  // floating fine text
    int32_t posTextMinusTo = 10;                   // Z the fine text floats: -10 or 10
    int32_t posTextMinusToY = 10;                  // Y the fine text floats
    engine::Sequence seq;                          // fine animation, built on first use, kept
    engine::Sequence seqTime;                      // countdown animation, built on first use, kept
    engine::Ref<startup> parent;
    std::shared_ptr<ListOfCities::CityInfo> curCityInfo;  // shared with the city registry
    engine::Ref<engine::MeshRenderer> coloringRenderer;   // painted in the city's colour
    engine::Ref<engine::GameObject> darkTimeParovoz, lightTimeParovoz;  // countdown icons
    engine::Vector3 scaleTmpTime{1};

    void Start() override;

    // Moves the badges and the fine text clear of the field's far edges; once, when placed.
    void InitAdditionalIconsPosition();
    // Shows the colour symbol of curCityInfo's colour on the roof badge (white on the colour).
    void ShowColorSymbol();

    // count more waiting trains; the first one starts the fines, 10 s from now.
    void appendBisyTrain(int32_t count = 1);
    // One waiting train fewer; at 0 the fines stop and the badge hides.
    void removeBisyTrain();
    // time > 0: start (time >= 4) or resume part-way (time < 4) the countdown with time seconds
    // left; at its end the city's train is requested. time == 0: cancel it without a request.
    void showTimeTrain(float time);
    // Seconds left on the countdown; 0 when none runs.
    float GetPositionTime() const;
    void SetTimeParovozScale(float scale);
    // Fines 1 per waiting train and floats the fine text.
    void FineForBisyTrains();

  private:
    void SetBitAndFlag(bool showing);
    void UpdateCountText();
};

}  // namespace game
