#include "platform/analytics/analytics.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"

namespace game {

void FileAnalyticsSink::Send(const AnalyticsEvent& e) {
    nlohmann::json j;
    j["event"] = e.name;
    if (e.level) j["level"] = e.level;
    for (const auto& p : e.params) {
        if (p.isNumber) {
            j["params"][p.name] = p.number;
        } else {
            j["params"][p.name] = p.text;
        }
    }
    std::string line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // Appending one short line is as atomic as the system makes it; a torn tail line only costs
    // that event.
    if (FILE* f = std::fopen(path_.c_str(), "ab")) {
        std::fwrite(line.data(), 1, line.size(), f);
        std::fclose(f);
    }
}

IAnalyticsSink& Analytics::Sink() {
    if (!sink_)
        sink_ =
            std::make_shared<FileAnalyticsSink>(engine::Application::DataFile("analytics.jsonl"));
    return *sink_;
}

}  // namespace game
