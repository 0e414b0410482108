#pragma once
// The level save "save_level.dat": one Serial record holds the whole running level, written
// when the player leaves a level (quit, background, hangar) and rebuilt when the level scene
// next starts. A save is used once: the restore moves the file aside as the recovery copy
// "save_level.dat.resumed", which goes once the level leaves a newer save or ends (won or
// restarted). A later run that finds only the copy (the game was killed, or its save failed)
// resumes the level from it. Positions are world coordinates, angles world Euler angles in
// degrees. A piece is named by its piece code: its registry key (rotation * 1000 + ceilx * 10 +
// ceilz), plus 1,000,000 for a quarter piece.
//
// The file goes through the data-file layer (engine/core/data_file.h): written with a backup of
// the previous save, removed with it. A file that cannot be read, or that describes a level that
// cannot be rebuilt whole, is never restored in part: it is kept as "save_level.dat.bad" with one
// line on stderr, and the backup is restored instead when it passes; otherwise the level starts
// afresh.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "track/color_of_train.h"
#include "track/rail_save_records.h"

namespace game {

class startup;

class LevelSerializer {
  public:
    using RailInfo = game::RailInfo;
    using ActiveSwitchInfo = game::ActiveSwitchInfo;

    // One city: the arguments of startup::AppendNewCity and its state.
    struct CityInfo {
        bool bLeft = false;
        bool bIsQuarter = false;
        int32_t bRotation = 0;
        int32_t ceilx = 0;
        int32_t ceilz = 0;
        bool blocked = false;  // the city's blockedCity
        uint8_t countTrains = 0;
        float fTimeTrain = 0;  // seconds left on the departure countdown; 0 when none runs
        bool operator==(const CityInfo&) const = default;
    };

    // One crash site.
    struct CrashInfo {
        float x = 0, y = 0, z = 0;
        std::vector<int32_t> blocked_rails_remove;  // piece codes
        bool operator==(const CrashInfo&) const = default;
    };

    struct CarriageInfo {
        int32_t iPrefabNum = 0;
        float prev_distance_locomotive = 0;  // written as 0, never read
        float position_on_rail = 0;
        int32_t cur_rail = 0;  // piece code
        int8_t direction_onrail = 1;
        float length_of_end_point = 0;
        float x = 0, y = 0, z = 0;
        float rx = 0, ry = 0, rz = 0;
        bool operator==(const CarriageInfo&) const = default;
    };

    struct LocomotiveInfo {
        float fCurSpeed = 0;
        float fMaxSpeed = 0;
        float fForce = 0;
        int32_t iPrefabNum = 0;  // 50 for the repair locomotive
        float full_distance = 0;
        float position_on_rail = 0;
        int32_t cur_rail = 0;  // piece code
        int8_t direction_onrail = 1;
        int8_t direction = 1;
        std::vector<CarriageInfo> listCarriages;  // nearest carriage first
        std::vector<int32_t> blocked_rails_beg;   // piece codes
        std::vector<int32_t> blocked_rails_end;
        std::vector<int32_t> blocked_rails_remove;
        float length_of_end_point = 0;
        ColorOfTrain m_curColor = ColorOfTrain::unknown;
        ColorOfTrain curRailColor = ColorOfTrain::unknown;
        float x = 0, y = 0, z = 0;
        float rx = 0, ry = 0, rz = 0;
        bool operator==(const LocomotiveInfo&) const = default;
    };

    // The root record.
    struct Serial {
        std::vector<RailInfo> railInfo;
        std::vector<ActiveSwitchInfo> activeSwitchInfo;
        std::vector<CityInfo> cityInfo;  // colour order
        std::vector<CrashInfo> crashInfo;
        std::vector<LocomotiveInfo> locoInfo;
        // startup::listOfBisyTrains (7 entries); absent in a file that had none.
        std::optional<std::vector<int32_t>> listOfBisyTrains;
        float whenNextTrain = 0;
        int32_t stageNextTrain = 0;
        int32_t paramMulticolorExpress = 0;
        bool operator==(const Serial&) const = default;
    };

    // Full path of "save_level.dat" in the data folder.
    static std::string destination();
    // The running level's record: nothing when the level has no goal. The departure clock is
    // kept as the seconds left while the level script's stage is 0.
    static std::optional<Serial> GetSerial(const startup& st);
    // Writes the record, replacing the file (temporary file and rename), then deletes the
    // recovery copy. False when the level has no goal or the file could not be written.
    static bool Serialize(startup& st);
    // At the level start, before the level script: rebuilds the saved level (or its whole
    // backup, or the recovery copy when there is no save), then moves the file aside as the
    // recovery copy. This run never resumes it again (nor one whose deletion or move failed),
    // only a newer save. False when there was none or only one done with, it was refused (kept
    // as .bad) or held no city (all deleted), and (files untouched) when the level is not empty.
    static bool UnSerialize(startup& st);
    // Deletes the file, its backup and the recovery copy; this run never resumes them, even if the
    // deletion fails.
    static void RemoveLevelSave();
    // A level save (or recovery copy) that this run may resume exists and is not empty.
    static bool isExist();
};

// Copies a transform's world position and Euler angles (degrees) into a record's x, y, z and
// rx, ry, rz.
template <class Record>
void RecordPose(const engine::Transform& t, Record& r) {
    const engine::Vector3 p = t.position();
    const engine::Vector3 e = t.eulerAngles();
    r.x = p.x;
    r.y = p.y;
    r.z = p.z;
    r.rx = e.x;
    r.ry = e.y;
    r.rz = e.z;
}

}  // namespace game
