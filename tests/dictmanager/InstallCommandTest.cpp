// The install command as the user meets it: File > Install Dictionary... on the main window,
// the panel driven in code, the installation on its worker, the dictionary found afterwards.

#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QScopeGuard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include "ArchiveTools.h"
#include "FakeUiBridge.h"
#include "dictmanager/InstallPanel.h"
#include "dictmanager/archive/ZipTestFiles.h"
#include "dictset/DictCenter.h"
#include "dictset/InstallAlerts.h"
#include "documents/DocumentWindow.h"
#include "engine/styled/StyleTextHandler.h"
#include "gui/core/GuiTestSupport.h"
#include "gui/core/WindowGrab.h"
#include "japanese/gui/EncodingMenus.h"
#include "mainwindow/YomiraDocument.h"
#include "support/DataSlice.h"
#include "support/LoadedDictionarySet.h"
#include "support/TestSupport.h"

using namespace yomira::test;
namespace fs = std::filesystem;

namespace {

// Runs the command (by default as the File menu does); the panel, once up, gets the steps, and
// is cancelled should they fail before closing it.
void runInstallCommand(YomiraDocument& main, const std::function<void(InstallPanel&)>& steps,
    const std::function<void()>& start = {})
{
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(waitUntil([] { return qobject_cast<InstallPanel*>(
                                       QApplication::activeModalWidget()); }));
        auto* panel = qobject_cast<InstallPanel*>(QApplication::activeModalWidget());
        const auto cancel = qScopeGuard([panel] {
            if (panel->isVisible())
                panel->reject();
        });
        steps(*panel);
    });
    if (start)
        start();
    else
        main.dictInstallPanel().newDict(main.window());
}

// The file's row in the panel's list, once the list shows it; invalid when it never does.
QModelIndex shownInList(InstallPanel& panel, const QString& path)
{
    auto* files = panel.findChild<QFileSystemModel*>();
    QModelIndex shown;
    waitUntil([&] {
        shown = files ? panel.proxyModel()->mapFromSource(files->index(path)) : QModelIndex();
        return shown.isValid();
    });
    return shown;
}

// Clicks the file in the panel's list.
void clickInList(InstallPanel& panel, const QString& path)
{
    const QModelIndex shown = shownInList(panel, path);
    ASSERT_TRUE(shown.isValid()) << path.toStdString();
    panel.findChild<QListView*>(QStringLiteral("listView"))->setCurrentIndex(shown);
}

class InstallCommand : public testing::Test {
protected:
    void SetUp() override
    {
        const auto edict = realDataFile("edict");
        if (!edict)
            GTEST_SKIP() << "edict is missing: run scripts/setup.sh";
        // EUC-JP: 食べ is BF A9 A4 D9.
        writeSlice(*edict, mDownloads.file("edict"), { "\xBF\xA9\xA4\xD9" }, SIZE_MAX);
        ASSERT_TRUE(gzipFile(mDownloads.file("edict")));
        fs::rename(mDownloads.file("edict"), mDownloads.file("edict-preview"));
        mSet = std::make_unique<LoadedDictionarySet>([](const fs::path&) { });
    }

    TempDir mDownloads;
    std::shared_ptr<FakeUiBridge> mBridge = std::make_shared<FakeUiBridge>();
    UiBridge::Installed mInstalledBridge { mBridge };
    std::unique_ptr<LoadedDictionarySet> mSet;
};

} // namespace

