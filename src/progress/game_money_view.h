#pragma once
// A running counter of the HUD: the money ("$1,234,000": money is counted in thousands) or the
// delivered trains ("Trains" and the number). The shown value runs one unit a frame towards the
// real one, so a change counts up or down on screen; a new change redirects it at once.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "platform/localization/localization.h"

namespace engine::ui {
class Text;
}

namespace game {

class GameMoneyView : public LocalizedBehaviour {
  public:
    bool isMoney = true;  // false: the delivered-trains counter
    int32_t CurValue = 0;
    engine::Ref<engine::ui::Text> text;  // the widget of its own object, taken at start

    void Start() override;
    // One step towards the real value.
    void Update() override;
    void UpdateTranslation(const std::optional<std::string>& translation) override;

    // "$", the value with comma-grouped thousands (nothing for 0), ",000".
    static std::string FormatMoney(int32_t value);

  private:
    int32_t RealValue() const;
    void WriteText();
    int32_t written_ = 0;
    bool hasWritten_ = false;
};

}  // namespace game
