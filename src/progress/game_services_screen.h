#pragma once
// The desktop service's own screens, "GameServicesLeaderboards" (the best level and trains
// scores) and "GameServicesAchievements" (each locomotive's achievement: hidden, revealed or
// unlocked, with its medal): a dimming layer that takes every tap, over everything else of the
// scene's "Canvas", with a close button.
//
// One is open at a time. Escape closes it and is then no one else's: the scene's own Escape order
// (resume, close a panel) does not also run.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "platform/game_services/local_game_services.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class LocalizedText;

class GameServicesScreen : public engine::Component {
  public:
    using Screen = LocalGameServices::Screen;
    static constexpr const char* kLeaderboardsPrefab = "GameServicesLeaderboards";
    static constexpr const char* kAchievementsPrefab = "GameServicesAchievements";

    struct LeaderboardRow {
        std::string id;
        engine::Ref<engine::ui::Text> value;
    };
    struct AchievementRow {
        std::string id;
        std::string group;
        std::string phrase;
        engine::Ref<engine::ui::Image> medal;
        engine::Ref<engine::ui::Image> lockMark;  // over the medal while not unlocked
        engine::Ref<LocalizedText> title, text, state;
    };

    Screen screen = Screen::Leaderboards;
    std::vector<LeaderboardRow> leaderboards;
    std::vector<AchievementRow> achievements;

    void Start() override;
    // Shows the service's state in the rows.
    void Refresh(const LocalGameServices& service);
    void Close();

    // Opens that screen under the active scene's "Canvas", closing any other; null when the
    // scene has no canvas.
    static GameServicesScreen* Open(const LocalGameServices& service, Screen which);
    // The screen open now, or null.
    static GameServicesScreen* Current();
    // Installs the frame hook through which an open screen takes Escape before the scene does.
    static void InstallEscapeHook();

  private:
    static inline engine::Ref<GameServicesScreen> current_;
};

}  // namespace game
