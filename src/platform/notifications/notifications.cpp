/*
 * Records scheduled notifications in a list and rewrites a JSON file from it on every change;
 * nothing here delivers them. Callers reach the implementation through one slot, which starts with
 * the desktop version and can be swapped. Two helpers work out and print local times.
 */
#include "platform/notifications/notifications.h"

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/data_writer.h"

namespace game {

namespace {

class DesktopNotifications : public INotifications {
  public:
    void CancelAll() override {
        pending_.clear();
        Write();
    }
    void Schedule(const ScheduledNotification& n) override {
        // A new notification with the id of a pending one replaces it.
        std::erase_if(pending_, [&](const ScheduledNotification& p) { return p.id == n.id; });
        pending_.push_back(n);
        Write();
    }

  private:
    void Write() const {
        // Made an array explicitly, so that an empty list is written as [] and not null.
        nlohmann::json list = nlohmann::json::array();
        for (const ScheduledNotification& n : pending_) {
            list.push_back({
                {"id", n.id},
                {"fireTime", LocalTimeText(n.fireTime)},
                {"fireTimeUnix", static_cast<int64_t>(n.fireTime)},
                {"repeatIntervalMs", n.repeatIntervalMs},
                {"title", n.title},
                {"text", n.text},
                {"color", {n.color[0], n.color[1], n.color[2], n.color[3]}},
                {"sound", n.sound},
                {"vibrate", n.vibrate},
                {"lights", n.lights},
                {"largeIcon", n.largeIcon},
                {"soundName", n.soundName},
                {"channel", n.channel},
            });
        }
        const std::string path = engine::Application::DataFile(kNotificationsFile);
        // A failure is said by the file layer.
        engine::SaveDataFile(path, list.dump(2) + "\n");
    }

    // Starts empty and is not read back from the file, so the first change in a run replaces what
    // an earlier run recorded.
    std::vector<ScheduledNotification> pending_;
};

std::unique_ptr<INotifications>& Slot() {
    static std::unique_ptr<INotifications> impl = std::make_unique<DesktopNotifications>();
    return impl;
}

}  // namespace

INotifications& Notifications() {
    return *Slot();
}

void SetNotificationsForTests(std::unique_ptr<INotifications> impl) {
    // Null puts a fresh desktop version back, so the slot is never empty and Notifications can
    // dereference it. The old implementation is destroyed, and references to it dangle.
    Slot() = impl ? std::move(impl) : std::make_unique<DesktopNotifications>();
}

// The day always advances, even if the hour is still ahead today. From 31 January 08:00, a call
// for 9:00 sets day 32, which mktime turns into 1 February 09:00.
std::time_t TomorrowAtLocal(std::time_t now, int hour, int minute) {
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_mday += 1;  // mktime carries it into the next month or year
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = 0;
    local.tm_isdst = -1;  // let the C library decide whether summer time applies then
    return std::mktime(&local);
}

// The text carries no UTC offset, so the hour repeated when summer time ends reads the same both
// times; fireTimeUnix in the record tells them apart.
std::string LocalTimeText(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
    return buf;
}

}  // namespace game
