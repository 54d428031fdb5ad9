#pragma once
#include "engine/core/signal.h"

// The game's parameterless signals; every sender and listener reaches the one object of each
// class through engine::Signals::Get<T>().
class OnStartFightSignal : public engine::Signal {};
class OnFinishFightSignal : public engine::Signal {};
class OnUpdateMoneySignal : public engine::Signal {};
class OnUpdateMapSignal : public engine::Signal {};
class OnUpdateTutStep : public engine::Signal {};
