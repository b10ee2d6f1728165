// Dictionary sets in the main window: the startup set, saving, deleting and loading sets, the
// plug-in's temporary set, the search-scope selector and the language-pair buttons.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include "FakeDict.h"
#include "StudyListOutOfSet.h"
#include "browser/BrowserProfile.h"
#include "browser/SearchField.h"
#include "dictset/DictCenter.h"
#include "dictset/DictSets.h"
#include "gui/core/GuiTestSupport.h"
#include "gui/core/WindowGrab.h"
#include "mainwindow/LangPairTable.h"
#include "mainwindow/YomiraDocument.h"
#include "support/FreshStudyData.h"
#include "support/QStringPrinters.h"
#include "support/TableTranslator.h"
#include "support/WordSearchWait.h"
#include "util/process/Defaults.h"
#include "widgets/SegmentedControl.h"

using namespace Qt::StringLiterals;

namespace {

// A row with a name alone is an active Japanese to English dictionary; the further values give
// source, target and the active flag, in that order.
struct DictRow {
    std::string name;
    int16_t source = DictLanguage::Japanese;
    int16_t target = DictLanguage::English;
    bool active = true;
};

// A main window over the shared dictionary set, which holds the test's fake dictionaries; each
// finds every word.
class DictSetWindowTest : public ::testing::Test {
protected:
    // This runs once, before the first test of the suite, and so before a window is made.
    static void SetUpTestSuite() { useOffTheRecordBrowserProfile(); }
    void TearDown() override
    {
        // A test that never calls open() has no window to close. The window goes before the
        // dictionaries, so that it is not left showing deleted ones.
        if (main)
            main->close();
        main.reset();
        // The center is shared by the whole process and owns the dictionaries, so they are taken
        // out through it; one left behind would turn up in the next test's set.
        for (RankedDict* dict : dicts)
            center().deleteDict(dict);
    }
    static DictCenter& center() { return DictCenter::sharedInstance(); }

    // The tests call this before open(), so the window and its selector are built with the
    // dictionaries in place.
    void add(const std::vector<DictRow>& rows)
    {
        for (const DictRow& row : rows) {
            FakeDict::Description description { "/nowhere/" + row.name, row.name, row.source,
                row.target };
            description.active = row.active;
            auto dict = std::make_unique<RankedDict>(description, 3, row.name + " entry");
            // The pointer is kept before the move, after which dict is null. The center becomes
            // the owner, and the vector merely remembers the order of adding that flags() and
            // searched() follow.
            dicts.push_back(dict.get());
            center().owner().AddDict(std::move(dict));
        }
    }
    void open()
    {
        main = std::make_unique<YomiraDocument>();
        main->makeWindowControllers();
        // Only the test's dictionaries: the selector offers their languages alone.
        takeStudyListOutOfSet(center());
        // This has to come last: the segments are made from the dictionaries that are in the set
        // at this moment.
        main->initSearchInControl();
    }
    // The test's dictionaries' flags in list order: "+" active, "-" not.
    std::string flags() const
    {
        std::string shown;
        for (const RankedDict* dict : dicts)
            shown += dict->IsActive() ? '+' : '-';
        return shown;
    }
    // The text needs one character for each dictionary added, in the same order, because shown[i]
    // is not checked against its length. A character other than "+" switches the dictionary off.
    void setFlags(const std::string& shown)
    {
        for (size_t i = 0; i < dicts.size(); ++i)
            dicts[i]->SetActive(shown[i] == '+');
    }
    // The counters keep growing from one search to the next, so a test that looks at a second
    // search has to set them to zero first.
    std::string searched() const
    {
        std::string shown;
        for (const RankedDict* dict : dicts)
            shown += dict->searches > 0 ? 's' : '.';
        return shown;
    }
    static QStringList titles(const QComboBox& box)
    {
        QStringList all;
        // A combo box separator is an item without text and shows up here as an empty string, so
        // the lists also tell whether there is one.
        for (int i = 0; i < box.count(); ++i)
            all << box.itemText(i);
        return all;
    }
    static QStringList titles(const QMenu& menu)
    {
        QStringList all;
        for (const QAction* item : menu.actions())
            all << item->text();
        return all;
    }

