#include "autoplay/autoplay_bot.h"

#include <sstream>

#include "engine/app/headless_backend.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "hangar/detail_script.h"
#include "level/repair_asker.h"
#include "platform/adverts/rewarded_break.h"
#include "track/button_script.h"
#include "track/drag2.h"
#include "track/list_of_rails.h"
#include "track/svetofor.h"
#include "track/switch_arrow.h"
#include "trains/list_of_trains.h"
#include "trains/speed_up_button.h"

namespace game {

namespace {

// Frames between two gestures: about a player's pace at 60 frames a second.
constexpr int kMinPause = 12, kMaxPause = 45;
// Game seconds without touching the field after a tutorial's gesture.
constexpr double kQuietSeconds = 20;
// The field's reference cells a piece may be dragged to (a superset of every kind's range).
constexpr int kMaxCell = 14;

bool OnScreen(engine::Vector2 p) {
    return p.x >= 1 && p.y >= 1 && p.x < static_cast<float>(engine::Screen::width) - 1 &&
           p.y < static_cast<float>(engine::Screen::height) - 1;
}

std::optional<engine::Vector2> ScreenOf(const engine::Vector3& w) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return std::nullopt;
    const engine::Vector3 p = cam->WorldToScreenPoint(w);
    if (p.z <= 0 || !OnScreen({p.x, p.y})) return std::nullopt;
    return engine::Vector2(p.x, p.y);
}

engine::ui::Rect RectOf(const engine::GameObject* g) {
    auto* rt = g->GetComponent<engine::ui::RectTransform>();
    return rt ? rt->worldRect() : engine::ui::Rect{};
}

bool Usable(const engine::ui::Button* b) {
    return b && b->gameObject()->activeInHierarchy() && b->IsInteractable();
}

}  // namespace

AutoplayBot::AutoplayBot(engine::HeadlessBackend& input, uint64_t seed)
    : input_(input), rng_(seed), overlay_(TutorialOverlayView) {}

std::string AutoplayBot::Summary() const {
    std::ostringstream s;
    const char* sep = "";
    for (const auto& [kind, n] : made_) {
        s << sep << kind << " " << n;
        sep = ", ";
    }
    return s.str();
}

void AutoplayBot::Tap(engine::Vector2 p, const char* kind) {
    input_.Move(p);
    input_.Tap(p);
    ++made_[kind];
}

void AutoplayBot::Drag(engine::Vector2 from, engine::Vector2 to, const char* kind) {
    std::vector<engine::Vector2> path;
    constexpr int kSteps = 16;
    for (int i = 0; i <= kSteps; ++i)
        path.push_back(from + (to - from) * (static_cast<float>(i) / kSteps));
    // A short rest on the target, as a finger settles before it lifts.
    path.insert(path.end(), 4, to);
    input_.Drag(path);
    ++made_[kind];
}

engine::ui::Button* AutoplayBot::ShownButton(engine::Scene& s, const char* name) const {
    for (engine::ui::Button* b : s.FindObjectsOfType<engine::ui::Button>())
        if (b->gameObject()->name == name && Usable(b)) return b;
    return nullptr;
}

bool AutoplayBot::TapButton(engine::Scene& s, const char* name, const char* kind) {
    engine::ui::Button* b = ShownButton(s, name);
    if (!b) return false;
    Tap(RectOf(b->gameObject()).center(), kind);
    return true;
}

bool AutoplayBot::TapWorld(engine::Scene& /*s*/, engine::GameObject* g, const char* kind) {
    if (!g) return false;
    engine::Vector3 w = g->transform()->position();
    if (auto* c = g->GetComponent<engine::Collider>()) w = c->bounds().center;
    const std::optional<engine::Vector2> p = ScreenOf(w);
    if (!p) return false;
    Tap(*p, kind);
    return true;
}

void AutoplayBot::Step(engine::Scene& s) {
    ++frame_;
    if (!input_.idle() || frame_ < nextFrame_) return;
    nextFrame_ = frame_ + kMinPause + static_cast<int64_t>(Uniform(kMaxPause - kMinPause + 1));
    if (!plan_.empty()) {
        Plan next = std::move(plan_.front());
        plan_.pop_front();
        // A step that finds nothing to do ends the gesture.
        if (!next(s)) plan_.clear();
        return;
    }
    if (Modal(s)) return;
    if (Hangar(s)) return;
    if (s.name() == "scene2") Level(s);
}

