#pragma once
// A state machine of clips: named states, each playing a clip, and transitions between them
// taken on named triggers or when a state's clip ends.
//
// SetTrigger raises a trigger; the next Update takes the first transition (in the order they
// were added) from the current state, or from any state, that waits for it, and consumes the
// trigger. A trigger that no transition wants stays raised until ResetTrigger or until a
// transition takes it. Entering a state restarts its clip. The first state added is the
// default, entered on Start.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/animation.h"

namespace engine {

class Animator : public Component {
  public:
    float speed = 1;

    void AddState(const std::string& name, std::shared_ptr<AnimationClip> clip, float speed = 1);
    // from empty: from any state. trigger empty: taken when the from state's clip has ended.
    void AddTransition(const std::string& from, const std::string& to, const std::string& trigger);
    void SetDefaultState(const std::string& name);

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }

    // Empty before Start.
    const std::string& currentStateName() const;
    bool IsInState(const std::string& name) const { return currentStateName() == name; }
    // Seconds since the current state was entered (times speeds).
    float stateTime() const { return player_.time(); }
    // Enters a state at once, without a transition.
    bool Play(const std::string& state);

    void Start() override;
    void Update() override;

  private:
    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        float speed;
    };
    struct Transition {
        std::string from, to, trigger;
    };
    int Find(const std::string& name) const;
    void Enter(int state);

    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::set<std::string> triggers_;
    int default_ = 0;
    int current_ = -1;
    bool clipEnded_ = false;
    ClipPlayer player_;
};

}  // namespace engine
