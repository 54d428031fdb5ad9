#include "gameplay/level_data.h"

// The table is static and constant; an instance carries nothing.
LevelData::LevelData() = default;
