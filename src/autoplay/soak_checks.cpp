/*
 * Compares the game's running totals and registries with what the scene actually holds, and
 * describes the first disagreement found. An empty string means that everything held, so a caller
 * stops at the first non-empty result. SceneChanged must run for a new scene before Check does,
 * because it drops the per-piece baselines that the track check builds up. Check tests the money
 * in every scene, then the level's cities and trains, then the track, the last two only where a
 * startup object exists.
 */
#include "autoplay/soak_checks.h"

#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "level/list_of_cities.h"
#include "level/startup.h"
#include "progress/game_money.h"
#include "progress/money_log.h"
#include "track/list_of_rails.h"
#include "track/rail.h"
#include "trains/crash_info.h"
#include "trains/list_of_trains.h"
#include "trains/locomotive_script.h"

namespace game {

namespace {

// The angle is cut to a whole number, so 90.0 reads as 90 but 89.9 would read as 89; the registry
// key is built from the same cast.
std::string Where(const Rail* r) {
    std::ostringstream s;
    s << (r->b_isQuarter ? "quarter " : "straight ") << static_cast<int>(r->rotateAngle) << " at ("
      << r->mceilx << ", " << r->mceilz << ")";
    return s.str();
}

// A piece counts as falling by its parent's name alone, so renaming that container would put such
// pieces back under the track rules.
bool Falling(const Rail* r) {
    const engine::Transform* p = r->transform()->parent();
    return p && p->gameObject()->name == "RailContainer";
}

}  // namespace

// Counts every filled slot of the handle table and takes away those the scene accounts for; the
// rest belongs to no object of the scene.
int64_t SoakChecks::ObjectsOutside(const engine::Scene& s) {
    int64_t live = 0;
    for (const engine::detail::HandleSlot& slot : engine::detail::HandleTable())
        live += slot.ptr != nullptr;
    int64_t own = 0;
    // An object takes one slot and each of its components another: an object with three components
    // accounts for 4.
    for (const auto& g : s.objects())
        own += 1 + static_cast<int64_t>(g->components().size());
    return live - own;
}

std::string SoakChecks::SceneChanged(engine::Scene& s) {
    fixedHolds_.clear();
    // Once a scene is built, hardly any engine object lives outside it (the odd object on its
    // way out); a level's objects kept alive into the next scene would be hundreds.
    const int64_t outside = ObjectsOutside(s);
    // A negative value means no baseline has been taken yet, so the first scene sets it and
    // passes. With a baseline of 3, a later scene may show up to 19 and fails at 20.
    if (outsideAtFirstScene_ < 0) outsideAtFirstScene_ = outside;
    constexpr int64_t kRoom = 16;
    if (outside > outsideAtFirstScene_ + kRoom) {
        std::ostringstream m;
        m << "objects leak between scenes: " << outside << " live objects belong to no object of "
          << s.name() << ", " << outsideAtFirstScene_ << " did at the first scene";
        return m.str();
    }
    return {};
}

std::string SoakChecks::Check(engine::Scene& s) {
    ++checks_;
    const GameMoney& g = GameMoney::GetInstance();
    if (int64_t{g.money} != MoneyLog::Expected()) {
        std::ostringstream m;
        m << "money is " << g.money << " but its start plus every recorded change is "
          << MoneyLog::Expected() << " (" << MoneyLog::Describe() << ")";
        return m.str();
    }
    // The level's invariants wherever a level runs.
    if (!s.FindObjectOfType<startup>()) return {};
    // The track is looked at only when the level's own counts hold, so a report names one broken
    // rule.
    if (std::string e = CheckLevel(s); !e.empty()) return e;
    return CheckTrack(s);
}

std::string SoakChecks::CheckLevel(engine::Scene& s) {
    std::ostringstream m;
    const auto locos = s.FindObjectsOfType<LocomotiveScript>();
    const size_t trainsAlive = locos.size();
    ListOfCities* cities = ListOfCities::GetInstance();
    if (cities->listCities.size() != ListOfCities::maxExistingCity) {
        m << "the city registry holds " << cities->listCities.size() << " cities but counts "
          << int{ListOfCities::maxExistingCity};
        return m.str();
    }
    for (const auto& [colour, city] : cities->listCities) {
        // This is only an upper bound: a city may count fewer trains than exist, never more.
        if (city->countTrains > trainsAlive) {
            m << "city " << static_cast<int>(colour) << " counts " << int{city->countTrains}
              << " trains on its pieces but " << trainsAlive << " trains exist";
            return m.str();
        }
        if (city->blockedCity && trainsAlive == 0) {
            m << "city " << static_cast<int>(colour) << " is blocked with no train on the field";
            return m.str();
        }
    }
    int32_t waiting = 0;
    for (size_t c = 0; c < startup::listOfBisyTrains.size(); ++c) {
        const int32_t n = startup::listOfBisyTrains[c];
        // Slot 0 belongs to no city and must stay at zero, as must the slots past the last
        // existing city. With two cities, {0, 2, 1} passes and needs a total of 3, while {0, 2, 1,
        // 1} fails at slot 3.
        if (n < 0 || (n > 0 && (c == 0 || c > ListOfCities::maxExistingCity))) {
            m << "city " << c << " has " << n << " waiting trains";
            return m.str();
        }
        waiting += n;
    }
    if (waiting != startup::iCountBisyTrains) {
        m << "waiting trains add up to " << waiting << " but the total says "
          << startup::iCountBisyTrains;
        return m.str();
    }
    ListOfTrains* reg = ListOfTrains::GetInstance();
    for (const auto& t : reg->listOfTrains) {
        // A dead train entry is a failure, whereas a dead crash entry below is simply passed over.
        if (!t) return "the train registry lists a train that no longer exists";
        if (t->gameObject()->scene() != &s)
            return "the train registry lists a train of another scene";
    }
    for (const auto& c : reg->listOfCrashes)
        if (c && c->gameObject()->scene() != &s)
            return "the train registry lists a crash site of another scene";
    return {};
}

std::string SoakChecks::CheckTrack(engine::Scene& s) {
    std::ostringstream m;
    // What the live trains and crash sites hold. A crashing train has let go of everything
    // (its sets stay as they were) and is on its way to become a crash site.
    std::map<const Rail*, int32_t> holds;
    // Only a piece's presence in these two maps is used. The test goes one way: a locked joint
    // needs a holder, but a held joint that is not locked is not reported.
    std::map<const Rail*, int> lockBeg, lockEnd;
    for (LocomotiveScript* t : s.FindObjectsOfType<LocomotiveScript>()) {
        if (t->bCrash) continue;
        for (const auto& r : t->blocked_rails_remove.items())
            if (r) ++holds[r.get()];
        for (const auto& r : t->blocked_rails_beg.items())
            if (r) ++lockBeg[r.get()];
        for (const auto& r : t->blocked_rails_end.items())
            if (r) ++lockEnd[r.get()];
    }
    for (CrashInfo* c : s.FindObjectsOfType<CrashInfo>())
        for (const auto& r : c->blocked_rails.items())
            if (r) ++holds[r.get()];

    ListOfRails* reg = ListOfRails::GetInstance();
    for (Rail* r : s.FindObjectsOfType<Rail>()) {
        // Pieces on their way out no longer have to match the counts or the registry.
        if (r->gameObject()->destroyPending() || Falling(r)) continue;
        if (r->mLockBeg && !lockBeg.count(r)) {
            m << "the beg joint of the " << Where(r) << " is locked but no train holds it";
            return m.str();
        }
        if (r->mLockEnd && !lockEnd.count(r)) {
            m << "the end joint of the " << Where(r) << " is locked but no train holds it";
            return m.str();
        }
        const int32_t held = holds.count(r) ? holds[r] : 0;
        const int32_t extra = r->m_iCountBlockedTrains - held;
        // The surplus over the known holders is stored the first time a piece is seen, and emplace
        // leaves it alone afterwards. A count of 3 with 2 held stores 1; a later count of 2 with
        // none held gives 2 and fails, as a hold was not given back. A negative surplus fails even
        // at first sight.
        const auto [it, first] = fixedHolds_.emplace(r->instanceId(), extra);
        if (extra < 0 || extra > it->second) {
            m << "the " << Where(r) << " has a removal count of " << r->m_iCountBlockedTrains
              << " but its trains and crash sites hold " << held << " (the level itself "
              << it->second << ")";
            return m.str();
        }
        // Placed after the lock and count tests, so a hidden piece still has to pass those.
        if (r->radius >= 100) continue;  // a city's hidden piece is not filed
        if (!reg->IsRegistered(r)) {
            m << "the " << Where(r) << " is in the scene but not in the track registry";
            return m.str();
        }
    }
    // The loop above goes from the scene to the registry; this one goes back, catching entries
    // whose piece has since changed cell, angle or kind without being filed anew.
    for (const auto* map : {&reg->railsQuarter, &reg->railsStraight}) {
        const bool quarter = map == &reg->railsQuarter;
        for (const auto& [key, ref] : *map) {
            Rail* r = Rail::AsRail(ref.get());
            if (!r) continue;  // a destroyed piece reads as absent
            const int32_t own =
                ListOfRails::GetKey(r->mceilx, r->mceilz, static_cast<int32_t>(r->rotateAngle));
            // A piece of another scene gives this same message, even when its key and kind are
            // right.
            if (own != key || r->b_isQuarter != quarter || r->gameObject()->scene() != &s) {
                m << "the track registry files the " << Where(r) << " under key " << key
                  << (quarter ? " of the quarters" : " of the straights");
                return m.str();
            }
        }
    }
    return {};
}

}  // namespace game
