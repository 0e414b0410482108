#pragma once
// Keyframed animation of an object tree: clips of transform and activation tracks on child paths
// ("" is the animated object itself, "Arm/Lamp" a descendant), with events.
//
// Positions, Euler rotations (degrees) and scales interpolate linearly between keys and hold
// their end values outside them; activation tracks step. Events run when playback passes their
// time; end events run each time the clip completes (for a looping clip, at every wrap). Clips
// are advanced in Update on the scaled clock, times the component's speed.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {

class GameObject;

class AnimationClip {
  public:
    enum class Property : uint8_t { Position, Rotation, Scale };

    std::string name;
    bool loop = false;

    // Keys may be added in any order. The clip lasts until its last key or event (at least
    // minLength).
    void AddKey(const std::string& path, Property property, float time, const Vector3& value);
    void AddActiveKey(const std::string& path, float time, bool active);
    void AddEvent(float time, std::function<void()> fn);
    void AddEndEvent(std::function<void()> fn);
    float length() const;
    float minLength = 0;

    struct VectorTrack {
        std::string path;
        Property property;
        std::vector<std::pair<float, Vector3>> keys;  // sorted by time
        Vector3 Evaluate(float t) const;
    };
    struct ActiveTrack {
        std::string path;
        std::vector<std::pair<float, bool>> keys;
        bool Evaluate(float t) const;
    };
    struct Event {
        float time;
        std::function<void()> fn;
    };
    const std::vector<VectorTrack>& vectorTracks() const { return vectorTracks_; }
    const std::vector<ActiveTrack>& activeTracks() const { return activeTracks_; }
    const std::vector<Event>& events() const { return events_; }
    const std::vector<std::function<void()>>& endEvents() const { return endEvents_; }

  private:
    std::vector<VectorTrack> vectorTracks_;
    std::vector<ActiveTrack> activeTracks_;
    std::vector<Event> events_;  // sorted by time, ties in the order added
    std::vector<std::function<void()>> endEvents_;
    float last_ = 0;
};

// Plays one clip on an object tree: binds track paths once per clip, applies the tracks, runs the
// events. Shared by Animation and Animator.
class ClipPlayer {
  public:
    void Start(std::shared_ptr<AnimationClip> clip, GameObject* root);
    void Stop() { playing_ = false; }
    bool playing() const { return playing_; }
    const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    float time() const { return time_; }
    // Advances by dt and applies the clip. Returns true when a non-looping clip ended now.
    bool Advance(float dt);
    // Applies the clip at time t without running events.
    void Sample(float t);

  private:
    void Bind(GameObject* root);
    bool RunEvents(float from, float to, bool includeFrom);
    std::shared_ptr<AnimationClip> clip_;
    std::vector<Ref<GameObject>> vectorTargets_, activeTargets_;
    float time_ = 0;
    bool playing_ = false;
    bool fresh_ = false;   // no frame advanced yet: events at time 0 are still due
    uint64_t serial_ = 0;  // bumped by Start, so an event that restarts playback is seen
};

class Animation : public Component {
  public:
    std::shared_ptr<AnimationClip> clip;  // the default clip
    bool playAutomatically = true;
    float speed = 1;

    void AddClip(std::shared_ptr<AnimationClip> c, const std::string& name);
    // Plays the default clip (or the named one) from its start; false when there is none.
    bool Play();
    bool Play(const std::string& name);
    void Stop();
    bool isPlaying() const { return player_.playing(); }
    bool IsPlaying(const std::string& name) const;
    float time() const { return player_.time(); }

    void Start() override;
    void Update() override;

  private:
    std::map<std::string, std::shared_ptr<AnimationClip>> clips_;
    ClipPlayer player_;
};

}  // namespace engine
