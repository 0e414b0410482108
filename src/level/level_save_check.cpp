/*
 * Rehearses a restore on a decoded record without touching the scene. LevelSaveProblem walks the
 * cities, then the listed pieces, and puts the code of each piece in a Plan; then it tests trains
 * and carriages against that set. The order matters: a train may stand on a city's piece or a
 * listed one, so the Plan must be complete before CheckTrain asks it. The first problem found ends
 * the walk and comes back as text, prefixed with the entry's index; an empty string means the
 * record passed.
 */
#include "level/level_save_check.h"

#include <set>

namespace game {

namespace {

// Lies above the largest on-field key (315 degrees at cell (99, 9) gives 315999), so a quarter and
// a straight piece of equal cell and rotation keep separate codes.
constexpr int32_t kQuarterCode = 1000000;
constexpr size_t kMaxCities = 6;

// Cell (12, 3) at 45 degrees gives 45000 + 120 + 3 = 45123; the quarter piece there has code
// 1045123. With ceilz above 9 the digits would run into those of ceilx.
int32_t Key(int32_t ceilx, int32_t ceilz, int32_t rotation) {
    return ceilz + ceilx * 10 + rotation * 1000;
}

// Compares exact values without normalising: -45 or 405 is refused even though it points the same
// way as an accepted angle.
bool RotationOfKind(int32_t rotation, bool quarter) {
    if (quarter) return rotation == 45 || rotation == 135 || rotation == 225 || rotation == 315;
    return rotation == 45 || rotation == 315;
}

bool OnField(int32_t ceilx, int32_t ceilz) {
    return ceilx >= 0 && ceilx <= kSavedCellMaxX && ceilz >= 0 && ceilz <= kSavedCellMaxZ;
}

std::string Where(const char* what, size_t i) {
    return std::string(what) + " " + std::to_string(i) + ": ";
}

// The pieces the restore will build, by piece code.
class Plan {
  public:
    // False when the key is taken already.
    bool Add(int32_t ceilx, int32_t ceilz, int32_t rotation, bool quarter) {
        const int32_t key = Key(ceilx, ceilz, rotation);
        return codes_.insert(quarter ? key + kQuarterCode : key).second;
    }
    // Takes the finished code, quarter offset included, which is the form cur_rail is compared in.
    bool Has(int32_t code) const { return codes_.count(code) > 0; }

  private:
    std::set<int32_t> codes_;
};

// The field test comes first so that Key only sees cells for which it is unique. A piece that
// passes stays in the plan, which is how a later duplicate is caught.
std::string CheckPiece(Plan& plan, int32_t ceilx, int32_t ceilz, int32_t rotation, bool quarter) {
    if (!OnField(ceilx, ceilz))
        return "cell (" + std::to_string(ceilx) + ", " + std::to_string(ceilz) +
               ") is off the field";
    if (!RotationOfKind(rotation, quarter))
        return "no " + std::string(quarter ? "quarter" : "straight") + " piece turns " +
               std::to_string(rotation) + " degrees";
    if (!plan.Add(ceilx, ceilz, rotation, quarter)) return "a second piece under the same key";
    return {};
}

std::string CheckTrain(const Plan& plan, const LevelSerializer::LocomotiveInfo& t,
                       size_t locomotiveTemplates, size_t carriageTemplates) {
    if (t.iPrefabNum != kRepairTemplate &&
        (t.iPrefabNum < 0 || static_cast<size_t>(t.iPrefabNum) >= locomotiveTemplates))
        return "no locomotive template " + std::to_string(t.iPrefabNum);
    const auto c = static_cast<int>(t.m_curColor);
    // ColorOfTrain::unknown passes when the file is read but is refused here as a destination.
    // curRailColor is not tested.
    if (!(c >= 1 && c <= 6) && t.m_curColor != ColorOfTrain::multicolor &&
        t.m_curColor != ColorOfTrain::repair)
        return "bound for colour " + std::to_string(c);
    if (!plan.Has(t.cur_rail))
        return "stands on piece " + std::to_string(t.cur_rail) + ", not built";
    for (size_t i = 0; i < t.listCarriages.size(); ++i) {
        const LevelSerializer::CarriageInfo& car = t.listCarriages[i];
        if (car.iPrefabNum < 0 || static_cast<size_t>(car.iPrefabNum) >= carriageTemplates)
            return Where("carriage", i) + "no carriage template " + std::to_string(car.iPrefabNum);
        if (!plan.Has(car.cur_rail))
            return Where("carriage", i) + "stands on piece " + std::to_string(car.cur_rail) +
                   ", not built";
    }
    return {};
}

}  // namespace

std::string LevelSaveProblem(const LevelSerializer::Serial& s, size_t locomotiveTemplates,
                             size_t carriageTemplates) {
    if (s.cityInfo.size() > kMaxCities)
        return std::to_string(s.cityInfo.size()) + " cities, more than six";
    Plan plan;
    for (size_t i = 0; i < s.cityInfo.size(); ++i) {
        const LevelSerializer::CityInfo& c = s.cityInfo[i];
        // The hidden piece of city colour n: straight 45 at (n + 100, +-100).
        const auto n = static_cast<int32_t>(i + 1);
        // Added directly because column n + 100 would fail the field test. City 1 with bLeft set
        // gives 45000 + 1010 + 100 = 46110.
        plan.Add(n + 100, c.bLeft ? 100 : -100, 45, false);
        std::string p = CheckPiece(plan, c.ceilx, c.ceilz, c.bRotation, c.bIsQuarter);
        if (!p.empty()) return Where("city", i) + p;
    }
    for (size_t i = 0; i < s.railInfo.size(); ++i) {
        const RailInfo& r = s.railInfo[i];
        if (r.iType != 1 && r.iType != 2)
            return Where("piece", i) + "type " + std::to_string(r.iType) +
                   " is neither rail nor bridge";
        std::string p = CheckPiece(plan, r.ceilx, r.ceilz, r.rotation, r.isQuarter);
        if (!p.empty()) return Where("piece", i) + p;
    }
    for (size_t i = 0; i < s.locoInfo.size(); ++i) {
        std::string p = CheckTrain(plan, s.locoInfo[i], locomotiveTemplates, carriageTemplates);
        if (!p.empty()) return Where("train", i) + p;
    }
    return {};
}

}  // namespace game
