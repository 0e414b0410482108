#pragma once
// Templates of the game services: "GooglePlayPrefab", the sign-in panel (GooglePlayPanel, 680 x 100
// reference units: "PanelUnSigned" with "ButtonSignIn", "PanelSigned" with "ButtonAchievements",
// "ButtonLeaderboards" and "ButtonSignOut"), and the desktop service's two screens
// (GameServicesScreen). The medals are the pictures "Medals/Quest2".."Quest5"
// (assets/Medals/*.svg); the small pictures are painted in code: the service's icon, the
// leaderboard podium, signing out, the grey medal of a hidden achievement and the padlock of what
// is not yet earned.

#include <memory>
#include <string>

namespace engine {
struct Sprite;
}

namespace game {

inline constexpr const char* kGooglePlayPrefab = "GooglePlayPrefab";

void RegisterGameServicesPrefabs();

// The service's sign (a game pad), for the buttons that reach it.
std::shared_ptr<engine::Sprite> GameServicesIcon();
// The medal of a locomotive group ("Quest2"...).
std::shared_ptr<engine::Sprite> MedalSprite(const std::string& group);
std::shared_ptr<engine::Sprite> HiddenMedalSprite();

}  // namespace game