    // The set starts without the study list another test's window lent it.
    const yomira::test::FreshStudyData study { takeStudyListOutOfTheProcessSet };
    // The test framework builds a new fixture object for each test, and with it these settings.
    // The first test depends on that when it expects no stored sets.
    PrivateSettings mSettings;
    // These pointers are not owned; TearDown() hands them to the center for deletion.
    std::vector<RankedDict*> dicts;
    // Null until open() is called, so a test that adds dictionaries alone must not touch it.
    std::unique_ptr<YomiraDocument> main;
};

// The first text is both the key of the stored startup set and its English label; the second is
// just the label that a Japanese interface shows for it.
const QString kStartup = u"Startup set"_s;
const QString kStartupInJapanese = u"起動時のセット"_s;

} // namespace

TEST_F(DictSetWindowTest, ANewUserGetsTheStartupSetAloneAndAFreeName)
{
    add({ { "a" }, { "b", 1, 0, false } });
    center().saveDictStatus();
    // This has to be checked before open(), which stores the startup set. It also shows that
    // saving the status alone creates no set.
    ASSERT_FALSE(DictSets::exists());
    open();

    EXPECT_EQ(DictSets::names(), QStringList { kStartup });
    // A stored set is one line for each dictionary: name, tab, 1 or 0, in list order. Here a is on
    // and b is off. startsWith leaves room for further lines.
    EXPECT_TRUE(DictSets::data(kStartup)->startsWith("a\t1\nb\t0\n"));
    QComboBox& popup = *main->dictSets().setPopup();
    EXPECT_EQ(popup.currentText(), kStartup);
    EXPECT_EQ(titles(popup),
        QStringList({ kStartup, u"All"_s, u"None"_s, u"Japanese"_s, u"Names Japanese"_s,
            u"Russian"_s, u"Russian Explanatory"_s, u"English Explanatory"_s, u"Chinese"_s }))
        << "no separator without stored sets";
    EXPECT_EQ(main->dictSets().setNameField()->text(), u"New set"_s);
}

// Starts in Japanese used to store a second startup set under the translated name, which the
// English interface then listed as a set of the user's.
TEST_F(DictSetWindowTest, OneStartupSetIsKeptWhateverTheInterfacesLanguage)
{
    add({ { "a" }, { "b", 1, 0, false } });
    center().saveDictStatus();
    // Copies that earlier starts in Japanese and in Russian left.
    DictSets::store(kStartupInJapanese, "a\t0\n");
    // The stale copies say that a is off, while the saved status has it on, so a startup set taken
    // from one of them would show in the flags.
    DictSets::store(u"Набор при запуске"_s, "a\t0\n");
    {
        // The translator has to exist before the window is built, since the pop-up's labels are
        // translated then.
        const yomira::test::TableTranslator japanese({ { "Startup set", kStartupInJapanese } });
        open();
        // Opening the window drops the sets stored under translated names and keeps the one under
        // the untranslated key.
        EXPECT_EQ(DictSets::names(), QStringList { kStartup });
        QComboBox& popup = *main->dictSets().setPopup();
        EXPECT_EQ(popup.currentText(), kStartupInJapanese);
        EXPECT_EQ(titles(popup).count(kStartupInJapanese), 1);
        EXPECT_EQ(popup.findText(kStartup), -1);

        // Both flags are turned round first, so that the load has to change each of them.
        setFlags("-+");
        // The translated label is traced back to the set stored under the English key, and the
        // flags go from "-+" to "+-".
        main->dictSets().loadSet(kStartupInJapanese);
        EXPECT_EQ(flags(), "+-");
        EXPECT_EQ(main->dictSets().setNameField()->text(), u"New set"_s);
        // Saving over the shown name replaces the one startup set.
        main->dictSets().setNameField()->setText(kStartupInJapanese);
        main->dictSets().saveSet();
        EXPECT_EQ(DictSets::names(), QStringList { kStartup });
        // value_or turns a missing set into a failed check, where reading an empty optional would
        // be undefined.
        EXPECT_TRUE(DictSets::data(kStartup).value_or(QByteArray()).startsWith("a\t1\nb\t0\n"));
        main->close();
        // The window has to be gone before the translator leaves this block, so that the next
        // open() builds its labels in English from the same stored settings.
        main.reset();
    }
    open();
    EXPECT_EQ(DictSets::names(), QStringList { kStartup });
    QComboBox& popup = *main->dictSets().setPopup();
    EXPECT_EQ(popup.currentText(), kStartup);
    EXPECT_EQ(popup.findText(kStartupInJapanese), -1);
    EXPECT_EQ(titles(popup).count(kStartup), 1);
}

