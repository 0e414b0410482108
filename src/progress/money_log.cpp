/*
 * Sums the changes apart from the short list of recent ones, so dropping old entries never alters
 * the expected total.
 */
#include "progress/money_log.h"

#include <sstream>

namespace game {

void MoneyLog::Start(int32_t money) {
    start_ = money;
    sum_ = 0;
    changes_ = 0;
    recent_.clear();
}

void MoneyLog::Record(int32_t before, int32_t after, const char* why) {
    if (before == after) return;
    // Widened before subtracting: -2000000000 to 2000000000 is a change of 4000000000, beyond
    // int32_t.
    sum_ += int64_t{after} - before;
    ++changes_;
    recent_.push_back({before, after, why});
    if (recent_.size() > kRecent) recent_.pop_front();
}

std::string MoneyLog::Describe() {
    std::ostringstream s;
    s << "start " << start_ << ", " << changes_ << " changes; last:";
    for (const Change& c : recent_)
        s << " " << c.why << " " << c.before << "->" << c.after;
    return s.str();
}

}  // namespace game
