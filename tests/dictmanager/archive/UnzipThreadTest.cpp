#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include "dictmanager/archive/UnzipThread.h"
#include "dictmanager/archive/ZipTestFiles.h"
#include "support/ReporterThreads.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using namespace yomira::test;

namespace {

// Runs the application's events until the result came (or a minute passed).
std::optional<int> waitForResult(const std::optional<int>& result)
{
    const QDeadlineTimer deadline(60000);
    while (!result && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return result;
}

TEST(UnzipThread, UnpacksBelowANewFolderAndAnswersOnTheMainThread)
{
    TempDir root;
    const fs::path archive = root.file("audio.zip");
    ASSERT_TRUE(writeZip(archive, { { "JLPT 1/a.mp3", "mp3" } }));
    const fs::path destination = root.path() / "jlpt" / "new";

    std::optional<int> result;
    QThread* answeredOn = nullptr;
    ASSERT_TRUE(runUnzipThread(QFile::decodeName(archive.c_str()),
        QFile::decodeName(destination.c_str()), [&](int code) {
            answeredOn = QThread::currentThread();
            result = code;
        }));
    EXPECT_EQ(waitForResult(result), 0);
    EXPECT_EQ(answeredOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(readFile(destination / "JLPT 1" / "a.mp3"), "mp3");

    // A broken archive is reported to the caller.
    writeFile(archive, "not a zip");
    result.reset();
    ASSERT_TRUE(runUnzipThread(QFile::decodeName(archive.c_str()),
        QFile::decodeName(destination.c_str()), [&](int code) { result = code; }));
    EXPECT_NE(waitForResult(result).value_or(0), 0);

    // A destination that cannot be made starts nothing.
    writeFile(root.file("file"), "x");
    EXPECT_FALSE(runUnzipThread(QFile::decodeName(archive.c_str()),
        QFile::decodeName((root.path() / "file" / "sub").c_str())));
}

// The archive is unpacked on a thread of the shared pool, not on one started for it, and the
// answer is read on the main thread only after the work let go of it.
TEST(UnzipThread, UnpacksOnAPoolThread)
{
    TempDir root;
    const fs::path archive = root.file("audio.zip");
    ASSERT_TRUE(writeZip(archive, { { "a.mp3", "mp3" }, { "b.mp3", "mp3 too" } }));
    const auto reporters = std::make_shared<ReporterThreads>();
    const ProgressFactory::Installed noting(reporters);
    std::optional<int> result;
    ASSERT_TRUE(runUnzipThread(QFile::decodeName(archive.c_str()),
        QFile::decodeName((root.path() / "out").c_str()), [&](int code) { result = code; }));
    EXPECT_EQ(waitForResult(result), 0);
    EXPECT_TRUE(reporters->allOnPoolThreads());
    EXPECT_EQ(readFile(root.path() / "out" / "b.mp3"), "mp3 too");
}

} // namespace
