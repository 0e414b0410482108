#pragma once
// How the rail registry joins pieces.

#include <cstdint>

namespace game {

class IRailForBuild {
  public:
    virtual ~IRailForBuild() = default;

    // Records the piece's cell and rotation (degrees); does not move its object.
    virtual bool SetPosition(int32_t ceilx, int32_t ceilz, int32_t rotation) = 0;
    // Links a piece at the beg (end) side: the first becomes the active link, a second is stored
    // as the inactive branch, a third is refused (false, nothing changes).
    virtual bool AppendBegRail(IRailForBuild* beg) = 0;
    virtual bool AppendEndRail(IRailForBuild* end) = 0;
    // Whether that side can take one more link.
    virtual bool CheckAddRailBeg() const = 0;
    virtual bool CheckAddRailEnd() const = 0;
};

}  // namespace game
