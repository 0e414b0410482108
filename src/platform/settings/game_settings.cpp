#include "platform/settings/game_settings.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/atomic_file.h"
#include "engine/resources/resources.h"

namespace game {

namespace {

std::optional<GameSettings>& Cached() {
    static std::optional<GameSettings> settings;
    return settings;
}

GameSettings Load() {
    GameSettings out;
    auto path = engine::Resources::FindFile("settings", {".json"});
    if (!path) {
        engine::Resources::ReportMissing("missing settings", "settings.json");
        return out;
    }
    try {
        nlohmann::json j = nlohmann::json::parse(engine::ReadFileText(*path).value_or(""));
        if (auto it = j.find("storePageUri"); it != j.end() && it->is_string())
            out.storePageUri = it->get<std::string>();
    } catch (const std::exception&) {
        engine::Resources::ReportMissing("damaged settings", *path);
    }
    return out;
}

}  // namespace

const GameSettings& GameSettings::Get() {
    if (!Cached()) Cached() = Load();
    return *Cached();
}

void GameSettings::Reload() {
    Cached().reset();
}

}  // namespace game
