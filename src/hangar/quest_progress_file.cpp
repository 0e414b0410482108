/*
 * Converts QuestProgress to an nrbf document and back. Writing works from the inside out: each
 * group's list and object enter the document first, then the dictionaries and the root that refer
 * to them. Reading is strict about class and member names, while a null dictionary, list or medal
 * counts as empty. An error inside a group is passed up to the root's reader, whose state decides
 * whether the result is handed over.
 */
#include "hangar/quest_progress_file.h"

#include <algorithm>
#include <set>

#include "platform/nrbf/collections.h"
#include "platform/nrbf/view.h"
#include "progress/game_money_file.h"

namespace game {

size_t oneGroupProgress::DistinctCount() const {
    // The set drops repeats: "a", "a", "b" count as 2.
    return std::set<std::string>(listOfDetail.begin(), listOfDetail.end()).size();
}

bool oneGroupProgress::Has(const std::string& detail) const {
    return std::find(listOfDetail.begin(), listOfDetail.end(), detail) != listOfDetail.end();
}

namespace {

nrbf::MemberType GroupType() {
    return nrbf::MemberType::Class(kGroupProgressClass, kGameLibrary);
}

nrbf::Typed MakeGroups(nrbf::Document& doc, const GroupProgressMap& groups) {
    nrbf::StringDictionary entries;
    // The map yields groups sorted by name, so equal progress is written in the same order each
    // time.
    for (const auto& [name, g] : groups) {
        nrbf::Object o(kGroupProgressClass, kGameLibrary);
        o.Add("listOfDetail", nrbf::MakeList(doc, g.listOfDetail));
        o.Add("isFinished", g.isFinished);
        o.Add("mainMedal", nrbf::MemberType::String(), g.mainMedal);
        // The object moves into the document; the dictionary entry keeps just the value that Add
        // returns for it.
        entries.emplace_back(name, doc.Add(std::move(o)).value);
    }
    return nrbf::MakeStringDictionary(doc, GroupType(), std::move(entries));
}

std::optional<GroupProgressMap> ReadGroups(nrbf::FieldReader& root, const char* member) {
    auto dict = root.Dictionary(member);
    // A null dictionary is an empty one: the missing groups are added after loading.
    if (!dict)
        return root.ok() ? std::optional<GroupProgressMap>(GroupProgressMap{}) : std::nullopt;
    GroupProgressMap out;
    const nrbf::Document& doc = root.view().document();
    for (const auto& [key, value] : *dict) {
        auto obj = nrbf::AsObject(doc, value);
        if (!obj || obj->className() != kGroupProgressClass) {
            root.Fail(std::string(member) + "[" + key + "] is not a " + kGroupProgressClass);
            return std::nullopt;
        }
        // An unknown member stops the load: a later save writes these three alone and would lose
        // it.
        if (nrbf::Status known =
                nrbf::OnlyKnownMembers(*obj, {"listOfDetail", "isFinished", "mainMedal"});
            !known) {
            root.Fail(std::string(member) + "[" + key + "]: " + known.error());
            return std::nullopt;
        }
        // Each group has its own reader, so its error has to be copied to root below, or the
        // caller's ok() would not see it.
        nrbf::FieldReader r(*obj);
        oneGroupProgress g;
        g.listOfDetail = r.List<std::string>("listOfDetail").value_or(std::vector<std::string>{});
        g.isFinished = r.Get<bool>("isFinished");
        g.mainMedal = r.NullableString("mainMedal").value_or("");
        if (!r.ok()) {
            root.Fail(std::string(member) + "[" + key + "]: " + r.error());
            return std::nullopt;
        }
        out[key] = std::move(g);
    }
    return out;
}

}  // namespace

nrbf::Document QuestProgressToDocument(const QuestProgress& p) {
    nrbf::Document doc;
    nrbf::Object root(kQuestProgressClass, kGameLibrary);
    root.Add("currentProgress", MakeGroups(doc, p.currentProgress));
    root.Add("prevProgress", MakeGroups(doc, p.prevProgress));
    doc.SetRoot(doc.Add(std::move(root)));
    return doc;
}

nrbf::Status QuestProgressFromDocument(const nrbf::Document& doc, QuestProgress& out) {
    auto root = nrbf::RootObject(doc);
    if (!root) return nrbf::Error{root.error()};
    if (root->className() != kQuestProgressClass)
        return nrbf::Error{"the file holds a " + root->className() + ", not a QuestProgress"};
    if (nrbf::Status known = nrbf::OnlyKnownMembers(*root, {"currentProgress", "prevProgress"});
        !known)
        return known;
    nrbf::FieldReader r(*root);
    QuestProgress p;
    // A failed ReadGroups leaves its map empty, but the error it set on r makes the ok() check
    // return before p reaches out.
    if (auto cur = ReadGroups(r, "currentProgress")) p.currentProgress = std::move(*cur);
    if (auto prev = ReadGroups(r, "prevProgress")) p.prevProgress = std::move(*prev);
    if (!r.ok()) return nrbf::Error{r.error()};
    out = std::move(p);
    return nrbf::Status::Ok();
}

}  // namespace game
