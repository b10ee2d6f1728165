// The install command as the user meets it: File > Install Dictionary... on the main window,
// the panel driven in code, the installation on its worker, the dictionary found afterwards.

#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include "ArchiveTools.h"
#include "FakeUiBridge.h"
#include "dictmanager/InstallPanel.h"
#include "dictset/DictCenter.h"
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

// Runs the command; the panel, once up, gets the steps.
void runInstallCommand(YomiraDocument& main, const std::function<void(InstallPanel&)>& steps)
{
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(waitUntil([] { return qobject_cast<InstallPanel*>(
                                       QApplication::activeModalWidget()); }));
        steps(*qobject_cast<InstallPanel*>(QApplication::activeModalWidget()));
    });
    main.newDict();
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
    QSignalSpy finished(&main, &YomiraDocument::dictionaryInstallFinished);

    runInstallCommand(main, [&](InstallPanel& panel) {
        panel.resize(900, 700);
        panel.setDirectory(qpath(mDownloads.path()));
        // A plain EDICT file shows its beginning and its languages.
        panel.selectFile(qpath(mDownloads.file("edict-preview")));
        Encodings& encodings = Encodings::sharedInstance();
        ASSERT_TRUE(waitUntil(
            [&] { return encodings.textView()->toPlainText().contains(QStringLiteral("食べる")); }));
        EXPECT_EQ(QSet<QString>({ encodings.lang1(), encodings.lang2() }),
            QSet<QString>({ QStringLiteral("jp"), QStringLiteral("us") }));
        EXPECT_EQ(encodings.accessoryEncoding(), Encoding::DetectAutomatically);
        grabWhenAsked(panel, QStringLiteral("install-dictionary-edict-preview"));

        // The packed one shows no preview and installs.
        panel.selectFile(qpath(mDownloads.file("edict.gz")));
        panel.accept();
    });
    ASSERT_TRUE(finished.wait(60000) || !finished.isEmpty());
    EXPECT_TRUE(finished.front().front().toBool());

    EXPECT_TRUE(fs::exists(mDownloads.file("edict"))) << "unpacked beside itself";
    EXPECT_TRUE(fs::exists(mDownloads.file("edict.gz"))) << "the packed file stays";
    DictCenter& center = mSet->center();
    CZDict* edict = center.getDictByShortName("edict");
    ASSERT_NE(edict, nullptr);
    EXPECT_EQ(edict->GetEncoding(), Encoding::EUCJP);
    CStyleTextHandler output(0x10000, 100);
    EXPECT_GT(center.doSearch(QStringLiteral("食べる"), output, nullptr), 0);
    EXPECT_NE(utf8FromSjis(output.GetText()).find("食べる"), std::string::npos);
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
    for (const auto& c : cases)
        EXPECT_EQ(main.shouldShowFilename(qpath(mDownloads.file(c.path))), c.shown) << c.path;
    EXPECT_FALSE(main.shouldShowFilename(QString::fromStdString(gDictsFolder) + "edict"))
        << "the program's own data stay out of sight";
    EXPECT_FALSE(main.isValidFilename(qpath(mDownloads.file("photo.jpg"))));

    QSignalSpy finished(&main, &YomiraDocument::dictionaryInstallFinished);
    runInstallCommand(main, [&](InstallPanel& panel) {
        panel.selectFile(qpath(mDownloads.file("edict.gz")));
        panel.reject();
    });
    settle();
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_FALSE(fs::exists(mDownloads.file("edict")));
}
