#pragma once
// The shipped phrase tables as the tests read them, and how many lines a text takes in a box
// with the real font.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/atomic_file.h"
#include "engine/render/font.h"
#include "engine/resources/resources.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"

namespace testing_support {

using PhraseTable = std::map<std::string, std::string>;

// Reads a shipped table strictly: valid JSON, one object of strings, no name given twice (two
// people adding the same phrase would otherwise silently lose one text).
inline PhraseTable ReadShippedTable(const std::string& resource) {
    PhraseTable out;
    auto path = engine::Resources::FindFile(resource, {".json"});
    if (!path) {
        ADD_FAILURE() << "no " << resource << ".json under " << engine::Resources::AssetRoot();
        return out;
    }
    std::set<std::string> seen;
    std::vector<std::string> twice;
    auto noteKeys = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        if (depth == 1 && event == nlohmann::json::parse_event_t::key &&
            !seen.insert(parsed.get<std::string>()).second)
            twice.push_back(parsed.get<std::string>());
        return true;
    };
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(engine::ReadFileText(*path).value_or(""), noteKeys);
    } catch (const std::exception& e) {
        ADD_FAILURE() << *path << ": " << e.what();
        return out;
    }
    EXPECT_TRUE(twice.empty()) << *path << " names twice: " << ::testing::PrintToString(twice);
    EXPECT_TRUE(j.is_object()) << *path;
    for (auto& [k, v] : j.items()) {
        EXPECT_TRUE(v.is_string()) << *path << ": " << k;
        if (v.is_string()) out[k] = v.get<std::string>();
    }
    return out;
}

// Lines that text (rich text allowed) takes when wrapped in width at fontSize, with the game's
// font.
inline size_t LinesTaken(const std::string& text, int fontSize, float width) {
    engine::ui::TextLayout layout;
    engine::ui::TextSettings s;
    s.font = engine::Font::Default().get();
    s.boldFont = engine::Font::Default(true).get();
    s.fontSize = fontSize;
    s.extents = {width, 10000};
    layout.Build(engine::ui::ParseRichText(text), s, true);
    return layout.lines().size();
}

}  // namespace testing_support
