/*
 * Advances emitters by one time step at a time and gives the playback calls their meaning. Each
 * frame Update hands the frame time to Simulate, which ages and moves the live particles first,
 * then works out how many are due and has Emit create them. Playback rests on two values: state_
 * says whether the system plays, while emitting_ says whether it still gives birth, so a finished
 * one-shot can play on until its last particle dies. Calls that take withChildren apply the same
 * change to every system the object lists.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/math/mathf.h"

namespace engine {

namespace {
// A zero-length cycle would never end; engines keep a small minimum.
constexpr float kMinDuration = 0.05f;
constexpr float kPi = 3.14159265358979f;
}  // namespace

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    if (!withChildren || !gameObject()) {
        f(*this);
        return;
    }
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

// A paused system just resumes, with its clock, delay and random sequence untouched. One that is
// playing but past its last cycle starts afresh, and its old particles live on beside the new
// ones. Reseeding makes every fresh start draw the same sequence.
void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        if (ps.state_ == State::Paused) {
            ps.state_ = State::Playing;
            return;
        }
        if (ps.state_ == State::Playing && ps.emitting_) return;
        ps.state_ = State::Playing;
        ps.emitting_ = true;
        ps.time_ = 0;
        ps.delayLeft_ = std::max(0.0f, ps.main.startDelay);
        ps.emitDebt_ = 0;
        ps.rng_.Seed(ps.randomSeed);
    });
}

// With StopEmitting the remaining particles still move and age, because Simulate returns early
// only for Paused.
void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& ps) {
        ps.state_ = State::Stopped;
        ps.emitting_ = false;
        ps.time_ = 0;
        if (behavior == StopBehavior::StopEmittingAndClear) ps.particles_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        if (ps.state_ == State::Playing) ps.state_ = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

// Walks the children itself instead of using ForSelfAndChildren, which is not const and could not
// end at the first live system.
bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem& ps) { return ps.state_ != State::Stopped || !ps.particles_.empty(); };
    if (!withChildren || !gameObject()) return alive(*this);
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (alive(*ps)) return true;
    return false;
}

// Starts this system alone. OnDisable left it stopped, so this is a fresh start and not the
// resumption of a pause.
void ParticleSystem::OnEnable() {
    if (main.playOnAwake) Play(false);
}

// An inactive effect shows nothing; one that plays on awake starts afresh when shown again.
void ParticleSystem::OnDisable() { Stop(false, StopBehavior::StopEmittingAndClear); }

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float deltaTime) {
    if (state_ == State::Paused) return;
    // A negative speed counts as 0, which freezes the system instead of running it backwards.
    const float dt = deltaTime * std::max(0.0f, main.simulationSpeed);
    if (dt <= 0) return;

    // Existing particles are stepped before any are born, so a newborn keeps age 0 and its birth
    // position until the next step.
    for (Particle& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    if (state_ == State::Playing && emitting_) {
        float run = dt;
        // The delay uses up simulated time, and what is left of the step still emits: a delay of
        // 0.1 in a step of 0.25 leaves 0.15 of emission.
        if (delayLeft_ > 0) {
            const float used = std::min(delayLeft_, run);
            delayLeft_ -= used;
            run -= used;
        }
        const float duration = std::max(kMinDuration, main.duration);
        while (run > 0 && emitting_) {
            // Steps end exactly at the cycle's end, so a long frame can span several cycles. With
            // a duration of 5, time_ at 4.9 and run at 0.3, the first step is 0.1, and a looping
            // system then spends 0.2 in the next cycle.
            const float step = std::min(run, duration - time_);
            if (emission.enabled && emission.rateOverTime > 0) {
                // Fractions of a particle carry over between frames. At 10 per second and steps of
                // 0.016 the debt grows by 0.16, so the seventh step reaches 1.12, emits one and
                // keeps 0.12. Births refused by maxParticles are not owed later.
                emitDebt_ += emission.rateOverTime * step;
                const int count = static_cast<int>(emitDebt_);
                emitDebt_ -= static_cast<float>(count);
                Emit(count);
            }
            time_ += step;
            run -= step;
            if (time_ >= duration) {
                if (main.loop) {
                    time_ = 0;
                } else {
                    time_ = duration;
                    emitting_ = false;
                }
            }
        }
    }
    if (state_ == State::Playing && !emitting_ && particles_.empty()) state_ = State::Stopped;
}

void ParticleSystem::Emit(int count) {
    if (main.startLifetime <= 0) return;
    const Transform* t = transform();
    const bool world = main.simulationSpace == SimulationSpace::World && t;
    for (int i = 0; i < count && particleCount() < main.maxParticles; ++i) {
        Vector3 position = Vector3::zero();
        Vector3 direction = Vector3::forward();
        if (shape.enabled) {
            const float phi = rng_.Range(0.0f, 2 * kPi);
            if (shape.shapeType == ShapeType::Cone) {
                // Uniform over the cone's cap of directions, from a point on its base disc.
                const float cosMax = std::cos(Mathf::Clamp(shape.angle, 0.0f, 90.0f) * kPi / 180.0f);
                // Drawing the cosine evenly, not the angle, spreads directions evenly over the
                // cap; an even angle would crowd them around the axis.
                const float cosTheta = rng_.Range(cosMax, 1.0f);
                const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
                direction = Vector3(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
                // The square root keeps the disc evenly filled: a draw of 0.25 gives half the
                // radius, which encloses a quarter of the area.
                const float r = shape.radius * std::sqrt(rng_.Value());
                const float psi = rng_.Range(0.0f, 2 * kPi);
                position = Vector3(r * std::cos(psi), r * std::sin(psi), 0);
            } else {
                const float z = rng_.Range(-1.0f, 1.0f);
                const float s = std::sqrt(std::max(0.0f, 1 - z * z));
                direction = Vector3(s * std::cos(phi), s * std::sin(phi), z);
                // The cube root does the same for a volume: a draw of 0.125 gives half the radius,
                // which holds an eighth of the ball.
                position = direction * (shape.radius * std::cbrt(rng_.Value()));
            }
        }
        // World particles are placed once, at birth, so moving the object later does not carry
        // them along; local ones stay relative to it.
        if (world) {
            position = t->TransformPoint(position);
            direction = t->TransformDirection(direction);
        }
        Particle p;
        p.position = position;
        p.velocity = direction * main.startSpeed;
        p.size = main.startSize;
        p.color = main.startColor;
        p.lifetime = main.startLifetime;
        particles_.push_back(p);
    }
}

}  // namespace engine
