#pragma once
// Simple CPU particles: smoke, steam, sparks, debris dust.
//
// Particles are simulated in Update on the scaled clock, also in runs without a window, because
// game logic waits on isAlive(); only drawing needs a device. Every random choice goes through
// engine::Random, so a replay gives the same particles. Particles are camera-facing quads drawn
// with the world text, after the transparent objects.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/render_device.h"
#include "engine/render/texture2d.h"

namespace engine {

// A value picked between min and max (equal ends: a constant).
struct MinMax {
    float min = 0, max = 0;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}  // NOLINT(google-explicit-constructor): reads as a value
    MinMax(float lo, float hi) : min(lo), max(hi) {}
    float Pick() const;
};

// Piecewise-linear over a particle's life (t from 0 to 1); empty means 1 / white.
struct Curve {
    struct Key {
        float t, value;
    };
    std::vector<Key> keys;
    float Evaluate(float t) const;
};
struct Gradient {
    struct Key {
        float t;
        Color color;
    };
    std::vector<Key> keys;
    Color Evaluate(float t) const;
};

class ParticleSystem : public Component {
  public:
    enum class Shape : uint8_t { Cone, Sphere };
    enum class Space : uint8_t { World, Local };
    struct Burst {
        float time;  // seconds into each cycle
        int count;
    };
    struct Particle {
        Vector3 position;  // world, or local to the object in Space::Local
        Vector3 velocity;
        float age, lifetime, size, rotation;  // seconds, seconds, world units, degrees
        Color color;
    };

    // Main.
    float duration = 5;  // one cycle, seconds
    bool looping = true;
    bool playOnAwake = true;  // plays from Awake; set false before the first frame to hold it
    // A looping system starts as if it had already run one cycle (a chimney already smoking).
    bool prewarm = false;
    MinMax startLifetime{1.5f};
    MinMax startSpeed{3};
    MinMax startSize{1};
    MinMax startRotation{0};
    Color startColor = Color::White();
    Vector3 gravity{0};  // acceleration, world units per second squared
    float drag = 0;      // fraction of the speed lost per second
    int maxParticles = 500;
    Space simulationSpace = Space::World;
    // Emission.
    float rateOverTime = 10;  // particles per second while emitting
    std::vector<Burst> bursts;
    // Shape: a cone opening along the shape's +Z (its rotation is the object's rotation, then
    // shapeRotation; the default points the cone up), or a sphere emitting outwards.
    Shape shape = Shape::Cone;
    float angle = 25;     // cone half-angle, degrees
    float radius = 0.5f;  // of the cone's base disc, or of the sphere
    Vector3 shapeRotation{-90, 0, 0};
    // Over the particle's life: a multiplier of the start size and of the start colour.
    Curve sizeOverLifetime;
    Gradient colorOverLifetime;
    // Drawing.
    std::shared_ptr<Texture2D> texture;  // null: a soft round dot
    QuadBlend blend = QuadBlend::Alpha;

    ~ParticleSystem() override;

    void Play();
    // Stops emitting; living particles finish their lives unless clear is set.
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    // Emitting, or particles still alive.
    bool isAlive() const { return emitting_ || !particles_.empty(); }
    bool isPlaying() const { return emitting_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return time_; }
    // Advances the simulation by dt seconds (Update does this with Time::deltaTime). The first
    // step after Play fires the bursts at time 0.
    void Simulate(float dt);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    static std::shared_ptr<Texture2D> DefaultTexture();

  private:
    void EmitOne();
    void BeginCycle();
    std::vector<Particle> particles_;
    bool emitting_ = false;
    float time_ = 0;  // into the current cycle
    float emitDebt_ = 0;
    bool startPending_ = false;
    bool autoPlayed_ = false;
};

const std::vector<ParticleSystem*>& AllParticleSystems();

}  // namespace engine
