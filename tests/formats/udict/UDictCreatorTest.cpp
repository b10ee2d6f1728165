/*
 * Checks which dictionary kinds each road can make and what a new dictionary reports before it is
 * indexed. makesUDict answers for a kind and road alone, while createUDict also takes a path and
 * gives null when it makes nothing. The same name and kind can come out differently by road, so
 * the expected values belong to the pair of kind and road.
 */
#include "formats/udict/UDictCreator.h"

#include "UDictTestSupport.h"

#include <gtest/gtest.h>

using namespace yomira::test;

TEST(UDictCreator, RoadsMakeTheirKinds)
{
    using namespace DictKind;
    // Neither road covers the other: Mdic comes only from the named loader and Amer only from the
    // factory, while Edict and StarDict come from neither.
    const struct {
        DictKindCode kind;
        bool factory;
        bool namedLoader;
    } cases[] = {
        { Enamdic, true, true },
        { Examples, true, true },
        { Universal, true, true },
        { Xdxf, true, true },
        { Mdic, false, true },
        { Amer, true, false },
        { Edict, false, false },
        { StarDict, false, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(makesUDict(c.kind, UDictRoad::Factory), c.factory) << std::hex << c.kind;
        EXPECT_EQ(makesUDict(c.kind, UDictRoad::NamedLoader), c.namedLoader) << std::hex << c.kind;
    }
    // Two separate grounds for null: a kind the factory does not make, and a missing path for a
    // kind it does make.
    EXPECT_EQ(createUDict("/x/edict", Edict, UDictRoad::Factory), nullptr);
    EXPECT_EQ(createUDict(nullptr, Xdxf, UDictRoad::Factory), nullptr);
}

TEST(UDictCreator, SettingsAfterConstruction)
{
    using namespace DictKind;
    TempDir folder;
    const struct {
        const char* fileName;
        DictKindCode kind;
        UDictRoad road;
        // Differs from the requested kind in one case: JMdict_e.txt asked for as Universal becomes
        // JMdict through the named loader but stays Universal through the factory.
        DictKindCode resultKind;
        CFStringEncoding encoding;
        const char* recordSeparator;
        const char* delimiters;
    } cases[] = {
        { "names", Enamdic, UDictRoad::Factory, Enamdic, Encoding::EUCJP, "", "" },
        { "names.utf8", Enamdic, UDictRoad::NamedLoader, Enamdic, Encoding::UTF8, "", "" },
        { "examples", Examples, UDictRoad::NamedLoader, Examples, Encoding::EUCJP, "", "" },
        // The factory detects the examples' encoding from their bytes.
        { "examples", Examples, UDictRoad::Factory, Examples, Encoding::UTF8, "", "" },
        { "amer.txt", Amer, UDictRoad::Factory, Amer, Encoding::ISOLatin1, "", "" },
        { "list.sjis", ShiftJISList, UDictRoad::Factory, ShiftJISList, Encoding::MacJapanese, "",
            "" },
        { "words.xdxf", Xdxf, UDictRoad::Factory, Xdxf, Encoding::UTF8, "<ar>",
            kXmlRecordDelimiters },
        { "words.mdic", Mdic, UDictRoad::NamedLoader, Mdic, Encoding::UTF8, "<ar>",
            kXmlRecordDelimiters },
        { "JMdict_e.txt", Universal, UDictRoad::NamedLoader, JMdict, Encoding::UTF8, "<entry>",
            kXmlRecordDelimiters },
        { "JMdict_e.txt", Universal, UDictRoad::Factory, Universal, Encoding::UTF8, "", "" },
    };
    for (const auto& c : cases) {
        // Every case gets the same ASCII line, so differences between the cases come from the
        // name, kind and road. Names used twice are simply written again.
        writeFile(folder.file(c.fileName), "cat neko\n");
        const auto dict = createUDict(folder.file(c.fileName).c_str(), c.kind, c.road);
        SCOPED_TRACE(c.fileName);
        // Must stop the test here, since the checks below dereference the pointer.
        ASSERT_NE(dict, nullptr);
        EXPECT_EQ(dict->GetKind(), c.resultKind);
        EXPECT_EQ(dict->GetEncoding(), c.encoding);
        EXPECT_STREQ(dict->RecordSeparator(), c.recordSeparator);
        EXPECT_STREQ(dict->Delimiters(), c.delimiters);
    }
}

TEST(UDictCreatorRealData, DebianEnamdict)
{
    YOMIRA_REQUIRE_REAL_DATA(path, "enamdict");
    // The kind comes from the file name alone and is asserted before the dictionary is made with
    // it.
    const DictKindCode kind = dictKindFromFileName(path.c_str());
    ASSERT_EQ(kind, DictKind::Enamdic);
    const auto dict = createUDict(path.c_str(), kind, UDictRoad::Factory);
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->GetKind(), DictKind::Enamdic);
    EXPECT_EQ(dict->GetEncoding(), 2336u);
    EXPECT_EQ(dict->GetSourceLanguage(), 1);
    EXPECT_EQ(dict->GetTargetLanguage(), 0);
    EXPECT_TRUE(dict->IsEdictLayout());
    EXPECT_FALSE(dict->CutsKeyAtSeparator(dict->GetSize() / 1024));
}