bool AutoplayBot::Modal(engine::Scene& s) {
    if (RewardedBreak::Showing()) {
        // Mostly sat out for the reward; now and then closed early, which is a skip.
        if (Chance(0.02)) TapButton(s, "ButtonCloseBreak", "break closed");
        return true;
    }
    // Panels over the game, most pressing first. Never "ButtonRateNow" (it opens the store page)
    // nor "ButtonExit" (it quits).
    struct Answer {
        const char* button;
        const char* kind;
        double chance;
    };
    static constexpr Answer kAnswers[] = {
        {"ButtonWatchAgain", "advert watched again", 0.3},
        {"ButtonSkipCancel", "advert skip accepted", 1},
        {"ButtonRateLater", "rate later", 1},
        {"ButtonCloseSettings", "settings closed", 1},
        {"ButtonRestartYes", "restart paid", 0.2},
        {"ButtonRestartNo", "restart declined", 1},
        {"ButtonNextLevel", "next level", 1},
        {"ButtonRestartGameover", "restart after game over", 1},
        {"ButtonSettings", "settings opened", 0.1},
        {"ButtonResume", "resumed", 1},
        {"ButtonStartGame", "title start", 1},
    };
    for (const Answer& a : kAnswers) {
        if (!ShownButton(s, a.button)) continue;
        if (a.chance < 1 && !Chance(a.chance)) continue;
        return TapButton(s, a.button, a.kind);
    }
    const OverlayView view = overlay_ ? overlay_(s) : OverlayView{};
    if (view.shown) {
        std::vector<engine::ui::Rect> rails;
        for (ButtonScript* b : s.FindObjectsOfType<ButtonScript>())
            rails.push_back(RectOf(b->gameObject()));
        // Then the field is left alone for a while, as a player watches what a lesson shows
        // (a repair train on its way, a train taking the new track).
        quietUntil_ = engine::Time::time + kQuietSeconds;
        if (std::optional<Gesture> g = AnswerOverlay(view, rails, overlayTurn_++)) {
            if (g->kind == Gesture::Kind::Drag)
                Drag(g->from, g->to, "tutorial drag");
            else
                Tap(g->from, "tutorial tap");
        }
        return true;
    }
    return false;
}

bool AutoplayBot::Hangar(engine::Scene& s) {
    if (s.name() != "SceneQuest") return false;
    // The first purchase the story teaches, on its own big button.
    if (TapButton(s, "BuyDetailButton", "detail bought")) return true;
    if (ShownButton(s, "StartLevelButton")) {
        std::vector<engine::ui::Button*> buy;
        for (DetailScript* d : s.FindObjectsOfType<DetailScript>())
            if (Usable(d->buyButton.get())) buy.push_back(d->buyButton.get());
        if (!buy.empty() && Chance(0.4)) {
            Tap(RectOf(Pick(buy)->gameObject()).center(), "detail bought");
            return true;
        }
        return TapButton(s, "StartLevelButton", "level started");
    }
    // The story: the dialog panel takes a tap anywhere to read on.
    if (engine::GameObject* dialog = s.Find("PanelDialog"); dialog && dialog->activeInHierarchy()) {
        Tap(RectOf(dialog).center(), "story read on");
        return true;
    }
    // Anything else the hangar shows that leads on (a ceremony, the medal book): a tap on the
    // first button there is, once in a while, so that nothing holds the run forever.
    if (Chance(0.1)) {
        for (engine::ui::Button* b : s.FindObjectsOfType<engine::ui::Button>()) {
            const std::string& n = b->gameObject()->name;
            if (!Usable(b) || n == "ButtonExit" || n == "ButtonPause" || n == "ButtonRateNow")
                continue;
            Tap(RectOf(b->gameObject()).center(), "hangar button");
            return true;
        }
    }
    return true;
}

bool AutoplayBot::DragPiece(engine::Scene& s) {
    ListOfRails* reg = ListOfRails::GetInstance();
    std::vector<ButtonScript*> buttons;
    for (ButtonScript* b : s.FindObjectsOfType<ButtonScript>()) {
        const bool covered = b->panelNotAvailable && b->panelNotAvailable->activeSelf();
        if (!covered && b->virtualRestrictions != 0) buttons.push_back(b);
    }
    ButtonScript* button = Pick(buttons);
    if (!button) return false;
    const float strip = RectOf(button->gameObject()).width;
    // Cells where this piece may be laid: those that close a gap between two pieces first, then
    // those that carry placed track on, now and then anywhere.
    std::vector<engine::Vector2> bridging, joined, loose;
    for (int x = 0; x <= kMaxCell; ++x) {
        for (int z = 0; z <= kMaxCell; ++z) {
            const std::optional<engine::Vector3> w =
                Drag2::PointerWorldForCell(button->isQuarter, button->rotation, x, z);
            if (!w) continue;
            if (reg->CheckAppendRail2(x, z, button->rotation, button->isQuarter) ==
                ListOfRails::TypeOfRails::disabled)
                continue;
            const std::optional<engine::Vector2> p = ScreenOf(*w);
            // A release over a side strip drops nothing.
            if (!p || p->x < strip || p->x > static_cast<float>(engine::Screen::width) - strip)
                continue;
            IRailForBuild *nb = nullptr, *ne = nullptr;
            int32_t tb = 0, te = 0;
            reg->GetNeighbours(x, z, button->rotation, button->isQuarter, nb, tb, ne, te);
            (nb && ne ? bridging : nb || ne ? joined : loose).push_back(*p);
        }
    }
    const std::vector<engine::Vector2>& from = !bridging.empty() && Chance(0.6)  ? bridging
                                               : !joined.empty() && !Chance(0.1) ? joined
                                                                                 : loose;
    if (from.empty()) return false;
    Drag(RectOf(button->gameObject()).center(), from[Uniform(from.size())], "piece dragged");
    return true;
}

