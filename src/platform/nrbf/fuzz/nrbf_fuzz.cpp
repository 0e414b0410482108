// libFuzzer target for the save-file reader: whatever the bytes, reading returns a document or
// an error; a document dumps to JSON and takes the collection readers; and if the writer accepts
// it, what it writes reads back and writes again to the same bytes. A document that maps to a
// level save passes the restore's check or fails it with a message, and the record written
// again maps back to the same record.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "level/level_save_check.h"
#include "level/level_save_file.h"
#include "platform/nrbf/collections.h"
#include "platform/nrbf/json.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "nrbf_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

void UseAccessors(const nrbf::Document& doc) {
    for (const auto& [id, node] : doc.nodes()) {
        const nrbf::Value ref = nrbf::Ref{id};
        (void)nrbf::AsList(doc, ref);
        (void)nrbf::AsStringDictionary(doc, ref);
        (void)nrbf::AsEnum(doc, ref);
    }
}

void UseLevelSave(const nrbf::Document& doc) {
    auto level = game::LevelSaveFromDocument(doc);
    if (!level) {
        if (level.error().empty()) Fail("level save refused without a message", "");
        return;
    }
    // The template counts of the level scene.
    (void)game::LevelSaveProblem(*level, 6, 14);
    auto again = game::LevelSaveFromDocument(game::LevelSaveToDocument(*level));
    if (!again) Fail("a level save we wrote does not map back", again.error());
    // Bitwise, so that a NaN the check let through would show as well.
    if (nrbf::Write(game::LevelSaveToDocument(*again)).value_or({}) !=
        nrbf::Write(game::LevelSaveToDocument(*level)).value_or({}))
        Fail("a level save changes on the way through", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nrbf::ReadOptions options;
    // The rewritten file may be smaller than this input; it gets the same budget.
    options.maxMemory = nrbf::DefaultMemoryBudget(size);
    auto doc = nrbf::Read(std::span(data, size), options);
    if (!doc) {
        if (doc.error().empty()) Fail("error without a message", "");
        return 0;
    }
    if (nrbf::ToJson(*doc).empty()) Fail("empty dump", "");
    UseAccessors(*doc);
    UseLevelSave(*doc);

    auto bytes = nrbf::Write(*doc);
    if (!bytes) return 0;  // refused: values that do not fit their declared types
    auto again = nrbf::Read(*bytes, options);
    if (!again) Fail("our own output does not read", again.error());
    auto bytesAgain = nrbf::Write(*again);
    if (!bytesAgain) Fail("our own output does not write again", bytesAgain.error());
    if (*bytesAgain != *bytes) Fail("writing is not stable", "");
    return 0;
}
