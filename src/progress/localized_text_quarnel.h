#pragma once
// A text widget's phrase with the goal figures of the level being played filled in: "{c}" the
// trains still to deliver, "{m}" the money still to earn, "{y}" the goal year, "{p}" the level's
// own counter still to go, "{oy}" the year the level is lost at. Each is filled only when the
// level has that goal ("{oy}" always); otherwise it stays as written, and so do the plural
// selectors of that figure ("{c|train|trains}", see platform/localization/localization.h). A
// phrase without a translation shows FallbackText (the widget's own text at start, unless set).

#include <optional>
#include <string>

#include "platform/localization/localization.h"

namespace game {

class LocalizedTextQuarnel : public LocalizedBehaviour {
  public:
    std::string FallbackText;

    void Start() override;
    void UpdateTranslation(const std::optional<std::string>& translation) override;
    // Shows another phrase (the game-over cause, a tutorial's next line).
    void SetPhrase(const std::string& name);

    // The placeholders of text filled from the player's progress.
    static std::string Fill(std::string text);

  private:
    void TakeFallback();

    bool fallbackTaken_ = false;  // FallbackText settled from the widget (or given)
    std::string written_;         // the text this component last put into the widget
};

}  // namespace game
