/*
 * Emits, ages and moves particles on the CPU and keeps the list of enabled systems for drawing.
 * Play only marks a cycle as pending; the next Simulate runs BeginCycle, which warms up and fires
 * the opening bursts. Each Simulate first advances the living particles, then emits by rate and by
 * burst, so particles emitted in a step are first moved in the next one. time_ is the position in
 * the current cycle, and emitDebt_ carries fractions of a particle between steps.
 */
#include "engine/render/particle_system.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/component_registry.h"

namespace engine {

namespace {
ComponentRegistry<ParticleSystem>& Systems() {
    static ComponentRegistry<ParticleSystem> r;
    return r;
}
}  // namespace

const std::vector<ParticleSystem*>& AllParticleSystems() {
    return Systems().items();
}

// Equal ends draw no random number, so turning a constant into a range shifts every later draw
// from the shared sequence.
float MinMax::Pick() const {
    return min == max ? min : Random::Range(min, max);
}

// Keys must be in ascending t, as the first key at or past t ends the search. With keys (0, 1) and
// (1, 0), t = 0.25 gives 0.75; outside the keys the end values hold.
float Curve::Evaluate(float t) const {
    if (keys.empty()) return 1;
    if (t <= keys.front().t) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].t) {
            const Key &a = keys[i - 1], &b = keys[i];
            float span = b.t - a.t;
            return span > 1e-6f ? LerpF(a.value, b.value, (t - a.t) / span) : b.value;
        }
    return keys.back().value;
}

Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    if (t <= keys.front().t) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].t) {
            const Key &a = keys[i - 1], &b = keys[i];
            float span = b.t - a.t;
            return span > 1e-6f ? Lerp(a.color, b.color, (t - a.t) / span) : b.color;
        }
    return keys.back().color;
}

ParticleSystem::~ParticleSystem() {
    Systems().Remove(this);
}
void ParticleSystem::OnEnable() {
    Systems().Add(this);
}
void ParticleSystem::OnDisable() {
    Systems().Remove(this);
}

void ParticleSystem::Awake() {
    if (!playOnAwake) return;
    Play();
    // Set after Play, because Play clears it. An explicit Play or Stop before Start therefore
    // cancels the check made there.
    autoPlayed_ = true;
}

void ParticleSystem::Start() {
    // Code that adds the component and then sets playOnAwake = false means it.
    if (autoPlayed_ && !playOnAwake && startPending_) {
        emitting_ = false;
        startPending_ = false;
    }
    autoPlayed_ = false;
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime);
}

void ParticleSystem::Play() {
    autoPlayed_ = false;
    if (emitting_) return;
    time_ = 0;
    emitDebt_ = 0;
    emitting_ = true;
    // The cycle's start (bursts at time 0, prewarming) happens at the next simulation step, so
    // that settings made right after Play (or after AddComponent) count.
    startPending_ = true;
}

void ParticleSystem::BeginCycle() {
    // Cleared before the warm-up: the Simulate calls below would otherwise enter BeginCycle again
    // without end.
    startPending_ = false;
    if (prewarm && looping && duration > 0) {
        // In steps of a 30 Hz frame, so the result is what a real first cycle would leave.
        const float step = 1.0f / 30.0f;
        const int steps = static_cast<int>(std::ceil(duration / step));
        for (int i = 0; i < steps; ++i)
            Simulate(step);
    }
    for (const Burst& b : bursts)
        if (b.time <= 0) Emit(b.count);
}

void ParticleSystem::Stop(bool clear) {
    autoPlayed_ = false;
    startPending_ = false;
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    Particle p;
    p.age = 0;
    // A lifetime above zero keeps age / lifetime finite when the particle is drawn.
    p.lifetime = std::max(1e-3f, startLifetime.Pick());
    const float speed = startSpeed.Pick();
    p.size = startSize.Pick();
    p.rotation = startRotation.Pick();
    p.color = startColor;
    Vector3 localPos, localDir;
    if (shape == Shape::Cone) {
        Vector2 d = Random::insideUnitCircle();
        // The clamp stays short of 90 degrees, where the tangent has no bound. With angle 25 a
        // particle from the rim leaves at 25 degrees, one from halfway out at about 13.
        localPos = Vector3(d * radius, 0);
        // Particles leave the disc tilted outwards in proportion to how far out they start.
        localDir =
            glm::normalize(Vector3(d * std::tan(std::clamp(angle, 0.0f, 89.0f) * kDeg2Rad), 1));
    } else {
        Vector3 s = Random::insideUnitSphere();
        float len = glm::length(s);
        localDir = len > 1e-5f ? s / len : Vector3(0, 1, 0);
        localPos = s * radius;
    }
    const Quaternion shapeRot = Euler(shapeRotation);
    localPos = shapeRot * localPos;
    localDir = shapeRot * localDir;
    if (simulationSpace == Space::World) {
        const Transform* t = transform();
        p.position = t->TransformPoint(localPos);
        // Only the rotation is applied to the direction, so the object's scale does not change the
        // speed.
        p.velocity = t->rotation() * localDir * speed;
    } else {
        p.position = localPos;
        p.velocity = localDir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move what exists, dropping the particles whose life is over (order kept).
    const float keep = drag > 0 ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
    // Survivors are packed towards the front in place; w never passes i, so no unread particle is
    // overwritten.
    size_t w = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = p.velocity * keep + gravity * dt;
        p.position += p.velocity * dt;
        particles_[w++] = p;
    }
    particles_.resize(w);
    if (!emitting_) return;
    if (startPending_) BeginCycle();

    const float prev = time_;
    float now = time_ + dt;
    // Bursts whose time falls in (prev, now], including those of cycles that wrap.
    auto fireBursts = [&](float from, float to) {
        for (const Burst& b : bursts)
            if (b.time > from && b.time <= to) Emit(b.count);
    };
    // At 10 per second and steps of 1/60 s the debt grows by about 0.167, giving one particle
    // roughly every six steps. Particles refused by maxParticles are not made up later, as the
    // debt is paid either way.
    emitDebt_ += rateOverTime * dt;
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
    // Without a cycle length there is no time to track: a looping system keeps emitting by rate,
    // any other stops after this step.
    if (duration <= 0) {
        emitting_ = looping;
        return;
    }
    if (now < duration) {
        fireBursts(prev, now);
        time_ = now;
        return;
    }
    // The step reaches the cycle's end. With duration 5, time 4.99 and a step of 0.02, the bursts
    // in (4.99, 5] fire, then those at time 0, then those in (0, 0.01].
    fireBursts(prev, duration);
    if (!looping) {
        time_ = duration;
        emitting_ = false;
        return;
    }
    now = std::fmod(now, duration);
    // Time 0 of the new cycle counts too.
    for (const Burst& b : bursts)
        if (b.time <= 0) Emit(b.count);
    fireBursts(0, now);
    time_ = now;
}

std::shared_ptr<Texture2D> ParticleSystem::DefaultTexture() {
    static std::shared_ptr<Texture2D> t = [] {
        const int n = 32;
        auto tex = std::make_shared<Texture2D>(n, n, Color(1, 1, 1, 0));
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1;
                float dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
                float r = std::sqrt(dx * dx + dy * dy);
                // Opacity falls from the centre to zero at the inscribed circle, eased by a
                // smoothstep: a = 0.5 stays 0.5, while 0.25 drops to about 0.16.
                float a = Clamp01(1.0f - r);
                tex->SetPixel(x, y, Color(1, 1, 1, a * a * (3 - 2 * a)));
            }
        return tex;
    }();
    return t;
}

}  // namespace engine
