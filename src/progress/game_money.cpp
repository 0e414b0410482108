/*
 * Holds the player's progress in one shared instance, decides when a level is won or lost, and
 * moves the record to and from save.dat. GetInstance loads the file on first use, and later code
 * changes the figures through the Increment methods, which add with saturation and then run
 * CheckGoal. CheckGoal passes its verdict to the ILevelOutcome component on the main camera. A
 * goal of -1 is not set; goals are fixed with SetGoal or SetGoal2 and dropped by ResetGoal or a
 * restart.
 */
#include "progress/game_money.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/core/application.h"
#include "engine/core/data_file.h"
#include "engine/core/scene.h"
#include "engine/math/saturating.h"
#include "hangar/quest_train_info.h"
#include "level/level_serializer.h"
#include "platform/analytics/analytics.h"
#include "platform/nrbf/file.h"
#include "progress/game_money_file.h"
#include "progress/google_play_manager.h"
#include "progress/money_log.h"

namespace game {

namespace {
// Raised to this when a level starts: nobody starts a level with less.
constexpr int32_t kMinStartMoney = 150;

// Null when the scene has no main camera or the camera carries no such component; CheckGoal then
// drops its verdict.
ILevelOutcome* LevelController() {
    engine::GameObject* cam = engine::Find("Main Camera");
    return cam ? cam->GetComponent<ILevelOutcome>() : nullptr;
}
}  // namespace

std::string GameMoney::destination() {
    return engine::Application::DataFile("save.dat");
}

// The reference stays valid across a later LoadFile, which assigns into the same object, but not
// across Clear, which deletes it.
GameMoney& GameMoney::GetInstance() {
    if (!instance) LoadFile();
    return *instance;
}

void GameMoney::Clear() {
    delete instance;
    instance = nullptr;
}

void GameMoney::LoadFile() {
    if (!instance) {
        instance = new GameMoney();
        MoneyLog::Start(instance->money);
    }
    GameMoney& g = *instance;
    const int32_t before = g.money;
    GameMoney loaded;
    engine::DataFileRead read = nrbf::ReadSaveFile(destination(), [&](const nrbf::Document& doc) {
        GameMoney candidate;
        nrbf::Status st = GameMoneyFromDocument(doc, candidate);
        // Only a fully converted record is taken over, so a failed conversion cannot leave
        // half-read figures in loaded.
        if (st) loaded = candidate;
        return st;
    });
    // Without a file the current instance is reset in place, which keeps the values InitDefault
    // carries over.
    if (read.state == engine::DataFileState::Missing) {
        g.InitDefault();
        return;
    }
    if (read.state == engine::DataFileState::Damaged) {
        // Said, and kept aside, by the file layer; the game starts anew.
        g = GameMoney();
        // Logged before InitDefault, which sees the money already reset and could not report the
        // amount that was lost.
        MoneyLog::Record(before, g.money, "damaged save");
        g.InitDefault();
        return;
    }
    g = loaded;
    MoneyLog::Record(before, g.money, "load");
    // A zero start amount is taken from the current money, but never below 150: money 90 gives
    // 150, money 400 gives 400. The next line lifts other amounts that are too low.
    if (g.money_in_beg_level == 0) g.money_in_beg_level = std::max(kMinStartMoney, g.money);
    if (g.money_in_beg_level < kMinStartMoney) g.money_in_beg_level = kMinStartMoney;
    // Zero would count as a set goal that is already reached, since hasGoal compares with -1 and a
    // counter of 0 is not below 0.
    if (g.parameter1 == 0 && g.goal_parameter1 == 0) g.goal_parameter1 = -1;
}

// Writes what GetInstance returns, not whichever object the call is made on.
bool GameMoney::SaveFile() {
    // A failure is said by the file layer, once until saving works again.
    return nrbf::SaveFile(destination(), GameMoneyToDocument(GetInstance())).ok();
}

// Changes memory only; the file keeps the old record until the next SaveFile.
void GameMoney::InitDefault() {
    // The advert bookkeeping and the start money survive a new game.
    GameMoney fresh;
    fresh.money_in_beg_level = money_in_beg_level;
    fresh.timeWhenFirstAd = timeWhenFirstAd;
    fresh.countAd = countAd;
    MoneyLog::Record(money, fresh.money, "new game");
    *this = fresh;
}

// Does not run CheckGoal, so handing out the start money cannot itself end a level.
void GameMoney::SetInitMoney(int32_t new_money) {
    MoneyLog::Record(money, new_money, "level start");
    money = new_money;
}

// A negative val takes money away and can bring it down to the losing limit.
void GameMoney::IncrementMoney(int32_t val, const char* why) {
    const int32_t before = money;
    money = engine::SatAdd(money, val);
    MoneyLog::Record(before, money, why);
    CheckGoal();
}

void GameMoney::IncrementCount() {
    count = engine::SatAdd(count, 1);
    CheckGoal();
}

void GameMoney::IncrementYear() {
    year = engine::SatAdd(year, 1);
    CheckGoal();
}

void GameMoney::IncrementParameter1(int32_t val) {
    parameter1 = engine::SatAdd(parameter1, val);
    CheckGoal();
}

// Moves the target by the same amount, so a goal of 1000 becomes 1080 for a val of 80. An unset
// goal stays at -1.
void GameMoney::IncrementGoalMoneyOnBuy(int32_t val) {
    if (goal_money >= 0) goal_money = engine::SatAdd(goal_money, val);
}

void GameMoney::SetGoal(int32_t delta_goal_money, int32_t delta_goal_count, int32_t abs_goal_year,
                        int32_t abs_over_money, int32_t abs_over_year) {
    SetGoal2(delta_goal_money, delta_goal_count, abs_goal_year, -1, abs_over_money, abs_over_year);
}

void GameMoney::SetGoal2(int32_t delta_goal_money, int32_t delta_goal_count, int32_t abs_goal_year,
                         int32_t delta_goal_parameter1, int32_t abs_over_money,
                         int32_t abs_over_year) {
    // Money, count and parameter goals are given relative to the present figures: with 300 in
    // hand, a delta of 500 sets the target to 800. The year and both losing limits are absolute.
    goal_money = delta_goal_money < 0 ? -1 : engine::SatAdd(money, delta_goal_money);
    goal_count = delta_goal_count < 0 ? -1 : engine::SatAdd(count, delta_goal_count);
    goal_year = abs_goal_year;
    goal_parameter1 =
        delta_goal_parameter1 < 0 ? -1 : engine::SatAdd(parameter1, delta_goal_parameter1);
    over_money = abs_over_money;
    over_year = abs_over_year;
    train_in_beg_level = count;
    SaveFile();
}

// The losing limits keep their values but have no effect, because CheckGoal returns at once when
// no goal is set.
void GameMoney::ResetGoal() {
    goal_money = goal_count = goal_year = goal_parameter1 = -1;
    SaveFile();
}

bool GameMoney::hasGoal() const {
    return goal_money != -1 || goal_count != -1 || goal_year != -1 || goal_parameter1 != -1;
}

bool GameMoney::CheckOverYearNearEnd() const {
    // Without an end year the answer is true.
    if (over_year < 1) return true;
    // Single precision on purpose: 83/100 must compare equal to 0.83f.
    float part =
        static_cast<float>(int64_t{year} - 1800) / static_cast<float>(int64_t{over_year} - 1800);
    return part >= 0.83f;
}

// Losing is tested before winning, so an increment that meets both conditions ends the game.
void GameMoney::CheckGoal() {
    if (!hasGoal()) return;
    const bool lostByMoney = over_money != -1 && money <= over_money;
    const bool lostByTime = !lostByMoney && year >= over_year;
    if (lostByMoney || lostByTime) {
        Analytics::LevelFail(level, {{"type", year >= over_year ? "year" : "money"}});
        // The money limit takes precedence: the message speaks of time only if that limit is unset
        // or not yet reached.
        bool byTime = over_money == -1 || money > over_money;
        if (ILevelOutcome* c = LevelController())
            c->ToGameOver(byTime ? "GameOverTime" : "GameOverMoney", byTime);
        return;
    }
    // Every goal that is set must be met; negative ones are passed over.
    if (goal_money >= 0 && money < goal_money) return;
    if (goal_count >= 0 && count < goal_count) return;
    if (goal_year >= 0 && year < goal_year) return;
    if (goal_parameter1 >= 0 && parameter1 < goal_parameter1) return;
    if (ILevelOutcome* c = LevelController()) c->ToNextLevel(true);
}

void GameMoney::SendAnalitycLevelComplete() {
    if (level < GetMaxLevelKnown(level_known_static)) {
        Analytics::LevelComplete(level, {{"money", engine::SatSub(money, money_in_beg_level)},
                                         {"year", year},
                                         {"cnt_try", count_restart_level},
                                         {"trains", GetTrainsFromBegLevel()},
                                         {"crt", levelRepeatStatus}});
    } else {
        Analytics::Custom("cmpl_last", {{"money", engine::SatSub(money, money_in_beg_level)},
                                        {"cnt_try", count_restart_level},
                                        {"trains", GetTrainsFromBegLevel()}});
    }
    GooglePlayManager::PostLevelScore(level, count);
    // Must come before the counter is cleared below, as must the events above that report it as
    // tries.
    if (count_restart_level == 0 && level > 3) playerLevel = 1;
    count_restart_level = 0;
}

int32_t GameMoney::GetMaxLevelKnown(int32_t levelKnown) {
    // Indexed by levelKnown - 24: 24 and 25 both give 23, 26 gives 24 and 33 gives 31. Numbers
    // outside 24 to 33 come back unchanged.
    static constexpr int32_t kHighest[] = {23, 23, 24, 25, 26, 27, 28, 29, 30, 31};  // 24..33
    if (levelKnown < 24 || levelKnown > 33) return levelKnown;
    return kHighest[levelKnown - 24];
}

std::string GameMoney::GetLevelAsString() const {
    return level < GetMaxLevelKnown(level_known_static) ? std::to_string(level) : "Default";
}

void GameMoney::SaveMoneyOnBegLevelAndSaveFile() {
    money_in_beg_level = money;
    SaveFile();
}

void GameMoney::RestoreMoneyOnBegLevelResetGoalAndSaveFile() {
    MoneyLog::Record(money, money_in_beg_level, "restart");
    money = money_in_beg_level;
    count_restart_level = engine::SatAdd(count_restart_level, 1);
    // A second restart lowers the player level, and completing the level resets the counter.
    if (count_restart_level >= 2) playerLevel = 0;
    goal_money = goal_count = goal_year = goal_parameter1 = -1;
    SaveFile();
    // Details bought during the level go with the money.
    QuestTrainInfo::RestoreFromDestination2();
}

void GameMoney::UpgradeKnownLevels() {
    const bool reset = (level_known <= 23 && level >= 2 && level <= 8) ||
                       (level_known == 24 && level >= 6 && level <= 8) ||
                       (level_known == 20 && level == 19);
    if (reset) {
        // Here level itself is kept; only the saved state inside the level is discarded.
        level_known = level_known_static;
        SaveFile();
        LevelSerializer::RemoveLevelSave();
        return;
    }
    if (level_known >= level_known_static) return;
    int32_t highest = GetMaxLevelKnown(level_known);
    // For a record with level_known 26 the highest level is 24, so a player at 25 is set back to
    // 24 and loses the level save.
    if (level >= highest) {
        LevelSerializer::RemoveLevelSave();
        level = highest;
        if (playerLevel > 1) playerLevel = 1;
    }
    level_known = level_known_static;
    SaveFile();
}

int64_t GameMoney::NowFileTimeSeconds() {
    if (s_clock) return s_clock();
    // 11644473600 s lie between 1601-01-01 and the Unix epoch.
    auto unix = std::chrono::duration_cast<std::chrono::seconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
    return static_cast<int64_t>(unix) + 11644473600LL;
}

void GameMoney::registerPlayAd() {
    const int64_t now = NowFileTimeSeconds();
    // The window starts at its first advert and does not slide. With a start of 1000 and an
    // interval of 600, an advert at 1599 is counted and one at 1600 opens a new window. A start
    // that lies in the future, after the clock was set back, also opens a new one.
    if (timeWhenFirstAd > now - s_intervalAd && timeWhenFirstAd <= now) {
        countAd += 1;
    } else {
        timeWhenFirstAd = now;
        countAd = 1;
    }
}

}  // namespace game
