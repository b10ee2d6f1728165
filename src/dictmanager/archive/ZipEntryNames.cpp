/*
 * Decides from text alone whether an entry name or link target stays below a folder, and from the
 * file system whether an existing path does. Both text checks split paths with the same helper, so
 * they agree on what a component is. The file system check resolves links first.
 */
#include "dictmanager/archive/ZipEntryNames.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

// The components between separators, empty ones and "." dropped.
std::vector<std::string_view> componentsOf(std::string_view path)
{
    std::vector<std::string_view> components;
    size_t start = 0;
    // The bound is inclusive so that an empty path or one ending in a separator takes a last,
    // empty round; substr allows a start equal to the size.
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        const std::string_view component = path.substr(start, end - start);
        if (!component.empty() && component != ".")
            components.push_back(component);
        start = end + 1;
    }
    return components;
}

} // namespace

std::optional<std::string> entryRelativePath(std::string_view entryName)
{
    // C file calls would stop at the NUL and use another name than the one checked here.
    if (entryName.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::string relative;
    for (const std::string_view component : componentsOf(entryName)) {
        if (component == "..")
            return std::nullopt;
        if (!relative.empty())
            relative += '/';
        relative += component;
    }
    if (relative.empty())
        return std::nullopt;
    return relative;
}

bool linkTargetStaysInside(std::string_view linkRelativePath, std::string_view target)
{
    if (target.empty() || target.find('\0') != std::string_view::npos || target.front() == '/')
        return false;
    // The folder holding the link, in components below the target folder.
    const size_t folderDepth = componentsOf(linkRelativePath).size();
    if (folderDepth == 0)
        return false;
    // "a/b/l" has three components, so its folder is at depth 2: the target "../../x" is accepted,
    // "../../../x" is refused.
    size_t depth = folderDepth - 1;
    bool descended = false;
    for (const std::string_view component : componentsOf(target)) {
        if (component != "..") {
            descended = true;
            continue;
        }
        // A ".." after a name would climb out of whatever that name is a link to.
        if (descended || depth == 0)
            return false;
        --depth;
    }
    return true;
}

bool pathIsInsideFolder(std::string_view path, std::string_view folder)
{
    const auto resolved = [](std::string_view text) -> std::string {
        const std::unique_ptr<char, decltype(&std::free)> real(
            realpath(std::string(text).c_str(), nullptr), &std::free);
        return real ? std::string(real.get()) : std::string();
    };
    // realpath needs an existing path; a missing one, or a dangling link, resolves to nothing and
    // counts as outside.
    const std::string realPath = resolved(path);
    const std::string realFolder = resolved(folder);
    if (realPath.empty() || realFolder.empty())
        return false;
    if (realFolder == "/")
        return true;
    // The '/' after the prefix matters: "/data/ab" begins with "/data/a" but does not lie in it.
    return realPath == realFolder
        || (realPath.size() > realFolder.size() && realPath.compare(0, realFolder.size(), realFolder) == 0
            && realPath[realFolder.size()] == '/');
}