TEST_F(DictSetWindowTest, SavingUnderOneNameTwiceKeepsOneItemAndTheNewerFlags)
{
    add({ { "a" }, { "b" } });
    DictSets::store(u"Older"_s, "a\t0\n");
    DictSets::store(u"Startup set 2"_s, "a\t0\n"); // reserved: not listed
    open();
    QComboBox& popup = *main->dictSets().setPopup();
    // Stored sets follow the built-in names, and "Older" is the one listed, so it has the last
    // place. "Startup set 2" must not come after it.
    ASSERT_EQ(popup.findText(u"Older"_s), popup.count() - 1) << "after the built-in names";
    EXPECT_EQ(popup.findText(u"Startup set 2"_s), -1);

    main->dictSets().setNameField()->setText(u"Mine"_s);
    main->dictSets().saveSet();
    setFlags("+-");
    // The field still holds "Mine" after the first save, so the second one writes over that set: b
    // goes from 1 to 0 and the pop-up gains no second item.
    main->dictSets().saveSet();
    EXPECT_EQ(titles(popup).count(u"Mine"_s), 1);
    EXPECT_EQ(popup.currentText(), u"Mine"_s);
    EXPECT_TRUE(DictSets::data(u"Mine"_s)->startsWith("a\t1\nb\t0\n"))
        << DictSets::data(u"Mine"_s)->toStdString();

    // The combo box and the set menu list the pop-up's names but "None" and separators.
    const QStringList listed = titles(*main->dictSets().dictSetCombo());
    EXPECT_TRUE(listed.contains(u"Mine"_s));
    EXPECT_TRUE(listed.contains(u"Older"_s));
    EXPECT_FALSE(listed.contains(u"None"_s));
    // Separators have an empty text, so this says that none was carried over from the pop-up.
    EXPECT_FALSE(listed.contains(QString()));
    // Equal lists mean the same names in the same order in the menu and the combo box.
    EXPECT_EQ(titles(*main->dictSets().setMenu()), listed);
    for (const QAction* item : main->dictSets().setMenu()->actions())
        EXPECT_EQ(item->isChecked(), item->text() == u"Mine"_s) << item->text().toStdString();

    const int items = popup.count();
    main->dictSets().setNameField()->clear();
    main->dictSets().saveSet();
    EXPECT_EQ(popup.count(), items) << "an empty name saves nothing";
}

TEST_F(DictSetWindowTest, AFreeNameIsFoundHoweverManyNewSetsThereAre)
{
    const struct {
        std::vector<int> taken; // -1 the plain name, n the name with n
        const char* free;
    } cases[] = {
        { {}, "New set" },
        { { -1 }, "New set 1" },
        { { -1, 2 }, "New set 1" },
        { { 1 }, "New set" },
        // All 21 names the old rule tried are taken: it answered "New set 20", and saving
        // overwrote that set.
        { { -1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 },
            "New set 21" },
    };
    for (const auto& c : cases) {
        // Each case starts from an empty map, and storeAll replaces what was stored before.
        // Without that, the fourth case would still find the plain name taken by the third.
        QVariantMap sets;
        for (const int n : c.taken)
            sets.insert(n < 0 ? u"New set"_s : u"New set %1"_s.arg(n), QByteArray("a\t1\n"));
        DictSets::storeAll(sets);
        // The plain name comes first, then the lowest free number: with the plain name and 2 taken
        // the answer is 1. The function is static, so no window is opened.
        EXPECT_EQ(DictSetControls::uniqueSetName(), QString::fromUtf8(c.free)) << c.free;
    }
}

