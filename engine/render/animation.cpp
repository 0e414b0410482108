/*
 * Builds clips of keyframe tracks and events, and plays them on an object tree. Starting a
 * ClipPlayer resolves each track's path to an object once; each advance then samples the tracks at
 * the new time and runs the events passed. Targets match tracks by index, so a track added during
 * playback has no effect until the next start, while keys added to an existing track count at
 * once. Callbacks may stop or restart playback in the middle of an advance, which the serial
 * number and the locally held clip pointers allow for.
 */
#include "engine/render/animation.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {

namespace {
// A key goes after those with the same time, so two keys at one time keep the order they were
// added and make a jump rather than replace each other.
template <class Keys, class V>
void InsertKey(Keys& keys, float time, const V& v) {
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const auto& k) { return t < k.first; });
    keys.insert(it, {time, v});
}
}  // namespace

void AnimationClip::AddKey(const std::string& path, Property property, float time,
                           const Vector3& value) {
    auto it = std::find_if(vectorTracks_.begin(), vectorTracks_.end(), [&](const VectorTrack& t) {
        return t.path == path && t.property == property;
    });
    if (it == vectorTracks_.end()) {
        vectorTracks_.push_back({path, property, {}});
        // push_back may have moved the tracks, so the iterator is taken again.
        it = vectorTracks_.end() - 1;
    }
    InsertKey(it->keys, time, value);
    last_ = std::max(last_, time);
}

void AnimationClip::AddActiveKey(const std::string& path, float time, bool active) {
    auto it = std::find_if(activeTracks_.begin(), activeTracks_.end(),
                           [&](const ActiveTrack& t) { return t.path == path; });
    if (it == activeTracks_.end()) {
        activeTracks_.push_back({path, {}});
        it = activeTracks_.end() - 1;
    }
    InsertKey(it->keys, time, active);
    last_ = std::max(last_, time);
}

void AnimationClip::AddEvent(float time, std::function<void()> fn) {
    auto it = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const Event& e) { return t < e.time; });
    events_.insert(it, {time, std::move(fn)});
    // Events lengthen the clip as keys do: with the last key at 1 and an event at 2 it lasts 2
    // seconds, holding its final pose for the second one.
    last_ = std::max(last_, time);
}

void AnimationClip::AddEndEvent(std::function<void()> fn) {
    endEvents_.push_back(std::move(fn));
}

float AnimationClip::length() const {
    return std::max(last_, minLength);
}

Vector3 AnimationClip::VectorTrack::Evaluate(float t) const {
    if (keys.empty()) return Vector3(0);
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t < keys[i].first) {
            // Since a.first <= t < b.first, the divisor cannot be zero, even with keys at equal
            // times. Keys of 0 at time 0 and 10 at time 2 give, at t = 0.5, a weight of 0.25 and a
            // value of 2.5.
            const auto &a = keys[i - 1], &b = keys[i];
            return glm::mix(a.second, b.second, (t - a.first) / (b.first - a.first));
        }
    return keys.back().second;
}

bool AnimationClip::ActiveTrack::Evaluate(float t) const {
    if (keys.empty()) return true;
    // The first key's value also holds before its time: with false at 1 and true at 3, the object
    // is off at 0.5 and on from 3.
    bool v = keys.front().second;
    for (const auto& k : keys) {
        if (k.first > t) break;
        v = k.second;
    }
    return v;
}

// Every track gets a slot, null when its path is not found, so that the indices used by Sample
// stay aligned.
void ClipPlayer::Bind(GameObject* root) {
    vectorTargets_.clear();
    activeTargets_.clear();
    if (!clip_ || !root) return;
    auto find = [&](const std::string& path) -> GameObject* {
        if (path.empty()) return root;
        Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    };
    for (const auto& tr : clip_->vectorTracks())
        vectorTargets_.emplace_back(find(tr.path));
    for (const auto& tr : clip_->activeTracks())
        activeTargets_.emplace_back(find(tr.path));
}

// Applies no pose itself; the first one comes with the next Advance or Sample. A null clip leaves
// the player stopped.
void ClipPlayer::Start(std::shared_ptr<AnimationClip> clip, GameObject* root) {
    clip_ = std::move(clip);
    Bind(root);
    time_ = 0;
    playing_ = clip_ != nullptr;
    fresh_ = true;
    ++serial_;
}

