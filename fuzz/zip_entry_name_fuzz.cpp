// Feeds arbitrary bytes as a zip entry name and a link target (split at the first NUL) to the
// checks that keep unpacked entries inside their folder, and aborts when an answer they give
// would still leave it: a path with a ".." or an empty component, or a link whose target,
// resolved by names from the link's folder, climbs above the folder.

#include "dictmanager/archive/ZipEntryNames.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string_view> split(std::string_view path)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    const std::string_view name = input.substr(0, nul);
    const std::string_view target = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

    const std::optional<std::string> relative = entryRelativePath(name);
    if (!relative)
        return 0;
    int depth = 0;
    for (const std::string_view part : split(*relative)) {
        if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string_view::npos)
            std::abort();
        ++depth;
    }
    if (!linkTargetStaysInside(*relative, target))
        return 0;
    if (target.empty() || target.front() == '/')
        std::abort();
    // From the link's folder, by names: never above the folder the entries go into.
    int level = depth - 1;
    for (const std::string_view part : split(target)) {
        if (part == "..")
            --level;
        if (level < 0)
            std::abort();
    }
    return 0;
}
