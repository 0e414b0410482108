/*
 * Keeps the lists of running trains and crash sites and hands train events to one optional
 * receiver. Trains enter and leave through AddTrain and RemoveTrain, and sites through the crash
 * events. An entry whose object is gone stays in its list and is skipped when counting, saving or
 * clearing. Without a receiver the events still update the lists.
 */
#include "trains/list_of_trains.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "trains/carriage_script.h"
#include "trains/crash_info.h"
#include "trains/locomotive_script.h"

namespace game {

namespace {
// Compares addresses, so an entry whose object is gone never matches a live x.
template <class T>
bool Contains(const std::vector<engine::Ref<T>>& v, const T* x) {
    return std::any_of(v.begin(), v.end(), [x](const engine::Ref<T>& r) { return r.get() == x; });
}
// A null x would match the entries whose objects are gone and drop them all.
template <class T>
void Erase(std::vector<engine::Ref<T>>& v, const T* x) {
    std::erase_if(v, [x](const engine::Ref<T>& r) { return r.get() == x; });
}
void DestroyObject(engine::GameObject* g) {
    if (g && g->scene()) g->scene()->Destroy(g);
}
}  // namespace

ListOfTrains* ListOfTrains::GetInstance() {
    if (!instance) instance.reset(new ListOfTrains());
    return instance.get();
}

void ListOfTrains::Clear() {
    if (instance) {
        // Goes straight to the objects instead of through DestroyAllTrain, so reservations are not
        // released and RemoveTrain cannot alter the list during the loop.
        for (const auto& t : instance->listOfTrains) {
            LocomotiveScript* loco = t.get();
            if (!loco) continue;
            for (const auto& c : loco->listCarriages)
                if (c) DestroyObject(c->gameObject());
            DestroyObject(loco->gameObject());
        }
        for (const auto& s : instance->listOfCrashes)
            if (s) DestroyObject(s->gameObject());
        instance->listOfTrains.clear();
    }
    instance.reset();
}

void ListOfTrains::AddTrain(LocomotiveScript* loco) {
    if (loco && !Contains(listOfTrains, loco)) listOfTrains.emplace_back(loco);
}

void ListOfTrains::RemoveTrain(LocomotiveScript* loco) {
    Erase(listOfTrains, loco);
}

// Dead entries do not count, and sites add 1 however many there are: two trains and three sites
// give 3.
int32_t ListOfTrains::IsEmptyField() const {
    int32_t n = 0;
    for (const auto& t : listOfTrains)
        if (t) ++n;
    const bool anySite =
        std::any_of(listOfCrashes.begin(), listOfCrashes.end(), [](const auto& s) { return !!s; });
    return n + (anySite ? 1 : 0);
}

void ListOfTrains::SetTrainNotification(ITrainNotification* notify) {
    trainNotify = notify;
}

void ListOfTrains::OnTrainCrashed(CrashInfo* site) {
    // During this call the new site is not yet in listOfCrashes, so IsEmptyField does not count
    // it.
    if (ITrainNotification* n = trainNotify.get()) n->OnTrainCrashed();
    AppendTrainCrashedWithoutNotify(site);
}

void ListOfTrains::AppendTrainCrashedWithoutNotify(CrashInfo* site) {
    if (site && !Contains(listOfCrashes, site)) listOfCrashes.emplace_back(site);
}

void ListOfTrains::OnCrashFixed(CrashInfo* site) {
    // The site is still listed while the receiver runs; it is erased only afterwards.
    if (ITrainNotification* n = trainNotify.get()) n->OnCrashFixed();
    Erase(listOfCrashes, site);
}

void ListOfTrains::OnTrainArchieved(ColorOfTrain clr,
                                    const std::vector<int32_t>* listOfTypeCarriages,
                                    ColorOfTrain clr_station) {
    if (ITrainNotification* n = trainNotify.get())
        n->OnTrainArchieved(clr, listOfTypeCarriages, clr_station);
}

void ListOfTrains::OnTrainOut() {
    if (ITrainNotification* n = trainNotify.get()) n->OnTrainOut();
}

void ListOfTrains::GetListCrashes(std::vector<LevelSerializer::CrashInfo>& list) const {
    for (const auto& s : listOfCrashes)
        if (s) list.push_back(s->Serialize());
}

void ListOfTrains::GetListTrains(std::vector<LevelSerializer::LocomotiveInfo>& list) const {
    for (const auto& t : listOfTrains)
        if (t) list.push_back(t->Serialize());
}

}  // namespace game
