#pragma once
// The hangar's Escape handling and pause menu: a new press of Escape closes the medal book when
// it is open, else closes the pause menu (time runs again) or opens it (time stops).

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class BookManager;

class PauseManager : public engine::Component {
  public:
    engine::Ref<engine::GameObject> pausePanel;
    engine::Ref<BookManager> bm;
    bool bEscPressed = false;

    // Opens the settings screen from the pause menu; unset while there is none (the menu then
    // hides its settings button).
    static inline std::function<void()> s_openSettings;

    void Update() override;
    void ButtonPause();
    void ButtonResume();
    void ButtonSettings();
    void ButtonExit();
};

}  // namespace game
