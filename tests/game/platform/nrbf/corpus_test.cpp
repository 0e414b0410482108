// The files in tests/data/nrbf_corpus, made by tests/crosscheck/nrbf_mono.sh: Mono's must read
// with every field equal, and ours must be exactly what the writer makes today, since those
// bytes are the ones Mono was shown to read.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "check_cases.h"
#include "engine/core/atomic_file.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"

namespace {

std::filesystem::path Corpus() {
    const char* data = std::getenv("RW_TEST_DATA");
    return std::filesystem::path(data ? data : "tests/data") / "nrbf_corpus";
}

TEST(NrbfCorpus, MonoFilesReadWithEveryFieldEqual) {
    for (const auto& c : nrbf_check::Cases()) {
        const auto path = Corpus() / ("mono_" + c.name + ".bin");
        auto bytes = engine::ReadFileBytes(path.string());
        ASSERT_TRUE(bytes) << "missing " << path;
        auto doc = nrbf::Read(*bytes);
        ASSERT_TRUE(doc.ok()) << c.name << ": " << doc.error();
        EXPECT_EQ(c.check(*doc), "") << c.name;
    }
}

TEST(NrbfCorpus, OurFilesAreWhatTheWriterMakes) {
    for (const auto& c : nrbf_check::Cases()) {
        if (!c.build) continue;
        const auto path = Corpus() / ("ours_" + c.name + ".bin");
        auto bytes = engine::ReadFileBytes(path.string());
        ASSERT_TRUE(bytes) << "missing " << path;
        auto written = nrbf::Write(c.build());
        ASSERT_TRUE(written.ok()) << c.name << ": " << written.error();
        EXPECT_EQ(*written, *bytes) << c.name << " changed: rerun tests/crosscheck/nrbf_mono.sh "
                                    << "with NRBF_REFRESH_CORPUS=1 once Mono accepts it";
        auto doc = nrbf::Read(*bytes);
        ASSERT_TRUE(doc.ok()) << c.name << ": " << doc.error();
        EXPECT_EQ(c.check(*doc), "") << c.name;
    }
}

}  // namespace
