#pragma once

namespace Tavo {
// Component types of the framework; runs once per process.
void RegisterFrameworkTypes();
}  // namespace Tavo
