/*
 * Checks unpacking a gzip file beside itself and reading the file name stored in its header. Valid
 * streams are made with zlib, then cut or overwritten to give broken ones, while headers with
 * special fields are put together byte by byte. The unpacking tests look at the folder afterwards
 * as well as at the result code, because a failed run must leave both the source and an existing
 * target as they were.
 */
#include "dictmanager/install/GzipFile.h"

#include <filesystem>
#include <optional>
#include <string>

#include <zlib.h>

#include <gtest/gtest.h>

#include <QString>

#include "support/QStringPrinters.h"
#include "support/TestSupport.h"

using namespace Qt::StringLiterals;
using namespace yomira::test;
namespace fs = std::filesystem;

namespace {

// Packs through a real file, since gzopen writes to a path. gzclose has to come before the read:
// it flushes the remaining data and writes the trailer. zlib stores no file name this way, which
// the "made by zlib" case relies on.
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
        // A new folder for each case keeps the edict unpacked by one from passing as the output of
        // the next.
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
    // A gzip stream ends in eight bytes, a checksum and then the length. Dropping four leaves the
    // data and checksum whole, so only a check of the stream's end can notice. The corrupt case
    // keeps the ten-byte header and ten bytes after it, so the failure comes in the data.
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
        // Deletion is asked for here, yet the source must stay because unpacking failed.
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
    // A folder already holding the target's name makes the target impossible to create, though the
    // stream itself is good.
    fs::create_directory(work.file("edict"));
    EXPECT_EQ(gunzipFile(work.file("edict.gz").c_str(), false), kGunzipCannotCreateTarget);
}

// The name gzip stores is read from the header alone, reduced to a file name; a header that
// stores none, or is no gzip header, gives none.
TEST(GzipFile, TheStoredNameIsTheFileNameTheHeaderHolds)
{
    // Builds the fixed ten bytes: signature and method, the flags, then time, extra flags and
    // system. The explicit lengths are needed because a plain literal would end at its first zero
    // byte.
    const auto header = [](char flags, const std::string& fields) {
        return std::string("\x1F\x8B\x08", 3) + flags + std::string("\0\0\0\0\0\x03", 6) + fields
            + "packed data";
    };
    const std::string name("\x08", 1);
    // Sets two flags, 4 for an extra field and 8 for a name; the extra field comes first in the
    // header.
    const std::string extraAndName("\x0C", 1);
    // In "after an extra field" the bytes 03 00 give a length of 3, so "abc" is skipped and
    // "edict" is read. In "cut in the extra field" the 40 joins the "p" of "packed data" (70) to
    // make 0x7040, or 28,736 bytes, far past the end of the file.
    const struct {
        const char* case_;
        std::string bytes;
        std::optional<QString> stored;
    } cases[] = {
        { "a name", header(name[0], std::string("edict-zipped\0", 13)), u"edict-zipped"_s },
        { "after an extra field", header(extraAndName[0], std::string("\x03\0abcedict\0", 11)),
            u"edict"_s },
        { "a path", header(name[0], std::string("dl/../edict\0", 12)), u"edict"_s },
        { "a Windows path", header(name[0], std::string("C:\\dl\\enamdict\0", 15)), u"enamdict"_s },
        { "UTF-8", header(name[0], "猫の辞書" + std::string(1, '\0')), u"猫の辞書"_s },
        { "no name", header('\0', ""), std::nullopt },
        { "a name that climbs", header(name[0], std::string("..\0", 3)), std::nullopt },
        { "an empty name", header(name[0], std::string("\0", 1)), std::nullopt },
        { "no end of the name", header(name[0], std::string(300, 'x')), std::nullopt },
        { "cut in the extra field", header(extraAndName[0], "\x40"), std::nullopt },
        { "no gzip", "edict-zipped\n", std::nullopt },
        { "made by zlib", gzipped("text"), std::nullopt },
    };
    TempDir work;
    for (const auto& c : cases) {
        // The name on disk is the same for every case, so a differing answer can come only from
        // the bytes.
        writeFile(work.file("pack.gz"), c.bytes);
        EXPECT_EQ(gzipStoredName(QString::fromStdString(work.file("pack.gz").string())), c.stored)
            << c.case_;
    }
    EXPECT_EQ(
        gzipStoredName(QString::fromStdString(work.file("missing.gz").string())), std::nullopt);
}
