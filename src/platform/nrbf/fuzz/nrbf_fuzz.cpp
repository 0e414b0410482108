// libFuzzer target for "save.dat" and the save-file reader under it: whatever the bytes, reading
// returns a document or an error; a document dumps to JSON and takes the collection readers; and
// if the writer accepts it, what it writes reads back and writes again to the same bytes. A
// document that maps to a progress record writes back to a document that maps to the same record.
// (The level save and the hangar progress have fuzzers of their own, src/fuzz.)

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "platform/nrbf/collections.h"
#include "platform/nrbf/json.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"
#include "progress/game_money_file.h"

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

void UseProgressRecord(const nrbf::Document& doc) {
    game::GameMoney record;
    if (nrbf::Status st = game::GameMoneyFromDocument(doc, record); !st) {
        if (st.error().empty()) Fail("progress record refused without a message", "");
        return;
    }
    game::GameMoney again;
    nrbf::Status st = game::GameMoneyFromDocument(game::GameMoneyToDocument(record), again);
    if (!st) Fail("a progress record we wrote does not map back", st.error());
    if (!(again == record)) Fail("a progress record changes on the way through", "");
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
    UseProgressRecord(*doc);

    auto bytes = nrbf::Write(*doc);
    if (!bytes) return 0;  // refused: values that do not fit their declared types
    auto again = nrbf::Read(*bytes, options);
    if (!again) Fail("our own output does not read", again.error());
    auto bytesAgain = nrbf::Write(*again);
    if (!bytesAgain) Fail("our own output does not write again", bytesAgain.error());
    if (*bytesAgain != *bytes) Fail("writing is not stable", "");
    return 0;
}
