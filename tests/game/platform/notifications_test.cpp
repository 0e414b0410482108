// The daily reminder's time, across a change to summer time, and the desktop's record of it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/atomic_file.h"
#include "platform/notifications/notifications.h"
#include "support/test_app.h"

namespace {

// Runs the test body in a chosen time zone and puts the old one back.
class TimeZone {
  public:
    explicit TimeZone(const char* tz) {
        // Copied into a string at once, because setenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        // The C library keeps its own parsed copy of the zone; tzset makes it read TZ again.
        tzset();
    }
    ~TimeZone() {
        if (old_.empty())
            unsetenv("TZ");
        else
            setenv("TZ", old_.c_str(), 1);
        tzset();
    }

  private:
    std::string old_;
};

// Turns a wall-clock time in the current zone into a time_t. The tm fields count years from 1900
// and months from 0, so June 2026 is stored as 126 and 5.
std::time_t Local(int y, int mon, int d, int h, int min) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mon - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = min;
    // A negative value makes mktime work out for itself whether summer time applies on that date.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

TEST(DailyReminder, TomorrowAtQuarterPastSevenInTheEveningLocalTime) {
    // Must come before the table, since Local converts with whatever zone is set at that moment.
    TimeZone berlin("Europe/Berlin");
    struct Case {
        const char* what;
        std::time_t now;
        const char* expected;
        // Noon to 19:17 the next day is 31 h 17 min; the night that loses an hour gives 30 h 17
        // min, the one that gains an hour 32 h 17 min.
        long hoursAndMinutes;  // from now, in minutes
    };
    const Case cases[] = {
        {"an ordinary day", Local(2026, 6, 10, 12, 0), "2026-06-11T19:17:00", 31 * 60 + 17},
        {"the night clocks go forward", Local(2026, 3, 28, 12, 0), "2026-03-29T19:17:00",
         30 * 60 + 17},
        {"the night clocks go back", Local(2026, 10, 24, 12, 0), "2026-10-25T19:17:00",
         32 * 60 + 17},
        {"after the time on new year's eve", Local(2026, 12, 31, 23, 30), "2027-01-01T19:17:00",
         19 * 60 + 47},
    };
    for (const Case& c : cases) {
        const std::time_t at = game::TomorrowAtLocal(c.now, 19, 17);
        EXPECT_EQ(game::LocalTimeText(at), c.expected) << c.what;
        EXPECT_EQ((at - c.now) / 60, c.hoursAndMinutes) << c.what;
    }
}

TEST(DailyReminder, TheDesktopRecordIsReplacedOnEveryChange) {
    testing_support::TestApp app;
    game::INotifications& n = game::Notifications();
    game::ScheduledNotification a;
    a.id = 1;
    a.title = "first";
    n.CancelAll();
    n.Schedule(a);
    a.title = "again";
    n.Schedule(a);  // same id: replaces
    // Reads the file afresh on each call. A file that can't be read parses as null, which has size
    // 0 and counts as empty.
    auto read = [] {
        return nlohmann::json::parse(
            engine::ReadFileText(engine::Application::DataFile(game::kNotificationsFile))
                .value_or("null"));
    };
    ASSERT_EQ(read().size(), 1u);
    EXPECT_EQ(read()[0]["title"], "again");
    n.CancelAll();
    EXPECT_TRUE(read().empty());
}

}  // namespace
