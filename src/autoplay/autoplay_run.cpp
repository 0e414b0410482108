#include "autoplay/autoplay_run.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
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
    std::set<int32_t> levels;
    int hangarVisits = 0;
    std::vector<double> memory;  // MiB at each arrival in the hangar

    auto fail = [&](engine::Scene& s, const std::string& what) {
        std::fprintf(stderr,
                     "autoplay: invariant broken at game time %.2f s, frame %lld, level %d, "
                     "scene %s: %s\n",
                     engine::Time::time, static_cast<long long>(frame),
                     GameMoney::GetInstance().level, s.name().c_str(), what.c_str());
        return 1;
    };

    while (engine::Time::time < o.gameSeconds) {
        if (!app.Frame()) break;
        ++frame;
        engine::Scene* s = engine::Scene::Active();
        if (!s || s->objects().empty()) continue;
        const uint64_t mark = s->objects().front()->instanceId();
        if (mark != sceneMark) {
            sceneMark = mark;
            if (std::string e = checks.SceneChanged(*s); !e.empty()) return fail(*s, e);
            levelStart = engine::Time::time;
            wonDeclared = false;
            if (s->name() == MainCameraScript::kLevelScene) {
                levels.insert(GameMoney::GetInstance().level);
            } else if (s->name() == MainCameraScript::kHangarScene) {
                ++hangarVisits;
                memory.push_back(ResidentMiB());
                if (memory.size() > 2 && memory.back() > memory[1] + o.memoryRoomMiB) {
                    char m[160];
                    std::snprintf(m, sizeof m,
                                  "memory grows: %.0f MiB at hangar visit %zu, %.0f MiB at the "
                                  "second",
                                  memory.back(), memory.size(), memory[1]);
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
        "autoplay: %.0f s of game time in %lld frames, levels %s, %d hangar visits, %llu "
        "invariant checks, all held; memory at the hangar %.0f MiB first, %.0f MiB "
        "last\n",
        engine::Time::time, static_cast<long long>(frame), visited.c_str(), hangarVisits,
        static_cast<unsigned long long>(checks.checks()), memory.empty() ? 0.0 : memory.front(),
        memory.empty() ? 0.0 : memory.back());
    if (bot) std::printf("autoplay: gestures: %s\n", bot->Summary().c_str());
    return 0;
}

}  // namespace game
