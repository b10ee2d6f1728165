/*
 * Checks which path is chosen for showing a file in the file manager: the enclosing ".download"
 * folder for a file inside one, otherwise the file itself, and nothing when the path is null or
 * does not exist.
 */
#include "gui/core/FileManagerReveal.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "gui/core/GuiTestSupport.h"

TEST(FileManagerReveal, RevealingAFileInAnUnfinishedDownloadShowsTheBundle)
{
    yomira::test::TempDir folder;
    const auto bundle = folder.file("dict.zip.download");
    // The bundle is a real folder with the partial file inside, since paths that do not exist are
    // refused.
    std::filesystem::create_directories(bundle);
    yomira::test::writeFile(bundle / "dict.zip", "part");
    yomira::test::writeFile(folder.file("done.zip"), "whole");

    EXPECT_EQ(revealedItemPath(QString::fromStdString((bundle / "dict.zip").string())),
        QFileInfo(QString::fromStdString(bundle.string())).absoluteFilePath());
    const QString done = QString::fromStdString(folder.file("done.zip").string());
    EXPECT_EQ(revealedItemPath(done), QFileInfo(done).absoluteFilePath());
    EXPECT_EQ(revealedItemPath(QString()), std::nullopt);
    EXPECT_EQ(
        revealedItemPath(QString::fromStdString(folder.file("missing").string())), std::nullopt);
    // Only inputs that must be refused are passed here, so the test does not ask for an existing
    // file to be shown.
    EXPECT_FALSE(revealInFinder(QString()));
    EXPECT_FALSE(revealInFinder(QString::fromStdString(folder.file("missing").string())));
}
