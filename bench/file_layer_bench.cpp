// Speed of the dictionary file layer on a real dictzip dictionary: random 200-byte reads
// (each usually inflates a chunk) and a sequential line pass over the whole content.

#include "util/files/CZFile.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

constexpr const char* kDictionary = "/usr/share/dictd/freedict-jpn-eng.dict.dz";

bool dictionaryMissing(benchmark::State& state)
{
    if (std::filesystem::exists(kDictionary))
        return false;
    state.SkipWithError("freedict-jpn-eng.dict.dz is missing: install dict-freedict-jpn-eng");
    return true;
}

// Random 200-byte reads; the counter median_us is the median time of one read.
void RandomReads200(benchmark::State& state)
{
    if (dictionaryMissing(state))
        return;
    CZFile file(kDictionary);
    if (file.OpenRead(state.range(0)) < 0) {
        state.SkipWithError("cannot open the dictionary");
        return;
    }
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int64_t> offsets(0, file.Size() - 200);
    char bytes[200];
    std::vector<double> micros;
    for (auto _ : state) {
        const int64_t offset = offsets(random);
        const auto start = std::chrono::steady_clock::now();
        int64_t count = sizeof bytes;
        const int result = file.GetChars(bytes, count, offset);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(bytes);
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
}
BENCHMARK(RandomReads200)->Arg(0)->Arg(32768)->ArgName("buffer");

// ReadLine over the whole inflated content; bytes/s is the content read.
void SequentialReadLine(benchmark::State& state)
{
    if (dictionaryMissing(state))
        return;
    CZFile file(kDictionary);
    std::vector<char> line(65536);
    for (auto _ : state) {
        if (file.OpenRead(state.range(0)) < 0) {
            state.SkipWithError("cannot open the dictionary");
            return;
        }
        int64_t lines = 0;
        while (file.ReadLine(line.data(), static_cast<int64_t>(line.size())) >= 0)
            ++lines;
        benchmark::DoNotOptimize(lines);
        state.SetBytesProcessed(state.bytes_processed() + file.Size());
        file.Close();
    }
}
BENCHMARK(SequentialReadLine)->Arg(65536)->ArgName("buffer")->Unit(benchmark::kMillisecond);

} // namespace
