#pragma once
// Local notifications behind one seam. The desktop has no notification service of its own, so
// its implementation records what is scheduled in "notifications.json" in the data folder (read
// by tests, and by a curious player), replaced whole on every change; a phone build swaps the
// implementation.

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace game {

struct ScheduledNotification {
    int32_t id = 0;
    std::time_t fireTime = 0;      // first delivery, seconds since the Unix epoch
    int64_t repeatIntervalMs = 0;  // 0: once
    std::string title, text;
    uint8_t color[4] = {255, 255, 255, 255};  // RGBA
    bool sound = true, vibrate = true, lights = true;
    std::string largeIcon;  // empty: none
    std::string soundName;
    std::string channel;
};

class INotifications {
  public:
    virtual ~INotifications() = default;
    virtual void CancelAll() = 0;
    virtual void Schedule(const ScheduledNotification& n) = 0;
};

// The implementation in use (the desktop record unless replaced).
INotifications& Notifications();
void SetNotificationsForTests(std::unique_ptr<INotifications> impl);

// The next time the local clock shows hour:minute:00 on the day after `now`'s local date,
// computed by the C library so that a change to or from summer time in between is honoured.
std::time_t TomorrowAtLocal(std::time_t now, int hour, int minute);
// "YYYY-MM-DDTHH:MM:SS" in local time.
std::string LocalTimeText(std::time_t t);

// The desktop record's file name in the data folder.
inline constexpr const char* kNotificationsFile = "notifications.json";

}  // namespace game
