#include "flow/game_pause.h"

#include "engine/core/time.h"
#include "engine/math/saturating.h"
#include "engine/prefs/player_prefs.h"
#include "level/level_serializer.h"
#include "level/startup.h"
#include "progress/game_money.h"

namespace game {

namespace {
constexpr const char* kRate = "Rate2";
constexpr const char* kRateTime = "Rate2Time";
constexpr int32_t kRateSeconds = 1800;
}  // namespace

int32_t GamePause::GameClockSeconds() {
    return engine::SaturateToInt32(engine::Time::time);
}

int32_t GamePause::RateSecondsStored() {
    const int32_t r = engine::PlayerPrefs::GetInt(kRateTime, kRateSeconds);
    // A value that large can only come from an older version's bookkeeping.
    return r > 3600 ? 1000 : r;
}

int32_t GamePause::RateSecondsLeft() {
    return engine::SatSub(engine::SatAdd(RateSecondsStored(), timeForRate), GameClockSeconds());
}

void GamePause::OnApplicationPause(bool paused) {
    if (!paused) {
        timeForRate = GameClockSeconds();
        return;
    }
    if (engine::PlayerPrefs::GetInt(kRate, 0) == 0)
        engine::PlayerPrefs::SetInt(kRateTime, RateSecondsLeft());
    // Between levels there is no level to keep (no goal: Serialize writes nothing); during one,
    // the level save comes first, then the progress file.
    if (startup* s = st.get()) LevelSerializer::Serialize(*s);
    GameMoney::SaveFile();
}

}  // namespace game
