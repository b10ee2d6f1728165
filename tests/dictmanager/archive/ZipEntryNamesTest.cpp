/*
 * Tables of names and expected answers for the two rules that decide where an unpacked entry may
 * land. entryRelativePath turns an entry's name into a relative path or refuses it, and
 * linkTargetStaysInside judges a link's target from the link's own position. Both are given
 * strings alone, so no archive is needed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dictmanager/archive/ZipEntryNames.h"

namespace {

TEST(ZipEntryNames, EntryNamesBecomePathsBelowTheTarget)
{
    struct Case {
        std::string name;
        std::optional<std::string> relative;
    };
    // Leading slashes, empty steps and "." are dropped and a backslash separates like a slash. A
    // ".." step refuses the whole name, while dots inside a longer name are ordinary letters.
    const Case cases[] = {
        { "a/b.txt", "a/b.txt" },
        { "a/", "a" },
        { "./a//b", "a/b" },
        { "/abs", "abs" },
        { "///etc/passwd", "etc/passwd" },
        { "dir\\file.txt", "dir/file.txt" },
        { "..", std::nullopt },
        { "../x", std::nullopt },
        { "a/../../x", std::nullopt },
        { "a/../b", std::nullopt },
        { "..\\x", std::nullopt },
        { "/", std::nullopt },
        { "", std::nullopt },
        { ".", std::nullopt },
        { "a..b/c..", "a..b/c.." },
        { std::string("a\0b", 3), std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(entryRelativePath(c.name), c.relative) << c.name;
}

TEST(ZipEntryNames, LinksMayOnlyLeadInsideTheTarget)
{
    struct Case {
        std::string link;
        std::string target;
        bool inside;
    };
    // Depth decides: "a/b/l" lies two folders down, so "../../c" just reaches the target itself.
    const Case cases[] = {
        { "l", "a/b.txt", true },
        { "a/l", "../b", true },
        { "a/b/l", "../../c", true },
        { "a/l", "./b", true },
        { "l", "/etc", false },
        { "l", "/tmp/target/inside", false },
        { "l", "..", false },
        { "a/l", "../..", false },
        { "a/l", "../../x", false },
        // A name may be a link itself: climbing out of it is never judged safe.
        { "l", "a/../b", false },
        { "l", "", false },
        { "", "a", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(linkTargetStaysInside(c.link, c.target), c.inside) << c.link << " -> " << c.target;
}

} // namespace
