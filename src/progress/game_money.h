#pragma once
// The player's progress through the campaign: money, delivered trains, the year, the level, the
// goal and game-over limits of the level being played, bonus stocks and advert bookkeeping.
//
// One record lives for the whole run (GetInstance), loaded from "save.dat" in the data folder on
// first use and written whole whenever something important changes. Every change of money,
// trains, year or the level counter ends in CheckGoal, the one place that decides a level is won
// or lost; it tells the level scene controller on the scene object "Main Camera".

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/saturating.h"

namespace game {

// What the level scene controller offers the goal check. The controller on "Main Camera"
// implements it; while there is none (between scenes, in the hangar) the outcome is not shown.
class ILevelOutcome {
  public:
    virtual ~ILevelOutcome() = default;
    virtual void ToNextLevel(bool in_toQuestScene) = 0;
    virtual void ToGameOver(const std::string& phraseName, bool byTime) = 0;
};

class GameMoney {
  public:
    static constexpr int32_t level_known_static = 33;
    static constexpr int32_t seconds_by_year = 10;
    static constexpr int32_t years_between_cities = 25;
    static constexpr int32_t s_intervalAd = 18000;  // seconds: five hours

    // Stored fields, in file order.
    int32_t money = 100;
    int32_t count = 0;
    int32_t year = 1800;
    int32_t level = 1;
    int32_t level_known = level_known_static;
    int32_t goal_money = -1;
    int32_t goal_count = -1;
    int32_t goal_year = -1;
    int32_t goal_parameter1 = -1;
    int32_t parameter1 = 0;
    int32_t count_restart_level = 0;
    int32_t over_money = 0;
    int32_t over_year = 2020;
    int32_t secondsIncreasedSpeed = 0;
    int32_t countAdditionalTrains = 0;
    int32_t countSpeedUp = 0;
    int32_t playerLevel = 0;
    int32_t money_in_beg_level = 0;
    int32_t train_in_beg_level = 0;
    int32_t levelRepeatStatus = 0;
    std::optional<std::vector<int32_t>> rails_build_restrictions;  // 6 entries when present
    int32_t bonusAdditionalTime = 0;
    int64_t timeWhenFirstAd = 0;  // whole seconds since 1601-01-01 00:00 UTC
    int32_t countAd = 0;

    bool operator==(const GameMoney&) const = default;

    static GameMoney& GetInstance();
    // Reads "save.dat" into the record (see the loading rules in game_money.cpp).
    static void LoadFile();
    // Writes the record to "save.dat", replacing it. False when it could not be written.
    static bool SaveFile();
    // Forgets the record (tests; the next GetInstance loads again).
    static void Clear();
    // Path of "save.dat" in the current data folder.
    static std::string destination();

    void InitDefault();

    int32_t GetMoney() const { return money; }
    int32_t GetCount() const { return count; }
    int32_t GetYear() const { return year; }
    // Every change of money goes through these (and the loading, restart and new-game
    // operations), which tell MoneyLog.
    void SetInitMoney(int32_t new_money);
    void SetInitYear(int32_t new_year) { year = new_year; }
    void IncrementMoney(int32_t val, const char* why = "earned or spent");
    void IncrementCount();
    void IncrementYear();
    void InitParameter1(int32_t in_parameter1) { parameter1 = in_parameter1; }
    void IncrementParameter1(int32_t val);
    void IncrementGoalMoneyOnBuy(int32_t val);

    void SetGoal(int32_t delta_goal_money, int32_t delta_goal_count, int32_t abs_goal_year,
                 int32_t abs_over_money, int32_t abs_over_year);
    void SetGoal2(int32_t delta_goal_money, int32_t delta_goal_count, int32_t abs_goal_year,
                  int32_t delta_goal_parameter1, int32_t abs_over_money, int32_t abs_over_year);
    void ResetGoal();
    bool hasGoal() const;
    bool HasGoalMoney() const { return goal_money >= 0; }
    bool HasGoalCount() const { return goal_count >= 0; }
    bool HasGoalParam1() const { return goal_parameter1 >= 0; }
    // The differences of stored values are taken in 64 bits: the text is exact for any file.
    std::string GetMoneyForGoalText() const { return std::to_string(int64_t{goal_money} - money); }
    std::string GetGoalCountForGoalText() const {
        return std::to_string(int64_t{goal_count} - count);
    }
    std::string GetParam1ForGoalText() const {
        return std::to_string(int64_t{goal_parameter1} - parameter1);
    }
    int32_t GetGoalYear() const { return goal_year; }
    std::string GetOverYear() const { return std::to_string(over_year); }

    int32_t GetTrainsFromBegLevel() const { return engine::SatSub(count, train_in_beg_level); }
    int32_t GetPlayerLevel() const { return year > 1820 && playerLevel > 0 ? 1 : 0; }
    void BonusIncreaseOverYear() { over_year = engine::SatAdd(over_year, 7); }
    bool CheckOverYearNearEnd() const;
    void CheckGoal();
    void SendAnalitycLevelComplete();
    static int32_t GetMaxLevelKnown(int32_t levelKnown);
    std::string GetLevelAsString() const;
    void SaveMoneyOnBegLevelAndSaveFile();
    void RestoreMoneyOnBegLevelResetGoalAndSaveFile();
    // Brings a record written by an older version up to date; the hangar calls it as it starts.
    void UpgradeKnownLevels();

    bool IsAdAvailable() const { return true; }
    void registerPlayAd();

    // Seconds since 1601-01-01 UTC, from the system clock; tests replace it.
    static inline std::function<int64_t()> s_clock;
    static int64_t NowFileTimeSeconds();

  private:
    static inline GameMoney* instance = nullptr;
};

}  // namespace game
