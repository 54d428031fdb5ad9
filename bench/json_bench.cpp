#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "engine/core/json_codec.h"

using namespace engine;

namespace {

// A save-file record whose store holds one entry per key.
struct Store {
    std::map<std::string, int> ints;
    ENGINE_FIELDS(ints)
};

std::string StoreText(int keys) {
    std::string text = R"({"ints":{)";
    for (int i = 0; i < keys; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    return text + "}}";
}

// Reading a record from its file's text; linear in the number of keys.
void BM_ReadRecordWithManyKeys(benchmark::State& state) {
    const std::string text = StoreText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Store s = JsonUtility::FromJson<Store>(text);
        benchmark::DoNotOptimize(s);
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadRecordWithManyKeys)->RangeMultiplier(8)->Range(1 << 9, 1 << 18)->Complexity()->Unit(benchmark::kMillisecond);

// Writing it back, as an open does for its record of opened files and a quit for the file.
void BM_WriteRecordWithManyKeys(benchmark::State& state) {
    const Store s = JsonUtility::FromJson<Store>(StoreText(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        std::string text = JsonUtility::ToJson(s);
        benchmark::DoNotOptimize(text);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WriteRecordWithManyKeys)->RangeMultiplier(8)->Range(1 << 9, 1 << 18)->Complexity()->Unit(benchmark::kMillisecond);

// A server frame nested far past the limit is refused after reading only up to the limit.
void BM_RefuseDeeplyNestedFrame(benchmark::State& state) {
    const auto depth = static_cast<std::size_t>(state.range(0));
    const std::string text = R"(["sc_init_session",{"code":)" + std::string(depth, '[') + std::string(depth, ']') + "}]";
    for (auto _ : state) {
        Json j = TryParseJson(text);
        benchmark::DoNotOptimize(j);
    }
}
BENCHMARK(BM_RefuseDeeplyNestedFrame)->Arg(200000)->Unit(benchmark::kMicrosecond);

}  // namespace
