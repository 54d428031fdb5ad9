#pragma once
#include <cstddef>
#include <functional>

// Hands work from any thread to the main thread, which drains it once a frame.
namespace engine::MainThread {

// Thread-safe; an empty function is ignored.
void Post(std::function<void()> work);

// Runs, on the calling thread and in posting order, everything posted before this call. Work
// posted while draining waits for the next Drain. A Drain called from inside posted work does
// nothing, so the order stays the posting order. Work that throws is logged as an error and the
// rest still runs: nothing posted is lost to one failure.
void Drain();

// Work posted and not yet started.
std::size_t Pending();

}  // namespace engine::MainThread
