/*
 * Turns the Escape key into one step back through the hangar's open screens, topmost first, and
 * stops or restarts game time along with the pause menu.
 */
#include "hangar/pause_manager.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "hangar/hangar_panels.h"

namespace game {

void PauseManager::Update() {
    if (!engine::Input::GetKey(engine::KeyCode::Escape)) {
        bEscPressed = false;
        return;
    }
    // A held key is seen on every update; the flag lets it act once, until the key is released.
    if (bEscPressed) return;
    bEscPressed = true;
    if (BookManager* book = bm.get(); book && book->isBookOpen()) {
        book->HideBook();
    } else if (settingsPanel && settingsPanel->activeSelf()) {
        settingsPanel->SetActive(false);
    } else if (pausePanel && pausePanel->activeSelf()) {
        ButtonResume();
    } else {
        ButtonPause();
    }
}

void PauseManager::ButtonPause() {
    if (pausePanel) pausePanel->SetActive(true);
    engine::Time::timeScale = 0;
}

// Sets the time scale to 1, whatever it was before the pause.
void PauseManager::ButtonResume() {
    if (pausePanel) pausePanel->SetActive(false);
    engine::Time::timeScale = 1;
}

void PauseManager::ButtonSettings() {
    if (settingsPanel) settingsPanel->SetActive(true);
}

void PauseManager::ButtonExit() {
    engine::Application::Quit();
}

}  // namespace game
