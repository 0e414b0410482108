/*
 * Converts between rail pieces and integer codes. A quarter piece at (7, 6) with rotation 225
 * becomes 225076 + 1,000,000 = 1225076, and RailFromCode takes the offset off again before the
 * registry lookup.
 */
#include "trains/rail_code.h"

#include "track/list_of_rails.h"

namespace game {

int32_t RailCode(const Rail& r) {
    const int32_t key =
        ListOfRails::GetKey(r.mceilx, r.mceilz, static_cast<int32_t>(r.rotateAngle));
    return r.b_isQuarter ? key + kQuarterCodeOffset : key;
}

Rail* RailFromCode(int32_t code) {
    if (code > kQuarterCodeOffset)
        return ListOfRails::GetInstance()->GetRail(code - kQuarterCodeOffset, true);
    return ListOfRails::GetInstance()->GetRail(code, false);
}

std::vector<int32_t> RailCodes(const RailSet& set) {
    std::vector<int32_t> out;
    out.reserve(set.size());
    for (const auto& r : set.items())
        if (r) out.push_back(RailCode(*r));
    return out;
}

}  // namespace game
