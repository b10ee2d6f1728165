/*
 * Tests how the program's folder paths are worked out and kept. setUpDataFolders derives a group
 * of global UTF-8 strings from a library folder and a resource folder, and dataFolderPath reads
 * gDataFolder back or joins a name to it. The extra dictionaries folder is reached through a
 * getter and a setter instead, because it may be read while another thread changes it. As these
 * values are shared by the whole process, the tests restore them through scoped objects when they
 * end.
 */
#include "util/files/DataFolder.h"

#include "support/EngineTestSupport.h"
#include "support/QStringPrinters.h"

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(DataFolderPath, ReadsTheGlobalAsUtf8)
{
    {
        const yomira::test::ScopedGlobal folder(gDataFolder, "/home/ユーザー/.local/share/Yomira/");
        EXPECT_EQ(dataFolderPath(), u"/home/ユーザー/.local/share/Yomira/"_s);
    }
    const yomira::test::ScopedGlobal unset(gDataFolder, std::string());
    EXPECT_TRUE(dataFolderPath().isEmpty());
}

TEST(DataFolderPath, JoinsANameWithOneSlash)
{
    {
        const yomira::test::ScopedGlobal folder(gDataFolder, "/data/Yomira/");
        EXPECT_EQ(dataFolderPath("dev/kaniData.db"), "/data/Yomira/dev/kaniData.db");
        // The slash that begins the name and the one that ends the folder become one.
        EXPECT_EQ(dataFolderPath("/a"), "/data/Yomira/a");
        // Long paths are whole: no fixed buffer cuts them.
        const std::string name(5000, 'n');
        // 13 is the length of "/data/Yomira/".
        EXPECT_EQ(dataFolderPath(name).size(), 13 + name.size());
    }
    {
        const yomira::test::ScopedGlobal folder(gDataFolder, "/data/Yomira");
        EXPECT_EQ(dataFolderPath("a"), "/data/Yomira/a");
    }
    const yomira::test::ScopedGlobal unset(gDataFolder, std::string());
    EXPECT_EQ(dataFolderPath("a"), ""); // never a path relative to the working folder
}

namespace {

using yomira::test::ScopedEnvironmentVariable;
using yomira::test::ScopedGlobal;

// Every folder global as it was before the test, put back when it ends.
class SavedDataFolders {
public:
    // Runs before the members are destroyed, so mExtra is still there to be put back. This folder
    // has only accessor functions, so no ScopedGlobal can hold it.
    ~SavedDataFolders() { setExtraDictsFolder(mExtra); }

private:
    // Given its own current value, the global is left as it is now, and a test may then change it
    // freely.
    ScopedGlobal<std::string> mData { gDataFolder, gDataFolder };
    ScopedGlobal<std::string> mDicts { gDictsFolder, gDictsFolder };
    ScopedGlobal<std::string> mStarDict { gStarDictFolder, gStarDictFolder };
    ScopedGlobal<std::string> mUserDict { gUserDictFolder, gUserDictFolder };
    ScopedGlobal<std::string> mResource { gResourceFolder, gResourceFolder };
    ScopedGlobal<std::string> mBundled { gBundledDictsFolder, gBundledDictsFolder };
    std::string mExtra = extraDictsFolder();
};

bool endsWithOneSlash(const std::string& path)
{
    // A doubled slash would mean that a part already ending in one was joined with another.
    return path.ends_with('/') && !path.ends_with("//");
}

} // namespace

TEST(DataFolders, SetUpFillsEveryFolderAndCreatesOnlyTheDictionariesFolder)
{
    const SavedDataFolders saved;
    const yomira::test::TempDir root;
    // A user name in Japanese stays UTF-8 bytes throughout.
    const std::string library = root.path().string() + "/ユーザー/share";
    // Neither argument ends in a slash, so the ones expected below have to be added.
    setUpDataFolders(library, "/opt/yomira/share/yomira");

    EXPECT_EQ(gDataFolder, library + "/Yomira/");
    EXPECT_EQ(gDictsFolder, library + "/Yomira/Dicts/");
    EXPECT_EQ(gStarDictFolder, gDictsFolder + "stardict/");
    EXPECT_EQ(gUserDictFolder, gDictsFolder);
    EXPECT_EQ(extraDictsFolder(), gDictsFolder);
    EXPECT_EQ(gResourceFolder, "/opt/yomira/share/yomira/");
    EXPECT_EQ(gBundledDictsFolder, "/opt/yomira/share/yomira/Dicts/");
    for (const std::string* folder : { &gDataFolder, &gDictsFolder, &gStarDictFolder,
             &gUserDictFolder, &gResourceFolder, &gBundledDictsFolder })
        EXPECT_TRUE(endsWithOneSlash(*folder)) << *folder;
    EXPECT_EQ(dataFolderPath(), QString::fromUtf8(library + "/Yomira/"));

    // u8path reads the bytes as UTF-8, which the Japanese part of the path needs whatever the
    // platform's own narrow encoding is.
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::u8path(gDictsFolder)));
    // The StarDict folder is only named, not made.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(gStarDictFolder)));
    EXPECT_EQ(yomira::test::folderEntryNames(std::filesystem::u8path(gDataFolder)),
        std::vector<std::string> { "Dicts" });

    // Changing one copy of the dictionaries folder leaves the others alone.
    gUserDictFolder += "user/";
    EXPECT_EQ(extraDictsFolder(), gDictsFolder);
}

