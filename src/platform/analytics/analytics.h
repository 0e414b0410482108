#pragma once
// The analytics event sink. The game reports a few events (level start, fail, complete, skip,
// store clicks, acquired items, custom events); where they go is the sink's business. The desktop
// sink appends one JSON line per event to "analytics.jsonl" in the data folder; tests install a
// recorder. A phone build installs its provider's sink instead.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game {

struct AnalyticsParam {
    std::string name;
    std::string text;  // used when !isNumber
    int64_t number = 0;
    bool isNumber = true;
    AnalyticsParam(std::string n, int64_t v) : name(std::move(n)), number(v) {}
    AnalyticsParam(std::string n, std::string v)
        : name(std::move(n)), text(std::move(v)), isNumber(false) {}
    AnalyticsParam(std::string n, const char* v) : AnalyticsParam(std::move(n), std::string(v)) {}
};

struct AnalyticsEvent {
    // "level_start", "level_fail", "level_complete", "level_skip", "store_item_click",
    // "item_acquired", or a custom event's own name.
    std::string name;
    int32_t level = 0;  // for the level events; 0 otherwise
    std::vector<AnalyticsParam> params;
};

class IAnalyticsSink {
  public:
    virtual ~IAnalyticsSink() = default;
    virtual void Send(const AnalyticsEvent& e) = 0;
};

// Appends JSON lines to a file; a failed write is dropped silently (analytics never disturbs play).
class FileAnalyticsSink : public IAnalyticsSink {
  public:
    explicit FileAnalyticsSink(std::string path) : path_(std::move(path)) {}
    void Send(const AnalyticsEvent& e) override;

  private:
    std::string path_;
};

class Analytics {
  public:
    // The installed sink; the desktop file sink in the data folder until another is installed.
    static IAnalyticsSink& Sink();
    static void Install(std::shared_ptr<IAnalyticsSink> sink) { sink_ = std::move(sink); }

    static void LevelStart(int32_t level) { Sink().Send({"level_start", level, {}}); }
    static void LevelFail(int32_t level, std::vector<AnalyticsParam> p) {
        Sink().Send({"level_fail", level, std::move(p)});
    }
    static void LevelComplete(int32_t level, std::vector<AnalyticsParam> p) {
        Sink().Send({"level_complete", level, std::move(p)});
    }
    // A click on an item of the soft-currency store (the bonuses and the extension).
    static void StoreItemClick(std::string item, int32_t level) {
        Sink().Send({"store_item_click",
                     0,
                     {{"store_type", "soft"}, {"item_id", std::move(item)}, {"level", level}}});
    }
    // Something bought in the game's own shop.
    struct ItemAcquiredInfo {
        std::string currency;  // "soft" (earned money) or "hard"
        std::string context;   // where it was bought, such as "store"
        int64_t amount = 0;
        std::string itemId;
        int64_t balance = 0;  // the money left
        std::string itemType;
        std::string level;  // the level number as text
    };
    static void ItemAcquired(const ItemAcquiredInfo& i) {
        Sink().Send({"item_acquired",
                     0,
                     {{"currency", i.currency},
                      {"context", i.context},
                      {"amount", i.amount},
                      {"item_id", i.itemId},
                      {"balance", i.balance},
                      {"item_type", i.itemType},
                      {"level", i.level}}});
    }
    // A tutorial has started ("main11": the first level's lesson).
    static void TutorialStart(std::string id) {
        Sink().Send({"tutorial_start", 0, {{"tutorial_id", std::move(id)}}});
    }
    static void Custom(std::string name, std::vector<AnalyticsParam> p) {
        Sink().Send({std::move(name), 0, std::move(p)});
    }

  private:
    static inline std::shared_ptr<IAnalyticsSink> sink_;
};

// Keeps events in memory (tests, and the developer overlay).
class RecordingAnalyticsSink : public IAnalyticsSink {
  public:
    void Send(const AnalyticsEvent& e) override { events.push_back(e); }
    std::vector<AnalyticsEvent> events;
};

}  // namespace game
