// The study lists over the JLPT data files the build made of the shipped word list, with
// Debian's edict as the dictionary set's "edict".

#include <set>

#include "JLPTListSupport.h"
#include "dictset/DictCenter.h"
#include "engine/index/DictIndex.h"
#include "study/jlpt/JLPTListService.h"
#include "study/jlpt/JLPTResources.h"
#include "support/QStringPrinters.h"
#include "util/files/FileManagerUtils.h"

using namespace Qt::StringLiterals;
using namespace yomira::test;
namespace fs = std::filesystem;

namespace {

// List numbers start at 1 and JLPT's level indexes at 0, so list 4 holds the 718 words of level
// index 3.
constexpr int kLevel4 = 4;

class JLPTListRealData : public JLPTListFixture {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so no test opens a list without its
        // data file.
        if (!fs::exists(shippedFolder() + kJLPTDataFileName))
            GTEST_SKIP() << "the build made no " << kJLPTDataFileName;
    }
    static std::string shippedFolder() { return resourcesPath().toStdString(); }
    static std::unique_ptr<CJLPTList> shippedList()
    {
        // Reads the shipped files, where the fixture's makeList() would read the small generated
        // vocabulary. Each call makes a new list object, so a place can pass from one to the next
        // only through the saved settings.
        return std::make_unique<CJLPTList>(shippedFolder());
    }
};

TEST_F(JLPTListRealData, ListFourStepsThroughTheN5WordsAndHidesTheLearnedOnes)
{
    auto list = shippedList();
    list->SelectList(kLevel4);
    ASSERT_EQ(list->LineCount(), 718);
    std::set<QByteArray> entries;
    QByteArray word;
    QByteArray text;
    for (int step = 0; step < 718; ++step) {
        ASSERT_EQ(list->FormatEntry(word, text), JLPT::kEncoding) << step;
        EXPECT_FALSE(word.isEmpty()) << step;
        EXPECT_TRUE(text.contains('\t')) << "reading TAB meaning: " << step;
        // Word and text together form the key, so words written alike but read differently count
        // as two. 718 distinct keys after 718 steps mean that no entry came twice, and the last
        // Advance() wraps back to position 0.
        entries.insert(word + '\t' + text);
        list->Advance();
    }
    EXPECT_EQ(entries.size(), 718U);
    EXPECT_EQ(list->CurrentPosition(), 0);

    // Every even entry of the first twenty learned: hidden, the walk shows the odd ones.
    for (int64_t position = 0; position < 20; position += 2) {
        // Marks positions 0, 2, ... 18, ten entries in all.
        list->SetPosition(position);
        list->MarkCurrentLearned(true);
    }
    list->SetPosition(0);
    // Position 0 is learned, so hiding moves the list on to 1, the first entry still visible.
    EXPECT_EQ(list->SetHideLearned(true), 1);
    for (int64_t expected = 3; expected < 20; expected += 2)
        EXPECT_EQ(list->Move(1), expected);
    // Marking stopped at 18, so 20 is visible although it is even; one step back from it lands on
    // 19.
    EXPECT_EQ(list->Move(1), 20);
    EXPECT_EQ(list->Move(-1), 19);
    int64_t total = 0;
    // Ten of the first 20 entries are left, and 718 - 10 = 708 in the whole list.
    EXPECT_EQ(list->CountUnlearned(20, &total), 10);
    EXPECT_EQ(total, 708);
}

TEST_F(JLPTListRealData, AQuitKeepsTheEntryOnShowAlsoWhenShuffled)
{
    for (const bool shuffled : { false, true }) {
        defaultsSetBoolForKey(shuffled ? 1 : 0, u"jlpt:mRandom"_s);
        auto list = shippedList();
        list->SelectList(kLevel4);
        list->SetPosition(300);
        const QString word = shownWord(*list);
        list->SaveState();
        auto next = restored(shippedList());
        EXPECT_EQ(next->CurrentListNumber(), kLevel4);
        EXPECT_EQ(next->Position(), 300) << shuffled;
        // The position alone proves little for a shuffled list: 300 names the same word only if
        // the order comes back too.
        EXPECT_EQ(shownWord(*next), word) << shuffled;
    }

    // The program's quit: the dictionary set keeps the shared list's place.
    defaultsSetBoolForKey(1, u"jlpt:mRandom"_s);
    const StudyListService::Installed service(std::make_shared<const JLPTListService>());
    DictCenter center;
    CJLPTList& shared = sharedJLPTList();
    shared.SelectList(kLevel4);
    shared.SetPosition(123);
    const QString word = shownWord(shared);
    shared.SetPosition(123);
    center.saveState();
    EXPECT_EQ(defaultsIntegerForKey(u"jlpt:mLevel"_s), kLevel4);
    auto next = restored(shippedList());
    EXPECT_EQ(shownWord(*next), word);
}

TEST_F(JLPTListRealData, TheTranslationOfAWordIsItsEdictEntry)
{
    YOMIRA_REQUIRE_REAL_DATA(edict, "edict");
    const fs::path dicts = dataFolder() / "Dicts";
    fs::create_directories(dicts);
    // The converted edict: 食べる's lines, and the title line.
    const std::string converted = edictSlice(
        edict, 0, [](const QString& line) { return line.startsWith(u"食べる "_s); });
    writeFile(dicts / "edict", converted);
    auto index = std::make_unique<CDictIndex>((dicts / "edict").c_str());
    RecordingProgress indexing;
    ASSERT_TRUE(index->LoadIndex(&indexing));
    DictCenter& center = DictCenter::sharedInstance();
    // The set takes ownership here; index is null afterwards.
    center.owner().AddDict(std::move(index));

    // What grep finds: the first gloss of the line "食べる [たべる] /(v1,vt) (1) to eat/...".
    const size_t line = converted.find(sjis("食べる ["));
    ASSERT_NE(line, std::string::npos);
    // If no newline follows, the length reaches past the end and substr stops at the end of the
    // text.
    const std::string entry = converted.substr(line, converted.find('\n', line) - line);
    const std::string gloss = "to eat";
    ASSERT_NE(entry.find(gloss), std::string::npos) << entry;

    auto list = shippedList();
    list->SelectList(kLevel4);
    const char* translation = list->TranslationOf(sjis("食べる").c_str());
    ASSERT_NE(translation, nullptr);
    const std::optional<QString> text
        = createCFStringFromBytes(translation, std::strlen(translation), JLPT::kEncoding);
    // A failed conversion leaves no text to print, so the message shows the raw bytes in hex.
    ASSERT_TRUE(text) << QByteArray(translation).toHex(' ').toStdString();
    EXPECT_TRUE(text->contains(QString::fromStdString(gloss))) << text->toStdString();
    EXPECT_NE(list->TranslationOf(sjis("〜食べる").c_str()), nullptr) << "the wave dash is skipped";
    EXPECT_EQ(list->TranslationOf(sjis("鼈甲飴").c_str()), nullptr);

    center.deleteDict(center.getDictByName("edict"));
    // This list has already translated the word, so null shows that it asks the dictionary set
    // again instead of keeping its earlier answer.
    EXPECT_EQ(list->TranslationOf(sjis("食べる").c_str()), nullptr) << "no edict";
}

} // namespace
