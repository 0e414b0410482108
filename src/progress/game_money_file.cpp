/*
 * Converts the progress record to an NRBF document and back. Both directions walk one field list,
 * so the names written are the names looked up on reading. Writing builds a single root object;
 * reading checks the class name and the member names first, then fills a working copy that
 * replaces the caller's record only once the whole walk has passed without an error.
 */
#include "progress/game_money_file.h"

#include <string_view>
#include <vector>

#include "platform/nrbf/collections.h"
#include "platform/nrbf/view.h"

namespace game {

namespace {

// Every int32 member, in file order, with the one nullable array and the int64 in their places.
template <class Fn>
void ForEachField(GameMoney& g, Fn&& fn) {
    // These strings are the member names in the saved file and their order is the order written.
    // Renaming one makes existing files fail to load, because the old name then counts as unknown.
    fn("money", g.money);
    fn("count", g.count);
    fn("year", g.year);
    fn("level", g.level);
    fn("level_known", g.level_known);
    fn("goal_money", g.goal_money);
    fn("goal_count", g.goal_count);
    fn("goal_year", g.goal_year);
    fn("goal_parameter1", g.goal_parameter1);
    fn("parameter1", g.parameter1);
    fn("count_restart_level", g.count_restart_level);
    fn("over_money", g.over_money);
    fn("over_year", g.over_year);
    fn("secondsIncreasedSpeed", g.secondsIncreasedSpeed);
    fn("countAdditionalTrains", g.countAdditionalTrains);
    fn("countSpeedUp", g.countSpeedUp);
    fn("playerLevel", g.playerLevel);
    fn("money_in_beg_level", g.money_in_beg_level);
    fn("train_in_beg_level", g.train_in_beg_level);
    fn("levelRepeatStatus", g.levelRepeatStatus);
    fn("rails_build_restrictions", g.rails_build_restrictions);
    fn("bonusAdditionalTime", g.bonusAdditionalTime);
    fn("timeWhenFirstAd", g.timeWhenFirstAd);
    fn("countAd", g.countAd);
}

}  // namespace

nrbf::Document GameMoneyToDocument(const GameMoney& gIn) {
    nrbf::Document doc;
    nrbf::Object obj(kGameMoneyClass, kGameLibrary);
    // The field list hands out mutable references so that it can serve reading too; a const record
    // is therefore walked through a copy.
    GameMoney g = gIn;
    ForEachField(g, [&](const char* name, auto& field) {
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, std::optional<std::vector<int32_t>>>) {
            if (field) {
                obj.Add(name, nrbf::MakeArray(doc, *field));
            } else {
                // An absent array still gets its member, typed as an int32 array and holding null,
                // so the written record has the same members either way.
                obj.Add(name, nrbf::MemberType::PrimitiveArray(nrbf::PrimitiveType::Int32),
                        nrbf::Null{});
            }
        } else {
            obj.Add(name, nrbf::Value(field));
        }
    });
    doc.SetRoot(doc.Add(std::move(obj)));
    return doc;
}

nrbf::Status GameMoneyFromDocument(const nrbf::Document& doc, GameMoney& out) {
    auto root = nrbf::RootObject(doc);
    if (!root) return nrbf::Error{root.error()};
    if (root->className() != kGameMoneyClass)
        return nrbf::Error{"the file holds a " + root->className() + ", not a GameMoney"};
    // The copy starts with the caller's values, which is how a member missing from the file keeps
    // its value.
    GameMoney g = out;
    std::string error;
    // A name the record does not have is damage (a changed byte), not an older version.
    std::vector<std::string_view> names;
    ForEachField(g, [&](const char* name, auto&) { names.push_back(name); });
    if (nrbf::Status known = nrbf::OnlyKnownMembers(*root, names); !known) return known;
    ForEachField(g, [&](const char* name, auto& field) {
        using T = std::decay_t<decltype(field)>;
        // The walk cannot be stopped from inside, so after the first error the remaining fields
        // are skipped and that first message survives.
        if (!error.empty() || !root->Find(name)) return;
        if constexpr (std::is_same_v<T, std::optional<std::vector<int32_t>>>) {
            // A stored null clears the array even if the caller's record had one, unlike a missing
            // member, which leaves it alone.
            if (root->IsNull(name)) {
                field.reset();
                return;
            }
            auto arr = root->GetArrayOf<int32_t>(name);
            if (!arr) {
                error = arr.error();
            } else if (arr->size() != 6) {
                error =
                    std::string(name) + " has " + std::to_string(arr->size()) + " entries, not 6";
            } else {
                field = *arr;
            }
        } else {
            auto v = root->Get<T>(name);
            if (v) {
                field = *v;
            } else {
                error = v.error();
            }
        }
    });
    if (!error.empty()) return nrbf::Error{error};
    out = g;
    return nrbf::Status::Ok();
}

}  // namespace game
