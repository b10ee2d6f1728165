#include "app/ZipExtractorService.h"

#include <filesystem>

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include "dictmanager/archive/ZipArchive.h"
#include "dictset/FakeUiBridge.h"
#include "documents/DocumentController.h"
#include "japanese/EncodingTable.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using namespace yomira::test;

namespace {

TEST(ZipExtractorService, AZipOpenedAsADocumentUnpacksIntoAFolderOfItsOwn)
{
    const ZipExtractor::Installed extractor(std::make_shared<const UnzipThreadExtractor>());
    const auto bridge = std::make_shared<FakeUiBridge>();
    const UiBridge::Installed installedBridge(bridge);
    TempDir dir;
    const fs::path book = dir.path() / "book";
    fs::create_directories(book / "notes");
    writeFile(book / "chapter.txt", "第一章");
    writeFile(book / "notes" / "n.txt", "note");
    const fs::path archive = dir.file("book.zip");
    ASSERT_EQ(zipCompressPath(book.c_str(), archive.c_str(), 6), 1);
    fs::remove_all(book);

    DocumentController::shared().openFile(
        QFile::decodeName(archive.c_str()), Encoding::DetectAutomatically);

    // Into the new folder "book" beside the archive, the archive's own "book" inside it. The
    // members come out in the archive's order, which follows the folder walk: wait for both
    // whole files, not for one to appear.
    const fs::path own = dir.path() / "book" / "book";
    const auto unpacked = [&] {
        return readFile(own / "chapter.txt") == "第一章" && readFile(own / "notes" / "n.txt") == "note";
    };
    EXPECT_TRUE(QTest::qWaitFor(unpacked, 30000));
    // The archive itself stays as it was.
    EXPECT_TRUE(fs::exists(archive));
    // The status line says where the files went.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bridge->statusLines().isEmpty(); }, 30000));
    EXPECT_EQ(bridge->statusLines(),
        QStringList { QStringLiteral("\"book.zip\" unpacked into %1")
                          .arg(QFile::decodeName((dir.path() / "book").c_str())) });
}

} // namespace
