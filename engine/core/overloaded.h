#pragma once

namespace engine {

// One visitor for std::visit out of several lambdas, one per alternative.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

}  // namespace engine
