/*
 * Turns a runtime type into its bare class name, falling back to the raw type name when demangling
 * fails.
 */
#include "framework/singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Tavo {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string full = status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
    // Drop template arguments, then keep what follows the last scope separator.
    std::string plain;
    // Counts open angle brackets, so a "::" inside template arguments never reaches the search
    // below: "A::B<C::D>" becomes "A::B", then "B".
    int depth = 0;
    for (char c : full) {
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (depth == 0) plain += c;
    }
    const auto sep = plain.rfind("::");
    return sep == std::string::npos ? plain : plain.substr(sep + 2);
}

}  // namespace Tavo
