#include "dictmanager/install/GzipFile.h"

#include <filesystem>
#include <string>

#include <zlib.h>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

using namespace yomira::test;
namespace fs = std::filesystem;

namespace {

std::string gzipped(const std::string& text)
{
    TempDir work;
    const std::string path = work.file("x.gz").string();
    gzFile out = gzopen(path.c_str(), "wb");
    gzwrite(out, text.data(), static_cast<unsigned>(text.size()));
    gzclose(out);
    return readFile(path);
}

std::string sampleText()
{
    std::string text;
    for (int line = 0; line < 5000; ++line)
        text += "word" + std::to_string(line) + " /gloss " + std::to_string(line * 7) + "/\n";
    return text;
}

} // namespace

TEST(GzipFile, UnpacksBesideItselfFromEitherName)
{
    const std::string text = sampleText();
    const struct {
        const char* given;
        bool deleteSource;
    } cases[] = { { "edict.gz", false }, { "edict", false }, { "edict.gz", true } };
    for (const auto& c : cases) {
        TempDir work;
        writeFile(work.file("edict.gz"), gzipped(text));
        EXPECT_EQ(gunzipFile(work.file(c.given).c_str(), c.deleteSource), kGunzipOK) << c.given;
        EXPECT_EQ(readFile(work.file("edict")), text) << c.given;
        EXPECT_EQ(fs::exists(work.file("edict.gz")), !c.deleteSource) << c.given;
    }
}

TEST(GzipFile, BrokenStreamsLeaveNothingAndKeepWhatWasThere)
{
    const std::string packed = gzipped(sampleText());
    const struct {
        const char* what;
        std::string bytes;
        int result;
    } cases[] = {
        { "truncated", packed.substr(0, packed.size() / 2), kGunzipFailed },
        { "without its trailer", packed.substr(0, packed.size() - 4), kGunzipFailed },
        { "corrupt", packed.substr(0, 20) + std::string(200, 'x'), kGunzipFailed },
    };
    for (const auto& c : cases) {
        TempDir work;
        writeFile(work.file("edict.gz"), c.bytes);
        EXPECT_EQ(gunzipFile(work.file("edict.gz").c_str(), true), c.result) << c.what;
        EXPECT_FALSE(fs::exists(work.file("edict"))) << c.what;
        EXPECT_TRUE(fs::exists(work.file("edict.gz"))) << c.what << ": the source stays";

        writeFile(work.file("edict"), "the installed one");
        EXPECT_EQ(gunzipFile(work.file("edict.gz").c_str(), false), c.result) << c.what;
        EXPECT_EQ(readFile(work.file("edict")), "the installed one") << c.what;
        EXPECT_EQ(folderEntryNames(work.path()), (std::vector<std::string> { "edict", "edict.gz" }))
            << c.what << ": no partial file left";
    }

    TempDir work;
    EXPECT_EQ(gunzipFile(work.file("missing.gz").c_str(), false), kGunzipCannotOpenSource);
    writeFile(work.file("edict.gz"), packed);
    fs::create_directory(work.file("edict"));
    EXPECT_EQ(gunzipFile(work.file("edict.gz").c_str(), false), kGunzipCannotCreateTarget);
}
