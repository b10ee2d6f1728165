// Runs a fuzz target over every file of a corpus folder, for builds without libFuzzer. One
// program serves several targets (ReplayTargets.h, made by the build); the first argument
// names the target.
#include "ReplayTargets.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <target> <corpus folder>\n", argv[0]);
        return 2;
    }
    const ReplayTarget* chosen = nullptr;
    for (const ReplayTarget& target : kReplayTargets) {
        if (std::strcmp(target.name, argv[1]) == 0)
            chosen = &target;
    }
    if (!chosen) {
        std::fprintf(stderr, "%s: no fuzz target '%s'\n", argv[0], argv[1]);
        return 2;
    }
    LLVMFuzzerInitialize(&argc, &argv);
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(argv[2])) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        chosen->testOneInput(bytes.data(), bytes.size());
        ++inputs;
    }
    std::printf("replayed %d inputs\n", inputs);
    return inputs > 0 ? 0 : 1;
}
