#pragma once
// The hangar's story scripts, one per level (QuestManager picks them by name): the cast enters,
// speaks and leaves, pictures zoom and fade, the workshop is cleared and the first locomotive
// rolled in, and the first purchases are taught. Every action is safe without its cast or
// objects: with a level save the scripts create none, and a missing picture or card is skipped.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "hangar/i_quest_level.h"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace engine

namespace game {

class DetailManager;
class DialogLayer;
class QuestManager;

// What every script shares: its controller, the scene objects it finds, the cast's moves.
class QuestStory : public IQuestLevel {
  public:
    explicit QuestStory(QuestManager& qm) : manager_(qm) {}
    void OnNextDialog(int32_t) override {}
    void Init() override {}
    void OnLight() override {}
    void OnBuyDetailButton() override {}
    bool IsNextDialogNeedWait() override { return false; }

    static void Trigger(engine::GameObject* person, const char* trigger);
    static void Dim(engine::GameObject* person);
    static void Light(engine::GameObject* person);

  protected:
    QuestManager& manager_;
    DialogLayer* FindLayer() const;
    // A full-screen picture of the story group, with its sprite, colour and aspect ratio.
    engine::ui::Image* Picture(const char* name, const std::string& sprite, float aspect,
                               bool opaque) const;
    engine::GameObject* Person(const char* prefab, const char* name) const;
    engine::GameObject* FindCanvasChild(const char* path) const;
    // The hangar camera's block (the camera's own controller is built elsewhere).
    void BlockCamera(bool on) const;
};

class QuestLevel1 : public QuestStory {
  public:
    using QuestStory::QuestStory;
    engine::Ref<DialogLayer> DialogPersonsLayer;
    engine::Ref<engine::GameObject> father, son, henry;
    engine::Ref<engine::ui::Image> imageInternalHome, imageExternalHouse;
    bool bBlockDialog = false;
    void Init() override;
    void OnNextDialog(int32_t n) override;
    bool IsNextDialogNeedWait() override { return bBlockDialog; }
};

class QuestLevel2 : public QuestStory {
  public:
    using QuestStory::QuestStory;
    engine::Ref<DialogLayer> DialogPersonsLayer;
    engine::Ref<engine::GameObject> father;
    engine::Ref<engine::ui::Image> questFullScreenImage2;
    void Init() override;
    void OnLight() override;
};

class QuestLevel3 : public QuestStory {
  public:
    using QuestStory::QuestStory;
    engine::Ref<DialogLayer> DialogPersonsLayer;
    engine::Ref<engine::GameObject> unkle, son, henry;
    engine::Ref<engine::ui::Image> imageHome;
    engine::Ref<engine::GameObject> imageNews;
    engine::Ref<engine::ui::Image> imageParovoz;
    bool bBlockDialog = false;
    void Init() override;
    void OnLight() override;
    void OnNextDialog(int32_t n) override;
    bool IsNextDialogNeedWait() override { return bBlockDialog; }
};

class QuestLevel5 : public QuestStory {
  public:
    using QuestStory::QuestStory;
    engine::Ref<DialogLayer> DialogPersonsLayer;
    engine::Ref<engine::GameObject> unkle, son, angar;
    void Init() override;
    void OnLight() override;
    void OnNextDialog(int32_t n) override;
};

class QuestLevel6 : public QuestStory {
  public:
    using QuestStory::QuestStory;
    engine::Ref<DialogLayer> DialogPersonsLayer;
    engine::Ref<engine::GameObject> henry, son, trash, angar, rail, Quest2;
    QuestManager* qm = nullptr;
    bool bBlock = false;
    void Init() override;
    void OnNextDialog(int32_t n) override;
    bool IsNextDialogNeedWait() override { return bBlock; }
};

class QuestLevel7 : public QuestStory {
  public:
    using QuestStory::QuestStory;
    engine::Ref<DialogLayer> DialogPersonsLayer;
    engine::Ref<engine::GameObject> henry, son;
    engine::Ref<engine::ui::Image> questFullScreenImage;
    engine::Ref<engine::ui::Button> boilerBuyButton, buyDetailButton;
    bool bBlockDialog = false;
    // The buy button of a "DetailView" card when it is the card of that detail, else null.
    static inline std::function<engine::ui::Button*(engine::GameObject* card,
                                                    const std::string& detail)>
        s_cardBuyButton;
    void Init() override;
    void OnLight() override;
    void OnNextDialog(int32_t n) override;
    void OnBuyDetailButton() override;
    void OnDetailRepair() override;
    bool IsNextDialogNeedWait() override { return bBlockDialog; }
    void FindBuyDetailButton();
};

// Level 7 and on: the player buys freely, Henry comes back after each repair.
class QuestLevel8 : public QuestStory {
  public:
    using QuestStory::QuestStory;
    engine::Ref<DialogLayer> DialogPersonsLayer;
    engine::Ref<engine::GameObject> henry;
    engine::Ref<engine::ui::Image> questFullScreenImage;
    engine::Ref<DetailManager> dm;
    bool bBlockDialog = false;
    bool bPass = false;
    void Init() override;
    void OnNextDialog(int32_t n) override;
    void OnDetailRepair() override;

  protected:
    void FindShop();
    void ShowCards(bool animate);
};

// Declared in quest_level_after.h.
void RegisterStoryScripts();

}  // namespace game
