// Save-file speed on a document the size of a progress record: ~40 fields of mixed widths, a
// list of 30 ints, a small dictionary of records and an enum. Reported as medians of repeats.

#include <benchmark/benchmark.h>

#include "platform/nrbf/collections.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/view.h"
#include "platform/nrbf/writer.h"

namespace {

// Builds one fixed document in memory and times three paths over it: encoding it, decoding its
// bytes, and decoding plus pulling out fields by name. ProgressRecord supplies the same data to
// all three. The read benchmarks encode it once before their loops, so encoding never counts
// towards their times.
constexpr const char* kLib = "Railwright, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Adds 41 members: 36 from the loops, then money, saved, mode, unlocked and stars. Names are a
// prefix plus an index, and the mapping benchmark looks some of them up again, so a rename here
// must be matched there.
nrbf::Document ProgressRecord() {
    nrbf::Document doc;
    nrbf::Object p("Railwright.Bench.Progress", kLib);
    for (int i = 0; i < 10; ++i)
        p.Add("level" + std::to_string(i), i * 1000);
    for (int i = 0; i < 8; ++i)
        p.Add("flag" + std::to_string(i), i % 2 == 0);
    for (int i = 0; i < 8; ++i)
        p.Add("score" + std::to_string(i), 0.5f * static_cast<float>(i));
    // The shift starts from an int64_t because the values run from 2^30 to 2^35, and from i = 1 on
    // they no longer fit an int32.
    for (int i = 0; i < 6; ++i)
        p.Add("time" + std::to_string(i), int64_t{1} << (30 + i));
    for (int i = 0; i < 4; ++i) {
        p.Add("name" + std::to_string(i), nrbf::MemberType::String(),
              "station " + std::to_string(i));
    }
    p.Add("money", nrbf::Decimal{"12500.25"});
    p.Add("saved", nrbf::DateTime{638447631101234567ull, 1});
    p.Add("mode", nrbf::MakeEnum(doc, "Railwright.Bench.Mode", kLib, 1));
    std::vector<int32_t> unlocked(30);
    for (int i = 0; i < 30; ++i)
        unlocked[static_cast<size_t>(i)] = i * 7;
    p.Add("unlocked", nrbf::MakeList(doc, unlocked));
    nrbf::StringDictionary stars;
    for (int i = 0; i < 6; ++i) {
        nrbf::Object s("Railwright.Bench.Stars", kLib);
        s.Add("count", i).Add("best", 1.5 * i);
        // The record itself moves into the document; the dictionary entry holds only the value of
        // what Add returns.
        stars.emplace_back("level" + std::to_string(i), doc.Add(std::move(s)).value);
    }
    p.Add("stars", nrbf::MakeStringDictionary(
                       doc, nrbf::MemberType::Class("Railwright.Bench.Stars", kLib), stars));
    // The root goes in last because p is moved from here and can take no more members.
    doc.SetRoot(doc.Add(std::move(p)));
    return doc;
}

void BM_NrbfWriteProgress(benchmark::State& state) {
    const nrbf::Document doc = ProgressRecord();
    size_t bytes = 0;
    for (auto _ : state) {
        auto out = nrbf::Write(doc);
        // Kept for the counter after the loop, which shows the size of the last output.
        bytes = out->size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_NrbfWriteProgress)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_NrbfReadProgress(benchmark::State& state) {
    const std::vector<uint8_t> file = nrbf::Write(ProgressRecord()).value();
    for (auto _ : state) {
        auto doc = nrbf::Read(file);
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_NrbfReadProgress)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Reading plus mapping every field the way game code does.
void BM_NrbfReadAndMapProgress(benchmark::State& state) {
    const std::vector<uint8_t> file = nrbf::Write(ProgressRecord()).value();
    for (auto _ : state) {
        auto doc = nrbf::Read(file);
        nrbf::FieldReader f(*nrbf::RootObject(*doc));
        // With every field read back, the sum is 45000 from the levels, 3045 from unlocked, 6 for
        // the stars and 1 for the mode: 48052.
        int64_t sum = 0;
        for (int i = 0; i < 10; ++i)
            sum += f.Get<int32_t>("level" + std::to_string(i));
        for (int32_t v : f.List<int32_t>("unlocked").value_or(std::vector<int32_t>{}))
            sum += v;
        sum +=
            static_cast<int64_t>(f.Dictionary("stars").value_or(nrbf::StringDictionary{}).size());
        sum += f.Enum("mode");
        benchmark::DoNotOptimize(sum);
        // Checked once, after the last field has been read, so a failed mapping is reported as an
        // error and not as a time.
        if (!f.ok()) state.SkipWithError(f.error().c_str());
    }
}
BENCHMARK(BM_NrbfReadAndMapProgress)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
