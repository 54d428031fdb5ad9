#include "framework/register.h"

#include "engine/core/types.h"
#include "framework/timing.h"

namespace Tavo {

void RegisterFrameworkTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Types::Register<Scheduler>("Tavo.Scheduler");
}

}  // namespace Tavo
