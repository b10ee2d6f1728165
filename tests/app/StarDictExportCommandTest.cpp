// The main window's text export of a StarDict dictionary of the loaded set, named by its
// short name, and what the user hears of it.

#include <filesystem>
#include <memory>
#include <string>

#include <QStringList>

#include <gtest/gtest.h>

#include "app/StarDictExportCommand.h"
#include "formats/stardict/StarDictTestSupport.h"
#include "support/LoadedDictionarySet.h"
#include "support/QStringPrinters.h"
#include "util/files/DataFolder.h"
#include "util/process/UiBridge.h"

using namespace Qt::StringLiterals;
using namespace yomira::test;
namespace fs = std::filesystem;

namespace {

// Keeps the alerts' texts instead of showing them.
class AlertRecorder : public UiBridge {
public:
    int runAlert(const AlertRequest& alert) const override
    {
        messages << alert.message;
        return kAlertFirstButton;
    }
    mutable QStringList messages;
};

} // namespace

TEST(StarDictExportCommand, ExportsTheNamedDictionaryOrSaysWhichFolderFailed)
{
    const LoadedDictionarySet set([](const fs::path& dicts) {
        writeStarDict(dicts / "stardict" / "mini", "mini", { { "b", "two" }, { "a", "one" } });
    });
    const auto recorder = std::make_shared<AlertRecorder>();
    const UiBridge::Installed bridge { recorder };
    const fs::path exports = fs::path(gDataFolder) / "MDICT_files";
    const QString file = QString::fromStdString((exports / "mini/mini.txt").string());

    EXPECT_EQ(exportStarDictAsText(u"mini"_s), 2);
    EXPECT_EQ(readFile(exports / "mini/mini.txt"), "a: one\nb: two\n");
    ASSERT_EQ(recorder->messages.size(), 1);
    EXPECT_TRUE(recorder->messages[0].contains(file)) << recorder->messages[0].toStdString();

    // Names that name no StarDict dictionary do nothing and say nothing.
    for (const QString& name : { QString(), u"nothing at all"_s, u"kanjidic"_s })
        EXPECT_EQ(exportStarDictAsText(name), 0) << name.toStdString();
    EXPECT_EQ(recorder->messages.size(), 1);

    // The export folder cannot be made: the message names it, and nothing is left behind.
    fs::remove_all(exports);
    writeFile(exports, "in the way");
    EXPECT_EQ(exportStarDictAsText(u"mini"_s), 0);
    ASSERT_EQ(recorder->messages.size(), 2);
    EXPECT_TRUE(recorder->messages[1].contains(
        QString::fromStdString((exports / "mini").string())))
        << recorder->messages[1].toStdString();
    EXPECT_EQ(readFile(exports), "in the way");
}
