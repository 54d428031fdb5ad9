#include "framework/register.h"

#include "engine/core/types.h"
#include "framework/save_file.h"

namespace Tavo {

void RegisterFrameworkTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Types::Register<FileDelegate>("Tavo.FileDelegate");
}

}  // namespace Tavo
