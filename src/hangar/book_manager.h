#pragma once
// The medal book: one medal per locomotive, bright once it is restored, faint with an "under
// restoration" mark while it is being restored, its slot hidden while its turn has not come.
// The medal of "Quest2" is always bright (the book's button shows only once it is won). Tapping
// a medal shows that locomotive in the hangar.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace engine::ui {
class Image;
}

namespace game {

class QuestManager;
class bookScript;

class BookManager : public engine::Component {
  public:
    engine::Ref<engine::GameObject> BookPlacement;
    engine::Prefab bookTemplate;
    engine::Ref<bookScript> bookObject;

    // The book button: shows the book (made on first use) with the medals as they stand now.
    void ShowBook();
    bool isBookOpen() const;
    void HideBook();
};

class bookScript : public engine::Component {
  public:
    // Alpha of a medal still being earned.
    static constexpr float kFaint = 40.0f / 255.0f;

    engine::Ref<QuestManager> qm;
    engine::Ref<BookManager> bookManager;
    engine::Ref<engine::GameObject> Medal3UnderConstruct;
    engine::Ref<engine::GameObject> Medal4UnderConstruct;
    engine::Ref<engine::GameObject> Medal5UnderConstruct;
    engine::Ref<engine::ui::Image> Medal3;
    engine::Ref<engine::ui::Image> Medal4;
    engine::Ref<engine::ui::Image> Medal5;
    engine::Ref<engine::GameObject> Medal4Slot;
    engine::Ref<engine::GameObject> Medal5Slot;

    // A medal button; szMedalName is its locomotive's group, such as "Quest3".
    void OnClickMedal(const std::string& szMedalName);
    void InitMedals();
};

}  // namespace game
