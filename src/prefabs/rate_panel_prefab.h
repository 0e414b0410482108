#pragma once
// The rate prompt's template "PanelRate": a full-screen dimming layer that takes every tap (the
// root, with RatePanel) and a centred box with the title "RateTitle", the text "RateText", five
// gold stars, "ButtonRateNow" (RatePanel::OnRate) and "ButtonRateLater" (RatePanel::OnResume).
// MainCameraScript::ShowRatePanel creates it under "Canvas" and calls RatePanel::Init.

namespace game {

inline constexpr const char* kRatePanelPrefab = "PanelRate";

void RegisterRatePanelPrefab();

}  // namespace game
