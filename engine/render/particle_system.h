#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/math/random.h"
#include "engine/math/vector.h"

namespace engine {

// A simple emitter simulated in game time: particles are born at `emission.rateOverTime` per
// second from a cone or a sphere, fly straight at their start speed and die after their lifetime.
// The live particles are kept for drawing. Each system draws from a generator of its own (seeded by
// `randomSeed` at every fresh start), so effects never disturb the world's random sequence.
//
// State: stopped -> Play() -> playing -> (duration reached without loop, or Stop()) -> no longer
// emitting; the system counts as playing until its last particle has died, unless it was stopped.
class ParticleSystem : public Behaviour {
public:
    enum class ShapeType { Cone, Sphere };
    enum class SimulationSpace { Local, World };
    enum class StopBehavior { StopEmittingAndClear, StopEmitting };

    struct MainModule {
        // Length of one emission cycle in seconds; read by effects that destroy themselves after it.
        float duration = 5;
        bool loop = true;
        bool playOnAwake = true;
        float startDelay = 0;
        float startLifetime = 5;
        float startSpeed = 5;
        float startSize = 1;
        Color startColor = Color::white();
        float simulationSpeed = 1;
        int maxParticles = 1000;
        SimulationSpace simulationSpace = SimulationSpace::Local;
        ENGINE_FIELDS(duration, loop, playOnAwake, startDelay, startLifetime, startSpeed, startSize, startColor,
                      simulationSpeed, maxParticles, simulationSpace)
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;
        ENGINE_FIELDS(enabled, rateOverTime)
    };
    struct ShapeModule {
        bool enabled = true;
        ShapeType shapeType = ShapeType::Cone;
        // Cone: half-angle in degrees around the local forward axis, base radius. Sphere: radius.
        float angle = 25;
        float radius = 1;
        ENGINE_FIELDS(enabled, shapeType, angle, radius)
    };
    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        float size = 1;
        Color color;
        float age = 0;
        float lifetime = 1;
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    uint32_t randomSeed = 0;

    // Starts (or resumes after Pause) this system and, by default, those of its children.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Removes the live particles; the playback state is unchanged.
    void Clear(bool withChildren = true);

    // True from Play until it was stopped or, after the last cycle, until its last particle died.
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped && particles_.empty(); }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    // True while playing or while particles live, here or (by default) in the children.
    bool IsAlive(bool withChildren = true) const;
    // Playback position within the current cycle, in seconds.
    float time() const { return time_; }

    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    // One simulation step of `deltaTime` seconds of game time (scaled by main.simulationSpeed).
    void Simulate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    ENGINE_FIELDS_WITH_BASE(Behaviour, main, emission, shape, randomSeed)

private:
    enum class State { Stopped, Playing, Paused };
    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& f);
    void Emit(int count);

    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0;
    float delayLeft_ = 0;
    float emitDebt_ = 0;
    std::vector<Particle> particles_;
    Rng rng_{0};
};

}  // namespace engine
