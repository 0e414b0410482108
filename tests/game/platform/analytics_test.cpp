/*
 * Sends two events through the file sink and parses the file back line by line, to fix the format
 * in which events are stored.
 */
#include "platform/analytics/analytics.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/atomic_file.h"
#include "support/test_app.h"

namespace {

TEST(Analytics, DesktopSinkAppendsOneJsonLinePerEvent) {
    testing_support::TempDir dir;
    game::FileAnalyticsSink sink(dir.File("analytics.jsonl"));
    sink.Send({"level_fail", 4, {{"type", "year"}}});
    sink.Send({"cmpl_last", 0, {{"money", -12}, {"trains", 30}}});
    auto text = engine::ReadFileText(dir.File("analytics.jsonl"));
    ASSERT_TRUE(text);
    auto nl = text->find('\n');
    auto first = nlohmann::json::parse(text->substr(0, nl));
    // The rest of the text must be a single JSON value; the newline after it is only whitespace to
    // the parser.
    auto second = nlohmann::json::parse(text->substr(nl + 1));
    EXPECT_EQ(first["event"], "level_fail");
    EXPECT_EQ(first["level"], 4);
    EXPECT_EQ(first["params"]["type"], "year");
    EXPECT_EQ(second["params"]["money"], -12);
    // Level 0 stands for no level, so the key is left out.
    EXPECT_FALSE(second.contains("level"));
}

}  // namespace