TEST_F(DictSetWindowTest, LoadingASetAppliesItsFlagsAndShowsTheRightName)
{
    add({ { "je" }, { "ee", 0, 0, false }, { "rr", 7, 7 }, { "re", 7, 0, false } });
    center().saveDictStatus(); // the startup set: + - + -
    // The set has no line for "rr". Loading it leaves that dictionary as it was, which is why
    // "++++" becomes "-+++" in the last case.
    DictSets::store(u"Mine"_s, "je\t0\nee\t1\nre\t1\n");
    open();
    // Each case starts from flags that the load has to change. The language sets go by the pair,
    // not the source alone: "Russian" picks "re" with 7 and 0, but not "rr" with 7 and 7.
    const struct {
        const char* name;
        const char* before;
        const char* after;
        const char* shownName; // null: a free name
    } cases[] = {
        { "All", "----", "++++", nullptr },
        { "None", "++++", "----", nullptr },
        { "English Explanatory", "++++", "-+--", nullptr },
        { "Russian", "----", "---+", nullptr },
        { "Startup set", "-+-+", "+-+-", nullptr },
        { "Mine", "++++", "-+++", "Mine" },
    };
    for (const auto& c : cases) {
        setFlags(c.before);
        // The typed text must be gone after each load: a set of the user's puts its own name
        // there, a built-in one a free name.
        main->dictSets().setNameField()->setText(u"typed"_s);
        main->dictSets().loadSet(QString::fromUtf8(c.name));
        EXPECT_EQ(flags(), c.after) << c.name;
        EXPECT_EQ(main->dictSets().setNameField()->text(),
            c.shownName ? QString::fromUtf8(c.shownName) : u"New set"_s)
            << c.name;
    }
    // A name without a stored set, or none, changes nothing.
    for (const QString& name : { u"Gone"_s, QString() }) {
        // Mixed flags would give away a load that switched the dictionaries all on or all off.
        setFlags("+--+");
        main->dictSets().setNameField()->setText(u"typed"_s);
        main->dictSets().loadSet(name);
        EXPECT_EQ(flags(), "+--+");
        EXPECT_EQ(main->dictSets().setNameField()->text(), u"typed"_s);
    }
}

TEST_F(DictSetWindowTest, DeletingKeepsBuiltInNamesAndAppliesTheStartupSet)
{
    add({ { "a" }, { "b", 1, 0, false } });
    center().saveDictStatus();
    // This set is the reverse of the saved status, so a return to the startup set after the
    // deletion can be seen in the flags.
    DictSets::store(u"Mine"_s, "a\t0\nb\t1\n");
    open();
    QComboBox& popup = *main->dictSets().setPopup();
    const int items = popup.count();
    // One language set, one general set and the startup set stand for the reserved names.
    // deleteSet() takes the name from the field, and an unchanged item count shows that it
    // refused.
    for (const QString& reserved : { u"Japanese"_s, u"All"_s, u"Startup set"_s }) {
        main->dictSets().setNameField()->setText(reserved);
        main->dictSets().deleteSet();
        EXPECT_EQ(popup.count(), items) << reserved.toStdString();
    }
    EXPECT_TRUE(DictSets::data(kStartup).has_value());

    main->dictSets().loadSet(u"Mine"_s);
    // If the set did not load, the flags would already be "+-" and the check after the deletion
    // would prove nothing.
    ASSERT_EQ(flags(), "-+");
    main->dictSets().setNameField()->setText(u"Mine"_s);
    main->dictSets().deleteSet();
    EXPECT_EQ(popup.findText(u"Mine"_s), -1);
    EXPECT_FALSE(DictSets::data(u"Mine"_s).has_value());
    // The deleted set was the chosen one, so the pop-up falls back to the startup set.
    EXPECT_EQ(popup.currentText(), kStartup);
    EXPECT_EQ(flags(), "+-") << "the startup set is applied";
    EXPECT_EQ(main->dictSets().setNameField()->text(), u"New set"_s);
}