void ClipPlayer::Sample(float t) {
    if (!clip_) return;
    const auto& vt = clip_->vectorTracks();
    for (size_t i = 0; i < vt.size() && i < vectorTargets_.size(); ++i) {
        GameObject* g = vectorTargets_[i].get();
        if (!g) continue;
        const Vector3 v = vt[i].Evaluate(t);
        Transform* tr = g->transform();
        switch (vt[i].property) {
            case AnimationClip::Property::Position:
                tr->SetLocalPosition(v);
                break;
            case AnimationClip::Property::Rotation:
                tr->SetLocalRotation(Euler(v));
                break;
            case AnimationClip::Property::Scale:
                tr->SetLocalScale(v);
                break;
        }
    }
    // Activation follows the transforms, so an object switched on here already has its pose for t.
    const auto& at = clip_->activeTracks();
    for (size_t i = 0; i < at.size() && i < activeTargets_.size(); ++i)
        if (GameObject* g = activeTargets_[i].get()) {
            const bool on = at[i].Evaluate(t);
            if (g->activeSelf() != on) g->SetActive(on);
        }
}

// Runs the events in (from, to] (or [from, to]); false when one of them stopped or restarted
// playback, which ends this advance.
bool ClipPlayer::RunEvents(float from, float to, bool includeFrom) {
    // Held so that an event replacing the clip does not free the one being walked.
    std::shared_ptr<AnimationClip> keep = clip_;
    // playing_ alone would miss an event that restarts playback, as it is true again afterwards;
    // the serial differs even for the same clip.
    const uint64_t serial = serial_;
    const auto& ev = keep->events();
    for (size_t i = 0; i < ev.size(); ++i) {
        const float t = ev[i].time;
        // Leaving out the start runs an event on a frame boundary once: one at 0.5 runs in the
        // step 0 to 0.5, not in 0.5 to 1.
        if ((includeFrom ? t >= from : t > from) && t <= to && ev[i].fn) {
            ev[i].fn();
            if (!playing_ || serial_ != serial) return false;
        }
    }
    return true;
}

bool ClipPlayer::Advance(float dt) {
    if (!playing_ || !clip_) return false;
    const float len = clip_->length();
    const float from = time_;
    // A negative step counts as zero, so a negative speed holds the clip still instead of playing
    // it backwards.
    float to = time_ + std::max(0.0f, dt);
    const bool includeFrom = fresh_;
    fresh_ = false;
    if (to < len) {
        time_ = to;
        // Sampled before the events, so that they see the pose of the new time.
        Sample(time_);
        RunEvents(from, to, includeFrom);
        return false;
    }
    // Reached the end in this step.
    std::shared_ptr<AnimationClip> keep = clip_;
    const uint64_t serial = serial_;
    // Applies the exact end pose first, so end events find it in place even when the step
    // overshoots or the clip loops.
    Sample(len);
    // An interrupted end returns false, so the caller does not take a clip started by the event
    // for finished.
    if (!RunEvents(from, len, includeFrom)) return false;
    for (const auto& fn : keep->endEvents()) {
        if (fn) fn();
        if (!playing_ || serial_ != serial) return false;
    }
    // A looping clip of zero length ends here too, which keeps fmod from dividing by zero.
    if (!keep->loop || len <= 0) {
        time_ = len;
        playing_ = false;
        return true;
    }
    // Carries the overshoot into the next lap: with length 2, a step from 1.5 to 2.5 lands at 0.5.
    // Events from 0 up to there, both ends included, then run.
    time_ = std::fmod(to - len, len);
    Sample(time_);
    RunEvents(0, time_, true);
    return false;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> c, const std::string& name) {
    // The first clip added becomes the default, and stays so if its name is later given to another
    // clip.
    if (!clip) clip = c;
    clips_[name] = std::move(c);
}

bool Animation::Play() {
    if (!clip) return false;
    player_.Start(clip, gameObject());
    return true;
}

bool Animation::Play(const std::string& name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) return false;
    player_.Start(it->second, gameObject());
    return true;
}

void Animation::Stop() {
    player_.Stop();
}

bool Animation::IsPlaying(const std::string& name) const {
    auto it = clips_.find(name);
    // Compares clips, not names: a clip added under two names counts as playing under both.
    return player_.playing() && it != clips_.end() && it->second == player_.clip();
}

void Animation::Start() {
    // Leaves alone a clip that other code started before this call.
    if (playAutomatically && !player_.playing() && clip) Play();
}

void Animation::Update() {
    player_.Advance(Time::deltaTime * speed);
}

}  // namespace engine
