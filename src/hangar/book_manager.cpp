/*
 * Opens the medal book and sets its medals from the saved quest progress. ShowBook makes the book
 * once, links it back to its BookManager and refreshes the medals at each showing. Closing only
 * switches the placement off, so the book object is reused. A tap then comes back through that
 * link or goes on to the QuestManager.
 */
#include "hangar/book_manager.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "hangar/quest_manager.h"
#include "hangar/quest_train_info.h"

namespace game {

namespace {

// Progress not loaded, or a group with no entry in it, counts as not finished.
bool Finished(const std::string& group) {
    const auto& p = QuestTrainInfo::questProgress;
    if (!p) return false;
    auto it = p->currentProgress.find(group);
    return it != p->currentProgress.end() && it->second.isFinished;
}

// Bright or faint with its mark; false when faint.
bool ShowMedal(engine::ui::Image* medal, engine::GameObject* mark, bool won) {
    if (medal) medal->color = engine::Color(1, 1, 1, won ? 1 : bookScript::kFaint);
    if (mark) mark->SetActive(!won);
    return won;
}

}  // namespace

void BookManager::ShowBook() {
    engine::GameObject* place = BookPlacement.get();
    if (!place) return;
    place->SetActive(true);
    if (!bookObject && bookTemplate) {
        engine::GameObject* book = scene()->Instantiate(bookTemplate, place->transform());
        bookObject = book ? book->GetComponent<bookScript>() : nullptr;
        if (bookObject) bookObject->bookManager = this;
    }
    if (bookScript* b = bookObject.get()) b->InitMedals();
}

bool BookManager::isBookOpen() const {
    return BookPlacement && BookPlacement->activeSelf();
}

void BookManager::HideBook() {
    if (BookPlacement) BookPlacement->SetActive(false);
}

// Stops at the first unfinished quest and leaves later slots as they are. With Quest3 finished and
// Quest4 not, Medal4's slot appears with a faint medal and Medal5's slot is untouched.
void bookScript::InitMedals() {
    if (!QuestTrainInfo::questProgress) QuestTrainInfo::Deserialize();
    if (!ShowMedal(Medal3.get(), Medal3UnderConstruct.get(), Finished("Quest3"))) return;
    if (Medal4Slot) Medal4Slot->SetActive(true);
    if (!ShowMedal(Medal4.get(), Medal4UnderConstruct.get(), Finished("Quest4"))) return;
    if (Medal5Slot) Medal5Slot->SetActive(true);
    ShowMedal(Medal5.get(), Medal5UnderConstruct.get(), Finished("Quest5"));
}

void bookScript::OnClickMedal(const std::string& szMedalName) {
    if (!qm) {
        engine::GameObject* g = scene()->Find("QuestManager");
        qm = g ? g->GetComponent<QuestManager>() : nullptr;
    }
    // The tapped locomotive is the current one, so closing the book is enough.
    if (szMedalName == QuestManager::s_szObjectName) {
        if (BookManager* m = bookManager.get()) m->HideBook();
        return;
    }
    if (QuestManager* m = qm.get()) m->OpenAnotherTrain(szMedalName);
}

}  // namespace game
