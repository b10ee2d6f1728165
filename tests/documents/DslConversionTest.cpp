/*
 * Runs DSL conversions from start to end, with a small shell script in the place of the converter.
 * The script notes its arguments and leaves a plain dictionary; the tests then look at those notes
 * and at the files left on disk. The conversion runs asynchronously, so a test has to keep the
 * event loop going, either by waiting for the finished signal or by polling for a file.
 */
#include <filesystem>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include "dictset/DslConversion.h"
#include "documents/DocumentController.h"
#include "documents/DocumentServices.h"
#include "formats/dictzip/DictzipWriter.h"
#include "support/EngineTestSupport.h"
#include "gui/core/GuiTestSupport.h"

using namespace yomira::test;

namespace {

// A converter that notes each argument it was given on a line of "args" beside itself and
// leaves a dictionary where the real one does.
constexpr std::string_view kFakeConverter = R"(#!/bin/sh
printf '%s\n' "$@" >> "$(dirname "$0")/args"
name=$(basename "$1")
name=${name%.*}
folder="$(dirname "$1")/stardict-$name-2.4.2"
mkdir -p "$folder"
printf 'converted' > "$folder/$name.dict"
)";

// The same, once a file "go" appears beside it.
const std::string kWaitingConverter = std::string(kFakeConverter).insert(
    std::string(kFakeConverter).find("name="),
    "while [ ! -e \"$(dirname \"$0\")/go\" ]; do sleep 0.02; done\n");

// Waits for the conversion's end.
void waitFor(DslConversion* conversion)
{
    // A failed ASSERT leaves only this helper, and the calling test goes on to its own checks.
    ASSERT_NE(conversion, nullptr);
    // The wait counts only signals that arrive while it runs, for at most ten seconds. The
    // conversion must therefore emit finished later from the event loop and not inside convertDSL,
    // even when it has nothing to do.
    QSignalSpy ended(conversion, &DslConversion::finished);
    ASSERT_TRUE(ended.wait(10000));
}

// Two folders are kept apart: data holds the converter with its "args" and "go" files,
// dictionaries holds the sources and the results.
struct ConverterEnvironment {
    TemporaryDataFolder data;
    TempDir dictionaries;

    void installConverter(std::string_view script = kFakeConverter) const
    {
        const std::filesystem::path converter = data.write("makedict", script);
        // A newly written file is not executable and could not be started. The add option keeps
        // the read and write permissions, which the default would replace.
        std::filesystem::permissions(
            converter, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    }
    QString dictionary(const std::string& name) const
    {
        // The fake converter never reads this text; only the file's name and place matter to it.
        writeFile(dictionaries.file(name), "#NAME \"x\"\n");
        return QString::fromStdString(dictionaries.file(name).string());
    }
    // Empty as long as the converter has not run, which the last test uses to see that it has
    // started. The script appends, so several runs would add up.
    QString arguments() const
    {
        QFile file(QString::fromStdString(data.file("args").string()));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    bool exists(const std::string& relativePath) const
    {
        return std::filesystem::exists(dictionaries.path() / relativePath);
    }
};

// If a shell ever read this name, the command inside it would create a file "x" and the spaces
// would split the argument. One line in "args" equal to the whole path shows that neither
// happened.
TEST(DslConversion, AFileNameReachesTheConverterAsOneArgumentAndRunsNothing)
{
    ConverterEnvironment environment;
    environment.installConverter();
    const std::string name = "Words $(touch x) \"q\".dsl";
    const QString path = environment.dictionary(name);

    waitFor(DocumentController::convertDSL(path));

    EXPECT_EQ(environment.arguments(), path + u'\n');
    // A stray "x" would land in the working directory of whatever ran the command, so the
    // dictionary folder, the current directory and the data folder are all checked.
    EXPECT_FALSE(environment.exists("x"));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("x"))));
    EXPECT_FALSE(std::filesystem::exists(environment.data.file("x")));
    // The converter's dictionary is compressed in place of the plain one.
    const std::string folder = "stardict-Words $(touch x) \"q\"-2.4.2/";
    EXPECT_TRUE(environment.exists(folder + "Words $(touch x) \"q\".dict.dz"));
    EXPECT_FALSE(environment.exists(folder + "Words $(touch x) \"q\".dict"));
    EXPECT_TRUE(environment.exists(name));
}

TEST(DslConversion, ADictzippedFileIsUnpackedConvertedAndTheCopyRemoved)
{
    ConverterEnvironment environment;
    environment.installConverter();
    const QString plain = environment.dictionary("Lessons.dsl");
    ASSERT_EQ(dictzipFile(plain.toUtf8().constData()), 0);
    // Only the .dz file is left, so a plain file seen by the converter must have been unpacked by
    // the conversion.
    ASSERT_TRUE(QFile::remove(plain));

    waitFor(DocumentController::convertDSL(plain + QStringLiteral(".dz")));

    // The converter is given the plain path without .dz. That file is gone afterwards, while the
    // compressed source stays.
    EXPECT_EQ(environment.arguments(), plain + u'\n');
    EXPECT_FALSE(environment.exists("Lessons.dsl"));
    EXPECT_TRUE(environment.exists("Lessons.dsl.dz"));
    EXPECT_TRUE(environment.exists("stardict-Lessons-2.4.2/Lessons.dict.dz"));
}

TEST(DslConversion, WithoutAConverterNothingHappens)
{
    ConverterEnvironment environment;
    const QString plain = environment.dictionary("Lessons.dsl");
    ASSERT_EQ(dictzipFile(plain.toUtf8().constData()), 0);
    ASSERT_TRUE(QFile::remove(plain));

    // The finished signal has to come even though there is no converter to start; otherwise the
    // wait would time out. No unpacked copy may stay behind either.
    waitFor(DocumentController::convertDSL(plain + QStringLiteral(".dz")));

    EXPECT_FALSE(environment.exists("Lessons.dsl"));
    EXPECT_FALSE(environment.exists("stardict-Lessons-2.4.2"));
}

// While the converter runs, the conversion holds no thread of the pool: conversions of large
// dictionaries leave it to searches and index builds.
TEST(DslConversion, TheConverterRunsWhileNoPoolThreadWaitsForIt)
{
    ConverterEnvironment environment;
    environment.installConverter(kWaitingConverter);
    const QString path = environment.dictionary("Lessons.dsl");

    // start() returns no conversion to wait on, so this test polls for the files instead.
    DslConversionStarter::current()->start(path);
    // The script writes "args" before it enters its waiting loop, so notes in that file mean that
    // it is running and held there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !environment.arguments().isEmpty(); }, 10000));
    QTest::qWait(100);
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
    // Lets the script leave its loop. The compressed dictionary at the end shows that the
    // conversion also finishes without a pool thread held for it.
    environment.data.write("go", "");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return environment.exists("stardict-Lessons-2.4.2/Lessons.dict.dz"); }, 10000));
}

} // namespace