TEST_F(DictSetWindowTest, TheTemporarySetAndAStoredSetSegmentSearchTheirDictionaries)
{
    add({ { "a" }, { "b", 1, 0, false }, { "c", 7, 0 } });
    open();
    // The plug-in's set: searched by the next look-up alone, the user's flags untouched.
    DictSets::store(u"plugin"_s, "a\t0\nb\t1\n");
    main->loadTempSet(u"plugin"_s);
    main->searchWord(u"word"_s);
    ASSERT_TRUE(yomira::test::searchSettled(*main->wordSearchPage().wordSearch()));
    // The temporary set switches a off and b on. It has no line for c, which is searched by its
    // own active flag.
    EXPECT_EQ(searched(), ".ss");
    EXPECT_EQ(flags(), "+-+") << "b found something, yet stays off";
    // searched() reports a search since the last reset, so without this the marks of the first
    // look-up would stay in the second answer.
    for (RankedDict* dict : dicts)
        dict->searches = 0;
    main->searchWord(u"word"_s);
    ASSERT_TRUE(yomira::test::searchSettled(*main->wordSearchPage().wordSearch()));
    // With the temporary set gone the user's flags "+-+" decide again: a and c are searched, b is
    // not.
    EXPECT_EQ(searched(), "s.s") << "one look-up only";

    // Tag 100 + n: the stored set at place n of the key order ("Startup set" is "S...").
    for (RankedDict* dict : dicts)
        dict->searches = 0;
    DictSets::store(u"A set"_s, "a\t0\nb\t1\nc\t0\n");
    // Capitals sort before small letters, so "A set" stands before "Startup set" and "plugin". The
    // check is fatal because tag 100 below means place 0.
    ASSERT_EQ(DictSetControls::dictSetDataAtIndex(0), QByteArray("a\t0\nb\t1\nc\t0\n"));
    // searchIn() is given a tag and no word, so the word has to be in the field beforehand.
    main->wordSearchPage().searchField()->setText(u"word"_s);
    main->searchScopeSelector().searchIn(100);
    ASSERT_TRUE(yomira::test::searchSettled(*main->wordSearchPage().wordSearch()));
    // This set names all three dictionaries and has b alone on, so c is left out here, unlike with
    // the temporary set.
    EXPECT_EQ(searched(), ".s.");
    // The flags were "+-+" before this search and b is on afterwards, whereas the temporary set
    // left it off.
    EXPECT_EQ(flags(), "+++") << "without a held key the flags stay, b found something";

    // Tag 0: the set chosen in the pop-up is applied, and stays.
    for (RankedDict* dict : dicts)
        dict->searches = 0;
    main->dictSets().setPopup()->setCurrentIndex(
        main->dictSets().setPopup()->findText(u"Russian"_s));
    main->searchScopeSelector().searchIn(0);
    ASSERT_TRUE(yomira::test::searchSettled(*main->wordSearchPage().wordSearch()));
    // Only c has the pair 7 and 0 that the Russian set selects, so "+++" turns into "--+" and c
    // alone is searched.
    EXPECT_EQ(searched(), "..s");
    EXPECT_EQ(flags(), "--+");
}

TEST_F(DictSetWindowTest, TheSelectorOffersTheServedLanguagesAndIsHiddenWhenOff)
{
    add({ { "re", 7, 0 }, { "ee", 0, 0 }, { "names", 4, 1 } });
    // Both settings have to be written before open(), because the selector reads them while it is
    // being built.
    defaultsSetBoolForKey(1, u"search:showDictSets"_s);
    defaultsSetBoolForKey(1, u"dict:sCreateLangSets"_s);
    open();
    SegmentedControl& selector = *main->searchScopeSelector().searchControl();
    // The segments are read afresh at each call as "tag text", so one comparison covers number,
    // order, tags and labels.
    const auto segments = [&selector] {
        QStringList shown;
        for (int i = 0; i < selector.segmentCount(); ++i)
            shown << u"%1 %2"_s.arg(selector.segmentTag(i)).arg(selector.segment(i)->text());
        return shown;
    };
    const QStringList expected { u"0 ♡"_s, u"3 Ru"_s, u"5 EE"_s, u"1 All"_s };
    // Names dictionaries are recognised by their kind, which these fakes are not.
    EXPECT_EQ(segments(), expected);
    // The first segment opens the very menu object of the set controls, so its items and check
    // marks cannot differ from theirs.
    EXPECT_EQ(selector.segment(0)->menu(), main->dictSets().setMenu());
    // isHidden() tells about the selector itself. isVisible() would be false here, as the window
    // has not been shown.
    EXPECT_FALSE(selector.isHidden());
    main->setPage(YomiraDocument::kWordPage);
    grabWhenAsked(*main->window(), u"sets-selector-word-page"_s);

    main->initSearchInControl();
    EXPECT_EQ(segments(), expected) << "a rerun does not pile segments up";

    defaultsSetBoolForKey(0, u"dict:sCreateLangSets"_s);
    main->initSearchInControl();
    // Without language sets the segments tagged 3 and 5 go, while those tagged 0 and 1 do not
    // depend on the dictionaries' languages and stay.
    EXPECT_EQ(segments(), QStringList({ u"0 ♡"_s, u"1 All"_s }));

    defaultsSetBoolForKey(0, u"search:showDictSets"_s);
    main->initSearchInControl();
    EXPECT_TRUE(selector.isHidden());
    EXPECT_EQ(selector.segmentCount(), 2) << "hidden, it keeps its segments";
}

