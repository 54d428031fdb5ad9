#include "framework/register.h"

#include "engine/core/types.h"

namespace Tavo {

void RegisterFrameworkTypes() {
    static bool done = false;
    if (done) return;
    done = true;
}

}  // namespace Tavo
