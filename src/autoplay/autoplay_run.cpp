#include "autoplay/autoplay_run.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "autoplay/autoplay_bot.h"
#include "autoplay/soak_checks.h"
#include "engine/app/app.h"
#include "engine/app/headless_backend.h"
#include "engine/app/recording.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "flow/main_camera_script.h"
#include "progress/game_money.h"

namespace game {

namespace {

// Frames without any game time passing before the run calls itself stuck: five minutes at 60
// frames a second, longer than any dialog or break takes to read through.
constexpr int64_t kStuckFrames = 5 * 60 * 60;

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

// The buttons one could press now, for a report of a stuck run.
std::string ShownButtons(engine::Scene& s) {
    std::string out;
    for (engine::ui::Button* b : s.FindObjectsOfType<engine::ui::Button>()) {
        if (!b->IsInteractable()) continue;
        out += out.empty() ? "" : ", ";
        out += b->gameObject()->name;
    }
    return out.empty() ? "none" : out;
}

}  // namespace

int RunAutoplay(engine::App& app, engine::HeadlessBackend* input, const AutoplayOptions& o) {
    std::unique_ptr<AutoplayBot> bot;
    if (input) bot = std::make_unique<AutoplayBot>(*input, o.seed);
    auto* replay = dynamic_cast<engine::ReplayBackend*>(&app.backend());
    SoakChecks checks;
    uint64_t sceneMark = 0;  // the first object's id: never reused, unlike a scene's address
    int64_t frame = 0, lastSecond = -1, stillFrames = 0;
    double levelStart = 0, lastTime = -1;
    bool wonDeclared = false;
    int32_t currentLevel = -1;
    std::set<int32_t> levels;
    int hangarVisits = 0;
    std::vector<double> memory;             // MiB at each arrival in the hangar
    std::map<int32_t, double> memoryAfter;  // MiB at the first arrival after each level

    auto fail = [&](engine::Scene& s, const std::string& what) {
        std::fprintf(stderr,
                     "autoplay: invariant broken at game time %.2f s, frame %lld, level %d, "
                     "scene %s: %s\n",
                     engine::Time::time, static_cast<long long>(frame),
                     GameMoney::GetInstance().level, s.name().c_str(), what.c_str());
        if (!replay)
            std::fprintf(stderr,
                         "autoplay: a --record of this run replays it with --headless --autoplay "
                         "--autoplay-level-time %g --replay FILE\n",
                         o.levelSeconds);
        return 1;
    };

    // A replay runs to the recording's end.
    const double endTime = replay ? std::numeric_limits<double>::infinity() : o.gameSeconds;
    while (engine::Time::time < endTime) {
        if (!app.Frame()) break;
        ++frame;
        engine::Scene* s = engine::Scene::Active();
        if (!s || s->objects().empty()) continue;
        const uint64_t mark = s->objects().front()->instanceId();
        if (mark != sceneMark) {
            sceneMark = mark;
            if (std::string e = checks.SceneChanged(*s); !e.empty()) return fail(*s, e);
            if (s->name() == MainCameraScript::kLevelScene) {
                // A restart after a game over keeps the level's clock: the level still moves
                // on after levelSeconds in all.
                const int32_t level = GameMoney::GetInstance().level;
                if (level != currentLevel || wonDeclared) levelStart = engine::Time::time;
                currentLevel = level;
                wonDeclared = false;
                levels.insert(level);
            } else if (s->name() == MainCameraScript::kHangarScene) {
                ++hangarVisits;
                memory.push_back(ResidentMiB());
                // The first visit of each level loads what it needs for good (its terrain,
                // its models); coming back from the same level again must not take more.
                const double now = memory.back();
                const auto [first, fresh] = memoryAfter.emplace(currentLevel, now);
                if (!fresh && now > first->second + o.memoryRoomMiB) {
                    char m[200];
                    std::snprintf(m, sizeof m,
                                  "memory grows: %.1f MiB after level %d at hangar visit %zu, "
                                  "%.1f MiB after its first visit",
                                  now, currentLevel, memory.size(), first->second);
                    return fail(*s, m);
                }
            }
        }
        const auto second = static_cast<int64_t>(std::floor(engine::Time::time));
        if (second != lastSecond) {
            lastSecond = second;
            if (std::string e = checks.Check(*s); !e.empty()) return fail(*s, e);
        }
        stillFrames = engine::Time::time == lastTime ? stillFrames + 1 : 0;
        lastTime = engine::Time::time;
        if (stillFrames > kStuckFrames)
            return fail(*s, "stuck: no game time has passed for " + std::to_string(kStuckFrames) +
                                " frames; buttons shown: " + ShownButtons(*s));
        if (s->name() == MainCameraScript::kLevelScene && !wonDeclared &&
            engine::Time::timeScale > 0 && engine::Time::time - levelStart >= o.levelSeconds) {
            if (auto* c = s->FindObjectOfType<MainCameraScript>()) {
                c->ToNextLevel(true);
                wonDeclared = true;
            }
        }
        if (bot) bot->Step(*s);
        if (replay && replay->finished()) break;
    }

    std::string visited;
    for (int32_t l : levels)
        visited += (visited.empty() ? "" : " ") + std::to_string(l);
    std::printf(
        "autoplay: %.0f s of game time in %lld frames, levels %s, %d hangar visits, %d trains "
        "delivered, %llu invariant checks, all held; memory at the hangar %.0f MiB first, %.0f MiB "
        "most, "
        "%.0f MiB last\n",
        engine::Time::time, static_cast<long long>(frame), visited.c_str(), hangarVisits,
        GameMoney::GetInstance().count, static_cast<unsigned long long>(checks.checks()),
        memory.empty() ? 0.0 : memory.front(),
        memory.empty() ? 0.0 : *std::max_element(memory.begin(), memory.end()),
        memory.empty() ? 0.0 : memory.back());
    if (bot) std::printf("autoplay: gestures: %s\n", bot->Summary().c_str());
    return 0;
}

}  // namespace game