TEST_F(DictSetWindowTest, PairButtonsFollowTheMostUsedPairs)
{
    // The pair of the "je" rows has three dictionaries, 7 and 0 has two, 1 and 1 has one. Only the
    // first gets a button besides the two fixed ones, pair-2 and pair-1.
    add({ { "je1" }, { "re1", 7, 0 }, { "je2" }, { "jj", 1, 1 }, { "re2", 7, 0 }, { "je3" } });
    open();
    QWidget view;
    view.resize(200, 80);
    main->searchScopeSelector().createDictSelectorInView(view);
    QStringList buttons;
    for (const QToolButton* button : view.findChildren<QToolButton*>())
        buttons << button->objectName();
    EXPECT_EQ(
        buttons, QStringList({ u"pair-2"_s, u"pair-1"_s, u"pair%1"_s.arg(packLangPair(1, 0)) }));
    // Buttons are found by object name, "pair" followed by the packed languages, so a change to
    // packLangPair changes the names as well.
    const auto* pair = view.findChild<QToolButton*>(u"pair%1"_s.arg(packLangPair(1, 0)));
    ASSERT_NE(pair, nullptr);
    EXPECT_FALSE(pair->icon().isNull());
    // The button ends at 48 + 22 = 70 and so still fits the view's height of 80.
    EXPECT_EQ(pair->geometry(), QRect(4, 48, 52, 22)) << "third in the first column";
    // The window's own buttons, beside the dictionaries table.
    EXPECT_EQ(main->dictionariesPage().dictSelectorView()->findChildren<QToolButton*>().size(), 3);
    main->setPage(YomiraDocument::kDictionariesPage);
    main->window()->show();
    grabWhenAsked(*main->window(), u"sets-dictionaries-page"_s);
}

TEST_F(DictSetWindowTest, APairButtonSwitchesItsPairByHowManyAreActive)
{
    // Four dictionaries share a pair and one has another, so the last flag shows whether a pair's
    // button touches a foreign dictionary.
    add({ { "je1" }, { "je2" }, { "je3" }, { "je4" }, { "re", 7, 0 } });
    open();
    QWidget view;
    view.resize(200, 200);
    main->searchScopeSelector().createDictSelectorInView(view);
    auto* pair = view.findChild<QToolButton*>(u"pair%1"_s.arg(packLangPair(1, 0)));
    ASSERT_NE(pair, nullptr);
    // The button's state counts only when the pair is partly active; with none or all active the
    // flags alone decide. The last character is the same before and after in each case.
    const struct {
        const char* before;
        bool buttonOn;
        const char* after;
    } cases[] = {
        { "-----", false, "++++-" }, // none active: on whatever the button shows
        { "++++-", true, "-----" }, // all active: off
        { "++---", true, "++++-" }, // two of four: the button decides
        { "++--+", false, "----+" },
    };
    for (const auto& c : cases) {
        setFlags(c.before);
        // setChecked() does not emit clicked, so the state is set by hand and activateLang() is
        // then called directly, as after a click.
        pair->setChecked(c.buttonOn);
        main->searchScopeSelector().activateLang(*pair);
        EXPECT_EQ(flags(), c.after) << c.before << " " << c.buttonOn;
    }
    auto* none = view.findChild<QToolButton*>(u"pair-1"_s);
    auto* all = view.findChild<QToolButton*>(u"pair-2"_s);
    // The last case left "----+", so this button has to reach beyond the pair and switch off the
    // fifth dictionary too.
    main->searchScopeSelector().activateLang(*none);
    EXPECT_EQ(flags(), "-----");
    // Starting from all off, the other fixed button switches on both pairs.
    main->searchScopeSelector().activateLang(*all);
    EXPECT_EQ(flags(), "+++++");
}
