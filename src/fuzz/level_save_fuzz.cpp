// libFuzzer target for "save_level.dat": whatever the bytes, reading gives a level save or one
// line of error; a level save passes the restore's check or fails it with a message; and the
// record written again maps back to the same record, bit for bit.

#include <cstdint>
#include <span>

#include "fuzz/fuzz_support.h"
#include "level/level_save_check.h"
#include "level/level_save_file.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"

namespace {
constexpr const char* kName = "level_save_fuzz";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const nrbf::ReadOptions options = fuzz::SaveFileOptions(size);
    auto doc = nrbf::Read(std::span(data, size), options);
    if (!doc) return 0;
    auto level = game::LevelSaveFromDocument(*doc);
    if (!level) {
        if (level.error().empty()) fuzz::Fail(kName, "level save refused without a message");
        return 0;
    }
    // The template counts of the level scene.
    (void)game::LevelSaveProblem(*level, 6, 14);
    auto again = game::LevelSaveFromDocument(game::LevelSaveToDocument(*level));
    if (!again) fuzz::Fail(kName, "a level save we wrote does not map back", again.error());
    // Bitwise, so that a NaN the check let through would show as well.
    auto bytes = nrbf::Write(game::LevelSaveToDocument(*level));
    if (!bytes) fuzz::Fail(kName, "a level save we mapped does not write", bytes.error());
    if (nrbf::Write(game::LevelSaveToDocument(*again)).value_or({}) != *bytes)
        fuzz::Fail(kName, "a level save changes on the way through");
    auto reread = nrbf::Read(*bytes, options);
    if (!reread || !game::LevelSaveFromDocument(*reread))
        fuzz::Fail(kName, "the level save we wrote does not read");
    return 0;
}
