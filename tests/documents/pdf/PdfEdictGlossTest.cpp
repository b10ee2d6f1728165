/*
 * Indexes a two-entry EDICT file and checks that the PDF look-up reads its glosses through
 * whatever dictionary the installed finder returns for "edict".
 */
#include <gtest/gtest.h>

#include "PdfLookupTestSupport.h"
#include "documents/pdf/PdfLookup.h"
#include "engine/index/DictIndex.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;

TEST(PdfEdictGloss, TheGlossesComeFromTheDictionaryNamedEdict)
{
    EmptyMemory memory;
    const std::string path = memory.dir.file("edict").string();
    writeFile(path,
        sjis("勉強 [べんきょう] /(n,vs) study/diligence/(P)/\n"
             "食べる [たべる] /(v1,vt) to eat/to live on (e.g. a salary)/(P)/\n"));
    CDictIndex dictionary(path.c_str());
    RecordingProgress progress;
    ASSERT_TRUE(dictionary.LoadIndex(&progress));

    EXPECT_FALSE(quickGlossForWord(u"勉強"_s).has_value()) << "no dictionary is installed yet";
    const DictByShortNameFinder::Installed finder(std::make_shared<EdictSlice>(&dictionary));
    // The entry's "(n,vs)" marker and its second gloss, "diligence", are both dropped.
    EXPECT_EQ(quickGlossForWord(u"勉強"_s), u"study"_s);
    // This must be the word's first look-up: a repeat is answered from the memory with the gloss
    // alone, without tab and reading.
    const QString eat = translateWord(u"食べる"_s).value_or(QString());
    EXPECT_TRUE(eat.startsWith(u"to eat"_s)) << eat.toStdString();
    EXPECT_TRUE(eat.endsWith(u"\tたべる"_s)) << eat.toStdString();
    EXPECT_FALSE(translateWord(u"猫"_s).has_value());
}
