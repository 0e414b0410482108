/*
 * Runs a state machine whose states each play a clip through one ClipPlayer. Update first takes at
 * most one transition and then advances the clip, so a clip's end is acted on in the following
 * Update. Transitions keep state names and look them up when taken, so they may be added before
 * their states. Triggers form a set: raising one twice before it is taken counts once.
 */
#include "engine/render/animator.h"

#include "engine/core/time.h"

namespace engine {

namespace {
const std::string kNone;
}

void Animator::AddState(const std::string& name, std::shared_ptr<AnimationClip> clip,
                        float stateSpeed) {
    if (int i = Find(name); i >= 0) {
        // Replaced in place, so the indices in default_ and current_ stay valid. If the state is
        // current, its old clip plays on until the state is entered again.
        states_[static_cast<size_t>(i)] = {name, std::move(clip), stateSpeed};
        return;
    }
    states_.push_back({name, std::move(clip), stateSpeed});
}

void Animator::AddTransition(const std::string& from, const std::string& to,
                             const std::string& trigger) {
    transitions_.push_back({from, to, trigger});
}

void Animator::SetDefaultState(const std::string& name) {
    if (int i = Find(name); i >= 0) default_ = i;
}

void Animator::SetTrigger(const std::string& name) {
    triggers_.insert(name);
}

void Animator::ResetTrigger(const std::string& name) {
    triggers_.erase(name);
}

const std::string& Animator::currentStateName() const {
    return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : kNone;
}

int Animator::Find(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::Enter(int state) {
    current_ = state;
    // Otherwise the previous state's end would at once trigger this state's own end transition.
    clipEnded_ = false;
    const State& s = states_[static_cast<size_t>(state)];
    if (s.clip)
        player_.Start(s.clip, gameObject());
    else
        player_.Stop();
}

bool Animator::Play(const std::string& state) {
    int i = Find(state);
    if (i < 0) return false;
    Enter(i);
    return true;
}

void Animator::Start() {
    // A state chosen by Play before Start is kept.
    if (current_ < 0 && !states_.empty()) Enter(default_);
}

void Animator::Update() {
    if (current_ < 0) return;
    // At most one transition a frame: the state it enters shows for at least one frame.
    const std::string& cur = states_[static_cast<size_t>(current_)].name;
    for (const Transition& t : transitions_) {
        if (!t.from.empty() && t.from != cur) continue;
        if (t.to == cur && t.from.empty()) continue;  // "any state" never re-enters itself
        const bool byTrigger = !t.trigger.empty() && triggers_.count(t.trigger);
        const bool byEnd = t.trigger.empty() && clipEnded_;
        if (!byTrigger && !byEnd) continue;
        const int to = Find(t.to);
        // An unknown target is passed over before the trigger is erased, so a later transition can
        // still use it.
        if (to < 0) continue;
        if (byTrigger) triggers_.erase(t.trigger);
        Enter(to);
        break;
    }
    const State& s = states_[static_cast<size_t>(current_)];
    // Read before Advance, whose events may add states and so move the vector that s points into.
    const bool stateHasClip = s.clip != nullptr;
    if (player_.Advance(Time::deltaTime * speed * s.speed)) clipEnded_ = true;
    // A state without a clip has ended as soon as it began.
    if (!stateHasClip) clipEnded_ = true;
}

}  // namespace engine
