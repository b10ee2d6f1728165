#include "util/files/MappedFile.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

using yomira::test::TempDir;
using yomira::test::writeFile;
using namespace std::string_literals;

TEST(MappedFile, MapsAnyFileNameWholeAndNothingElse)
{
    const TempDir dir;
    const std::string small = "index bytes\0with a zero"s;
    // Read rather than mapped up to a size: both ways give the same bytes.
    std::string large = small;
    large.resize(MappedFile::kReadNotMapped + 1, 'x');
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        { "plain.idxn", small },
        // A file name is bytes: one that is not UTF-8 maps as well.
        { "latin\xFF\xFE.idxn", small },
        { "large.idxn", large },
        { "read whole.idxn", large.substr(0, MappedFile::kReadNotMapped) },
    };
    for (const auto& [name, bytes] : files) {
        const std::string path = dir.file(name).string();
        writeFile(path, bytes);
        MappedFile file;
        ASSERT_TRUE(file.map(path.c_str())) << name;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()),
                      static_cast<size_t>(file.size())),
            bytes)
            << name;
        EXPECT_FALSE(file.path().isEmpty()) << name;
        // Replaced whole (written beside and renamed over), it still reads as it was mapped.
        writeFile(dir.file("beside"), "another file");
        std::filesystem::rename(dir.file("beside"), path);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()), 11), "index bytes");
        file.unmap();
        EXPECT_FALSE(file.isMapped());
        EXPECT_EQ(file.size(), 0);
    }
    writeFile(dir.file("empty"), "");
    const struct {
        const char* what;
        std::string path;
    } refused[] = {
        { "empty file", dir.file("empty").string() },
        { "missing file", dir.file("missing").string() },
        { "folder", dir.path().string() },
    };
    for (const auto& c : refused) {
        MappedFile file;
        EXPECT_FALSE(file.map(c.path.c_str())) << c.what;
        EXPECT_FALSE(file.isMapped()) << c.what;
    }
    MappedFile none;
    EXPECT_FALSE(none.map(nullptr));
}
