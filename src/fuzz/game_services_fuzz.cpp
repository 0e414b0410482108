// libFuzzer target for "game_services.json": whatever the bytes, reading gives the whole record
// or one line of error; and the record written and read again is the same record, written to
// the same text.

#include <cstdint>
#include <span>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/game_services/game_services_file.h"

namespace {
constexpr const char* kName = "game_services_fuzz";

std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game::GameServicesRecord record;
    const std::string error = game::ParseGameServicesFile(std::span(data, size), record);
    if (!error.empty()) {
        if (error.find('\n') != std::string::npos) fuzz::Fail(kName, "not one line", error);
        return 0;
    }
    const std::string text = game::GameServicesFileText(record);
    game::GameServicesRecord again;
    if (std::string e = game::ParseGameServicesFile(Bytes(text), again); !e.empty())
        fuzz::Fail(kName, "the record we wrote does not read", e);
    if (!(again == record)) fuzz::Fail(kName, "the record changes on the way through");
    if (game::GameServicesFileText(again) != text) fuzz::Fail(kName, "writing is not stable");
    return 0;
}
