#pragma once
// The record of every change to the player's money, so that a check can tell the money is its
// starting value plus every change made through GameMoney; a change made past GameMoney (a
// direct write of the field) shows as a difference. Kept in memory only, main thread only.

#include <cstdint>
#include <deque>
#include <string>

namespace game {

class MoneyLog {
  public:
    struct Change {
        int32_t before = 0, after = 0;
        const char* why = "";  // a string literal naming the operation
    };
    static constexpr size_t kRecent = 16;

    // Begins the log afresh at `money`.
    static void Start(int32_t money);
    // One change; nothing when before == after.
    static void Record(int32_t before, int32_t after, const char* why);
    // The start value plus every recorded change.
    static int64_t Expected() { return start_ + sum_; }
    static uint64_t changes() { return changes_; }
    // The newest kRecent changes, oldest first.
    static const std::deque<Change>& Recent() { return recent_; }
    // "start S, N changes; last: why before->after, ..." for a report.
    static std::string Describe();

  private:
    static inline int64_t start_ = 0, sum_ = 0;
    static inline uint64_t changes_ = 0;
    static inline std::deque<Change> recent_;
};

}  // namespace game
