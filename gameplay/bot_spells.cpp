// The ranged attack of a fighter. The channel and the spell it releases (projectiles and curses)
// belong to the spell code, which fills these in; until then a ranged fighter aims and plays its
// attack but launches nothing.
#include "gameplay/bot_controller.h"

void BotController::StartChannel() {}

void BotController::ChannelingSpell() {}

engine::Coroutine BotController::ReleaseSpell() { co_return; }
