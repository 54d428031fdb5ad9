#pragma once
#include <cstdint>

// The side of a fighter.
enum BotType : std::int32_t { PLAYER = 0, ENEMY = 1 };

// A ranged fighter's attack kind.
enum class SpellType : std::int32_t { Projectile = 0, Cursed = 1 };

// Values of the animator's integer parameter "state".
enum class AnimState : std::int32_t { IDLE = 0, PICKING = 1, RUN = 2, ATTACK = 3, DIE = 4 };