TEST(DataFolders, ADictionariesPathThatIsAFileStaysAFile)
{
    const SavedDataFolders saved;
    const yomira::test::TempDir root;
    std::filesystem::create_directories(root.file("Yomira"));
    yomira::test::writeFile(root.file("Yomira") / "Dicts", "not a folder");
    // Here the library folder does end in a slash, and it must not be doubled. The folder can't be
    // created because a file has its name, yet the paths are still set.
    setUpDataFolders(root.path().string() + "/", "");

    EXPECT_EQ(gDictsFolder, root.path().string() + "/Yomira/Dicts/");
    EXPECT_EQ(yomira::test::readFile(root.file("Yomira") / "Dicts"), "not a folder");
    // Without a resource folder, neither it nor its dictionaries are known.
    EXPECT_EQ(gResourceFolder, "");
    EXPECT_EQ(gBundledDictsFolder, "");
}

TEST(DataFolders, TheLibraryFolderComesFromTheEnvironment)
{
    const SavedDataFolders saved;
    const yomira::test::TempDir root;
    const std::string home = root.path().string() + "/home";
    const ScopedEnvironmentVariable homeVariable("HOME", home);
    {
        const ScopedEnvironmentVariable dataHome("XDG_DATA_HOME", root.path().string() + "/data");
        EXPECT_EQ(libraryFolder(), root.path().string() + "/data/");
    }
    // Unset, empty and relative values are all treated as no value, so the folder under HOME is
    // used.
    for (const std::optional<std::string>& dataHome : { std::optional<std::string>(),
             std::optional<std::string>(""), std::optional<std::string>("relative/data") }) {
        const ScopedEnvironmentVariable variable("XDG_DATA_HOME", dataHome);
        EXPECT_EQ(libraryFolder(), home + "/.local/share/");
    }
    {
        // nullopt removes the variable, which is not the same as setting it to an empty string.
        const ScopedEnvironmentVariable noData("XDG_DATA_HOME", std::nullopt);
        const ScopedEnvironmentVariable noHome("HOME", std::nullopt);
        EXPECT_EQ(libraryFolder(), "");
        // An empty library folder must leave the paths empty. Joining on regardless would give
        // "/Yomira/" at the root of the disk.
        setUpDataFolders("", "");
        EXPECT_EQ(gDataFolder, "");
        EXPECT_EQ(gDictsFolder, "");
        EXPECT_EQ(gStarDictFolder, "");
    }

    // Without arguments: the library folder and the program's resources.
    const ScopedEnvironmentVariable dataHome("XDG_DATA_HOME", root.path().string() + "/data");
    const ScopedEnvironmentVariable resources("YOMIRA_RESOURCES", "/opt/yomira-test");
    setUpDataFolders();
    EXPECT_EQ(gDictsFolder, root.path().string() + "/data/Yomira/Dicts/");
    EXPECT_TRUE(std::filesystem::is_directory(gDictsFolder));
    EXPECT_EQ(gBundledDictsFolder, "/opt/yomira-test/Dicts/");
}

TEST(DataFolders, TheExtraDictionariesFolderIsReadWhileItChanges)
{
    const SavedDataFolders saved;
    // The two names differ in content and length, so a string read halfway through a change would
    // equal neither.
    const std::string first = "/data/first/";
    const std::string second = "/data/a folder with a much longer name than the first/";
    // Set before the writer starts, so that even the first read finds one of the two names.
    setExtraDictsFolder(first);
    std::atomic<bool> done { false };
    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i)
            setExtraDictsFolder(i % 2 ? first : second);
        done = true;
    });
    int torn = 0;
    // Keeps reading until the writer has made its 20,000 changes. Both comparisons use the one
    // copy in seen, not a second call that might return the other name.
    while (!done) {
        const std::string seen = extraDictsFolder();
        torn += seen != first && seen != second;
    }
    writer.join();
    EXPECT_EQ(torn, 0);
}