TEST_F(InstallCommand, EdictGzChosenWithAutoDetectIsUnpackedInstalledAndFound)
{
    YomiraDocument main;
    main.makeWindowControllers();
    main.window()->resize(900, 600);
    main.window()->show();
    QSignalSpy finished(&main.dictInstallPanel(), &DictInstallPanel::dictionaryInstallFinished);

    runInstallCommand(main, [&](InstallPanel& panel) {
        panel.resize(900, 700);
        panel.setDirectory(qpath(mDownloads.path()));
        // A plain EDICT file shows its beginning and its languages.
        clickInList(panel, qpath(mDownloads.file("edict-preview")));
        Encodings& encodings = Encodings::sharedInstance();
        ASSERT_TRUE(waitUntil(
            [&] { return encodings.textView()->toPlainText().contains(QStringLiteral("食べる")); }));
        // Latin letters outnumber the kanji of an EDICT line.
        EXPECT_EQ(encodings.lang1(), QStringLiteral("us"));
        EXPECT_FALSE(encodings.lang2().isEmpty());
        EXPECT_EQ(encodings.accessoryEncoding(), Encoding::DetectAutomatically);
        EXPECT_TRUE(shownInList(panel, qpath(mDownloads.file("edict.gz"))).isValid());
        grabWhenAsked(panel, QStringLiteral("install-dictionary-edict-preview"));

        // The packed one installs.
        clickInList(panel, qpath(mDownloads.file("edict.gz")));
        EXPECT_EQ(panel.labelText(QFileDialog::Accept), QStringLiteral("Install"));
        panel.accept();
    });
    ASSERT_TRUE(finished.wait(60000) || !finished.isEmpty());
    EXPECT_TRUE(finished.front().front().toBool());

    EXPECT_FALSE(fs::exists(mDownloads.file("edict"))) << "unpacked apart, nothing left beside";
    EXPECT_TRUE(fs::exists(mDownloads.file("edict.gz"))) << "the packed file stays";
    DictCenter& center = mSet->center();
    CZDict* edict = center.getDictByShortName("edict");
    ASSERT_NE(edict, nullptr);
    // Read as EUC-JP, kept in the engine's Shift-JIS: 食べる is 90 48 82 D7 82 E9 there.
    const std::string taberu = "\x90\x48\x82\xD7\x82\xE9 [";
    EXPECT_NE(readFile(mSet->dicts() / "edict").find(taberu), std::string::npos);
    CStyleTextHandler output(0x10000, 100);
    EXPECT_GT(center.doSearch(QStringLiteral("食べる"), output, nullptr), 0);
    EXPECT_NE(std::string(output.GetText()).find(taberu), std::string::npos);
}

TEST_F(InstallCommand, ThePanelOffersInstallableFilesOnlyAndCancelInstallsNothing)
{
    YomiraDocument main;
    main.makeWindowControllers();
    fs::create_directories(mDownloads.file("book"));
    writeFile(mDownloads.file("book/CATALOGS"), "");
    writeFile(mDownloads.file("book/HONMON"), "");
    writeFile(mDownloads.file("photo.jpg"), "");
    const struct {
        const char* path;
        bool shown;
    } cases[] = { { "edict.gz", true }, { "edict-preview", true }, { "photo.jpg", false },
        { "book", true }, { "book/CATALOGS", true }, { "book/HONMON", false } };
    const DictInstallPanel& installer = main.dictInstallPanel();
    for (const auto& c : cases)
        EXPECT_EQ(installer.shouldShowFilename(qpath(mDownloads.file(c.path))), c.shown) << c.path;
    EXPECT_FALSE(installer.shouldShowFilename(QString::fromStdString(gDictsFolder) + "edict"))
        << "the program's own data stay out of sight";
    EXPECT_FALSE(installer.isValidFilename(qpath(mDownloads.file("photo.jpg"))));

    // The dictionaries page's Install button opens the same panel.
    auto* install = main.pageWidget(YomiraDocument::kDictionariesPage)
                        ->findChild<QPushButton*>(QStringLiteral("installDictButton"));
    ASSERT_NE(install, nullptr);
    QSignalSpy finished(&main.dictInstallPanel(), &DictInstallPanel::dictionaryInstallFinished);
    bool panelShown = false;
    runInstallCommand(
        main,
        [&](InstallPanel& panel) {
            panelShown = true;
            clickInList(panel, qpath(mDownloads.file("edict.gz")));
            panel.reject();
        },
        [install] { install->click(); });
    settle();
    EXPECT_TRUE(panelShown);
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_FALSE(fs::exists(mDownloads.file("edict")));
}