void AutoplayBot::Level(engine::Scene& s) {
    if (engine::Time::time < quietUntil_) return;
    ListOfTrains* trains = ListOfTrains::GetInstance();
    // After a crash the wrench, then a city, most of the time.
    if (!trains->listOfCrashes.empty() && Chance(0.5) &&
        TapButton(s, "ButtonRepair", "repair asked")) {
        plan_.push_back([this](engine::Scene& sc) {
            std::vector<engine::ui::Button*> cities;
            for (ButtonOneCityRepair* c : sc.FindObjectsOfType<ButtonOneCityRepair>())
                if (auto* b = c->gameObject()->GetComponent<engine::ui::Button>(); Usable(b))
                    cities.push_back(b);
            if (engine::ui::Button* b = Pick(cities)) {
                Tap(RectOf(b->gameObject()).center(), "repair city");
                return true;
            }
            // No city free: the panel's backdrop closes it.
            if (engine::GameObject* p = sc.Find("PanelRepair"); p && p->activeInHierarchy())
                Tap(RectOf(p).center() + engine::Vector2(0, RectOf(p).height * 0.45f),
                    "repair panel closed");
            return false;
        });
        return;
    }
    const double roll = std::uniform_real_distribution<double>(0, 1)(rng_);
    if (roll < 0.15) {
        DragPiece(s);
    } else if (roll < 0.45) {
        std::vector<engine::GameObject*> arrows;
        for (SwitchArrow* a : s.FindObjectsOfType<SwitchArrow>()) {
            auto* c = a->gameObject()->GetComponent<engine::Collider>();
            if (c && c->enabled()) arrows.push_back(a->gameObject());
        }
        TapWorld(s, Pick(arrows), "arrow tapped");
    } else if (roll < 0.55) {
        std::vector<engine::GameObject*> lights;
        for (Svetofor* l : s.FindObjectsOfType<Svetofor>())
            lights.push_back(l->gameObject());
        TapWorld(s, Pick(lights), "light tapped");
    } else if (roll < 0.57) {
        // The removal tool: the mode, a piece, OK or Cancel on its sign, and out of the mode.
        if (!TapButton(s, "ButtonDestroyRails", "removal mode")) return;
        plan_.push_back([this](engine::Scene& sc) {
            std::vector<engine::GameObject*> catchers;
            for (engine::Collider* c : sc.FindObjectsOfType<engine::Collider>())
                if (c->gameObject()->name == "RailCatcher" && c->enabled())
                    catchers.push_back(c->gameObject());
            TapWorld(sc, Pick(catchers), "piece selected");
            return true;
        });
        plan_.push_back([this](engine::Scene& sc) {
            const char* which = Chance(0.6) ? "RailDestroyer/DialogDestroy/OK"
                                            : "RailDestroyer/DialogDestroy/Cancel";
            engine::GameObject* b = sc.Find(which);
            if (b && b->activeInHierarchy()) TapWorld(sc, b, "removal answered");
            return true;
        });
        plan_.push_back([this](engine::Scene& sc) {
            TapButton(sc, "ButtonDestroyModeExit", "removal mode left");
            return true;
        });
    } else if (roll < 0.6) {
        static constexpr const char* kBonuses[] = {"ButtonCallTrain", "ButtonIncreaseSpeed",
                                                   "ButtonSpeedUp"};
        const char* bonus = kBonuses[Uniform(3)];
        if (!TapButton(s, bonus, "bonus")) return;
        if (bonus == kBonuses[2]) {
            plan_.push_back([this](engine::Scene& sc) {
                std::vector<engine::GameObject*> signs;
                for (SpeedUpButton* b : sc.FindObjectsOfType<SpeedUpButton>())
                    signs.push_back(b->gameObject());
                TapWorld(sc, Pick(signs), "train sped up");
                return true;
            });
        }
    } else if (roll < 0.605) {
        // The pause menu, which the next look answers with "resume".
        TapButton(s, "ButtonPause", "paused");
    }
}

}  // namespace game
