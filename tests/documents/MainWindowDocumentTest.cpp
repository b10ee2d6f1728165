/*
 * Checks how the current main window is found through a registered provider, and how the folder of
 * its last result is worked out. The fake window supplies an index, the shared DictCenter's owner
 * holds the dictionary at that index, and the dictionary's path and kind decide the URL. Both the
 * registration and the loaded dictionary are global state, so each test undoes what it added.
 */
#include "documents/MainWindowDocument.h"

#include <filesystem>

#include <QWidget>

#include <gtest/gtest.h>

#include "FakeMainWindowDocument.h"
#include "dictset/DictCenter.h"
#include "documents/LinkedFiles.h"
#include "engine/names/DictKinds.h"
#include "support/EngineTestSupport.h"

using namespace yomira::test;

namespace {

TEST(MainWindowDocument, NoneUntilAProviderAnswersAndTheRegistrationIsUndone)
{
    EXPECT_EQ(MainWindowDocument::current(), nullptr);
    EXPECT_FALSE(lastResultDictFolderURL(nullptr));
    FakeMainWindowDocument document;
    {
        // The provider captures document by reference, so document is declared outside this scope
        // and outlives the registration, whose destructor undoes it.
        const MainWindowDocument::Registration registration([&document] { return &document; });
        EXPECT_EQ(MainWindowDocument::current(), &document);
        // A view in no main window's window has none, whichever is in front.
        const QWidget loose;
        EXPECT_EQ(mainWindowFor(loose), nullptr);
        // Its last result names no loaded dictionary.
        document.lastResultiveDict = 40;
        EXPECT_FALSE(lastResultDictFolderURL(&document));
    }
    EXPECT_EQ(MainWindowDocument::current(), nullptr);
}

TEST(MainWindowDocument, TheLastResultsFolderIsItsDictionarysOrAStarDictsResFolder)
{
    const TempDir dir;
    const std::filesystem::path folder = dir.path() / "star";
    std::filesystem::create_directories(folder / "res");
    // The expected URLs depend on where the file lies, so it can be empty.
    writeFile(folder / "words.dict", "");
    CDictOwner& owner = DictCenter::sharedInstance().owner();
    auto added = std::make_unique<PlainTextDict>((folder / "words.dict").c_str());
    // Taken before the move: the owner then holds the dictionary, and the reference is good until
    // RemoveAt below.
    CZDict& dict = *added;
    FakeMainWindowDocument document;
    // AddDict's result less one serves as the new dictionary's index.
    document.lastResultiveDict = owner.AddDict(std::move(added)) - 1;
    const MainWindowDocument::Registration registration([&document] { return &document; });
    const QString path = QString::fromStdString(folder.string());

    dict.SetKind(DictKind::StarDict);
    EXPECT_EQ(lastResultDictFolderURL(&document), QUrl::fromLocalFile(path + QStringLiteral("/res/")));
    dict.SetKind(DictKind::Edict);
    EXPECT_EQ(lastResultDictFolderURL(&document), QUrl::fromLocalFile(path + QStringLiteral("/")));
    // The disk is looked at anew: with res gone, the same StarDict falls back to its own folder.
    std::filesystem::remove(folder / "res");
    dict.SetKind(DictKind::StarDict);
    EXPECT_EQ(lastResultDictFolderURL(&document), QUrl::fromLocalFile(path + QStringLiteral("/")));
    // The shared instance outlives this test, so the dictionary has to be taken out again.
    owner.RemoveAt(document.lastResultiveDict);
}

} // namespace
