#pragma once
// The hangar's Escape handling and pause menu: a new press of Escape closes the medal book when
// it is open, else the settings screen when it is open over the menu, else closes the pause menu
// (time runs again) or opens it (time stops).

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class BookManager;

class PauseManager : public engine::Component {
  public:
    engine::Ref<engine::GameObject> pausePanel;
    engine::Ref<BookManager> bm;
    bool bEscPressed = false;
    // The settings screen the pause menu opens.
    engine::Ref<engine::GameObject> settingsPanel;

    void Update() override;
    void ButtonPause();
    void ButtonResume();
    void ButtonSettings();
    void ButtonExit();
};

}  // namespace game
