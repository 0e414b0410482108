#pragma once
// A text widget that shows a phrase in the current language, on the same object. A phrase
// without a translation shows its name, so that a missing text is seen.

#include <optional>
#include <string>

#include "platform/localization/localization.h"

namespace game {

class LocalizedText : public LocalizedBehaviour {
  public:
    void UpdateTranslation(const std::optional<std::string>& translation) override;
    // Shows another phrase.
    void SetPhrase(const std::string& name);
};

}  // namespace game