// A file of no kind the installers take, typed into the panel, is refused with the kinds they
// take; the panel stays for another choice.
TEST_F(InstallCommand, AFileOfNoKnownKindIsRefusedWithTheKindsTaken)
{
    YomiraDocument main;
    main.makeWindowControllers();
    writeFile(mDownloads.file("mystery.qqq"), "what is this\n");
    QSignalSpy finished(&main.dictInstallPanel(), &DictInstallPanel::dictionaryInstallFinished);
    bool stayed = false;
    runInstallCommand(main, [&](InstallPanel& panel) {
        panel.setDirectory(qpath(mDownloads.path()));
        panel.selectFile(qpath(mDownloads.file("mystery.qqq")));
        panel.accept();
        stayed = panel.isVisible();
    });
    settle();
    EXPECT_TRUE(stayed);
    ASSERT_EQ(mBridge->alerts.size(), 1U);
    const QString said = mBridge->messages().front();
    for (const char* named :
        { "mystery.qqq", "EDICT", "StarDict", ".xdxf", ".dsl", "EPWING", ".zip" })
        EXPECT_TRUE(said.contains(QLatin1String(named))) << named << " in " << said.toStdString();
    EXPECT_TRUE(finished.isEmpty());
}

// A zip is judged by what it holds, not by its own name: the list shows every zip (what it
// holds is read once one is chosen), Install takes one holding a dictionary, which installs
// under its own name and is found, and refuses one holding none with the kinds taken. A ".gz"
// is told by the name gzip stored in it; a book's catalog file, which the list shows, is taken.
TEST_F(InstallCommand, AZipIsJudgedByWhatItHoldsNotByItsName)
{
    YomiraDocument main;
    main.makeWindowControllers();
    ASSERT_TRUE(writeZip(mDownloads.file("pack.zip"),
        { { "edict-zipped", readFile(mDownloads.file("edict-preview")) } }));
    ASSERT_TRUE(writeZip(mDownloads.file("photos.zip"), { { "cat.jpg", "jpeg" } }));
    // gzip stored the name "edict".
    fs::copy_file(mDownloads.file("edict.gz"), mDownloads.file("pack.gz"));
    fs::create_directories(mDownloads.file("book"));
    writeFile(mDownloads.file("book/CATALOGS"), "");
    const struct {
        const char* name;
        bool shown;
        bool valid;
    } cases[] = { { "pack.zip", true, true }, { "photos.zip", true, false },
        { "pack.gz", true, true }, { "book/CATALOGS", true, true } };
    const DictInstallPanel& installer = main.dictInstallPanel();
    for (const auto& c : cases) {
        EXPECT_EQ(installer.shouldShowFilename(qpath(mDownloads.file(c.name))), c.shown) << c.name;
        EXPECT_EQ(installer.isValidFilename(qpath(mDownloads.file(c.name))), c.valid) << c.name;
    }

    QSignalSpy finished(&main.dictInstallPanel(), &DictInstallPanel::dictionaryInstallFinished);
    bool stayed = false;
    runInstallCommand(main, [&](InstallPanel& panel) {
        panel.setDirectory(qpath(mDownloads.path()));
        clickInList(panel, qpath(mDownloads.file("photos.zip")));
        panel.accept();
        stayed = panel.isVisible();
        clickInList(panel, qpath(mDownloads.file("pack.zip")));
        EXPECT_EQ(panel.labelText(QFileDialog::Accept), QStringLiteral("Install"));
        panel.accept();
    });
    EXPECT_TRUE(stayed) << "the panel stays for another choice";
    ASSERT_FALSE(mBridge->alerts.empty());
    const QString refusal = mBridge->messages().front();
    EXPECT_EQ(refusal, notInstallableMessage(QStringLiteral("photos.zip")));
    ASSERT_TRUE(finished.wait(60000) || !finished.isEmpty());
    EXPECT_TRUE(finished.front().front().toBool());
    EXPECT_TRUE(fs::exists(mSet->dicts() / "edict-zipped"));
    CStyleTextHandler output(0x10000, 100);
    EXPECT_GT(mSet->center().doSearch(QStringLiteral("食べる"), output, nullptr), 0);
}
