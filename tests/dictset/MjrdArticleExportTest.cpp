// The Japanese-Russian articles of the EDICT headwords, which the developer query ".te" of the
// kanji search writes.

#include "FakeDict.h"
#include "formats/udict/UDictTestSupport.h"
#include "support/EngineTestSupport.h"
#include "support/TestSupport.h"

#include "dictset/DictCenter.h"
#include "dictset/MjrdArticleExport.h"

#include <gtest/gtest.h>

using namespace yomira::test;

namespace {

class MjrdExport : public testing::Test {
protected:
    void TearDown() override
    {
        for (const char* name : { "edict", "MJRD.utf8" }) {
            if (const CZDict* dict = center().getDictByName(name))
                center().deleteDict(dict);
        }
    }
    static DictCenter& center() { return DictCenter::sharedInstance(); }

    TemporaryDataFolder mData;
    TempDir mSources;
};

TEST_F(MjrdExport, ArticlesOfTheEdictHeadwordsGoToTheDeveloperFolder)
{
    const std::string edictPath = mSources.file("edict").string();
    writeFile(edictPath,
        sjis("　？？？ /EDICT header/\n猫 [ねこ] /cat/\n猫 [ねこ] /(2) kitty/\n犬 [いぬ] /dog/\n"
             "鳥 [とり] /bird/\n"));
    auto edict = makeFakeDict(edictPath, "edict");
    edict->SetEncoding(Encoding::ShiftJISX0213);
    center().owner().AddDict(std::move(edict));

    const std::filesystem::path output = mData.path() / "dev" / "MJRD-e.utf8";
    // Without the Japanese-Russian dictionary nothing is written.
    EXPECT_EQ(exportMjrdArticles(center()), 0);
    EXPECT_FALSE(std::filesystem::exists(output));

    const std::string lines = "猫 (кошка) 1) кошка 2) кот\r犬 (собака) 1) собака\r";
    center().owner().AddDict(indexedDict(mSources, "MJRD.utf8", lines, DictKind::Mjrd,
        DictLanguage::Japanese, DictLanguage::Russian));
    EXPECT_EQ(exportMjrdArticles(center()), 0);
    // The header line is skipped, the repeated hit for the second 猫 line written once, the
    // bird has no article.
    EXPECT_EQ(readFile(output), "猫 (кошка) 1) кошка 2) кот\r犬 (собака) 1) собака\r");
}

} // namespace
