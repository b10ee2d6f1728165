// The dictionaries table's rows: cells and markers, sorting that survives a relaunch, dragging
// rows to reorder the set, the editable name, and deleting or moving dictionaries aside.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QDataStream>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLocale>
#include <QMimeData>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "DictCenterSupport.h"
#include "FakeDict.h"
#include "dictset/DictOwner.h"
#include "mainwindow/dictionaries/DictListData.h"
#include "support/QStringPrinters.h"
#include "support/TestSupport.h"
#include "util/process/Defaults.h"

using namespace Qt::StringLiterals;

namespace {

// A fake dictionary whose data size and creation date the table shows.
class SizedDict : public FakeDict {
public:
    SizedDict(const Description& description, int64_t size, std::string date)
        : FakeDict(description)
        , mSize(size)
        , mDate(std::move(date))
    {
    }
    int64_t GetDataSize() override { return mSize; }
    // snprintf cuts a long date to the caller's buffer and still ends it with a zero. The result
    // is true even for an empty date.
    bool GetCreationDate(char* text, int64_t size) override
    {
        std::snprintf(text, static_cast<size_t>(size), "%s", mDate.c_str());
        return true;
    }

private:
    int64_t mSize;
    std::string mDate;
};

// The process's default locale for a test's life.
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(mEarlier); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

private:
    // A default-constructed QLocale is a copy of the current default. As a member it is
    // initialised before the constructor's body runs, so it holds the locale from before
    // setDefault.
    QLocale mEarlier;
};

// A fake dictionary whose file named a title.
class TitledDict : public FakeDict {
public:
    TitledDict(const Description& description, const char* title)
        : FakeDict(description)
    {
        SetTitle(title);
    }
};

class DictListDataTest : public CenterTest {
protected:
    // The set owns the dictionary; the pointer returned is only borrowed and dangles once a test
    // deletes that dictionary. Nothing here announces the change, so a table built earlier needs
    // doSort() or the dictListIsModified signal to list the new row.
    CZDict* add(FakeDict::Description description)
    {
        auto dict = std::make_unique<FakeDict>(description);
        CZDict* added = dict.get();
        center().owner().AddDict(std::move(dict));
        return added;
    }
    CZDict* addSized(const std::string& name, int64_t size, const std::string& date)
    {
        auto dict = std::make_unique<SizedDict>(
            FakeDict::Description { "/nowhere/" + name, name }, size, date);
        CZDict* added = dict.get();
        center().owner().AddDict(std::move(dict));
        return added;
    }
    // A dictionary file of the Dicts folder, listed.
    CZDict* addFile(const std::string& name)
    {
        // Both files really exist on disk, because the deletion tests check what becomes of them.
        // The word "data" in the first lets a test tell this file from an older copy.
        const auto path = dicts() / name;
        std::ofstream(path) << "data\n";
        std::ofstream(path.string() + ".idxn") << "index\n";
        return add({ path.string(), name });
    }
    // The names of the rows, top to bottom.
    QStringList rowNames(const DictListData& rows) const
    {
        // Names are read through the model, so they come in the table's current sorting, while
        // setNames reads the set directly. Comparing the two shows whether a drag changed the set
        // and not just the view.
        QStringList names;
        for (int row = 0; row < rows.rowCount(); ++row)
            names << rows.data(rows.index(row, DictListData::kName), Qt::DisplayRole).toString();
        return names;
    }
    // The names in the set's order.
    QStringList setNames()
    {
        QStringList names;
        for (int index = 0; index < center().countDicts(); ++index)
            names << QString::fromUtf8(center().getDict(index)->GetName());
        return names;
    }
    static std::unique_ptr<QMimeData> dragData(const QList<int>& rows)
    {
        // The pasteboard format is a QList<int> of row numbers as QDataStream writes it. A change
        // to what DictListData reads has to be matched here.
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << rows;
        auto data = std::make_unique<QMimeData>();
        data->setData(DictListData::kPasteboardType, bytes);
        return data;
    }
};

TEST_F(DictListDataTest, CellsShowEachColumnAndANotIndexedDictionaryOnlyItsNumberAndNA)
{
    // Digit grouping and the date's form come from the default locale, so it is fixed for the
    // whole test; the machine's own could give other texts.
    const DefaultLocale british(QLocale(QLocale::English, QLocale::UnitedKingdom));
    CZDict* words = addSized("words", 1234567, "Mar 5 2024");
    words->SetCount(1234567);
    CZDict* examples = addSized("examples", 10, "Jan 1 2020");
    examples->SetKind(DictKind::Examples);
    // An odd count shows the rounding: 11 lines at two per example give 5.
    examples->SetCount(11);
    // The description says English, yet the language cell below must show 102: for this kind the
    // kind decides, not the description.
    CZDict* wadoku = add({ "/nowhere/wadoku", "wadoku", DictLanguage::Japanese, DictLanguage::English,
        DictKind::Wadoku });
    // The last two flags set this row apart from the others. It keeps its number and "N/A", and
    // its name and word count stay empty.
    add({ "/nowhere/later", "later", DictLanguage::Japanese, DictLanguage::English, DictKind::Edict,
        true, false });
    wadoku->SetCount(0);
    // Rows come in the order the dictionaries were added, counted from 0, while the number column
    // counts from 1: row 3 shows "4".
    DictListData rows(center());

    struct Cell {
        int row;
        int column;
        QString text;
    };
    const std::vector<Cell> cells {
        { 0, DictListData::kIndex, u"1"_s },
        { 0, DictListData::kName, u"words"_s },
        { 0, DictListData::kSize, u"1,234,567"_s },
        { 0, DictListData::kWord, u"1,234,567"_s },
        { 0, DictListData::kDate, u"  05/03/2024"_s },
        { 0, DictListData::kLang, u"1 0"_s },
        { 0, DictListData::kType, u"●"_s },
        { 1, DictListData::kWord, u"5"_s }, // example sentences take two lines each
        { 2, DictListData::kWord, u"-"_s },
        { 2, DictListData::kLang, u"1 102"_s }, // Wadoku translates into German
        { 3, DictListData::kIndex, u"4"_s },
        { 3, DictListData::kName, QString() },
        { 3, DictListData::kWord, QString() },
        { 3, DictListData::kType, u"N/A"_s },
    };
    for (const Cell& cell : cells) {
        EXPECT_EQ(rows.data(rows.index(cell.row, cell.column), Qt::DisplayRole).toString(), cell.text)
            << "row " << cell.row << " column " << DictListData::columnKey(cell.column).toStdString();
    }
    EXPECT_EQ(rows.data(rows.index(0, DictListData::kActive), Qt::CheckStateRole), Qt::Checked);
    // An invalid value for the check state means no check box is drawn, which differs from an
    // unchecked one.
    EXPECT_FALSE(rows.data(rows.index(3, DictListData::kActive), Qt::CheckStateRole).isValid());
    EXPECT_EQ(rows.headerData(DictListData::kName, Qt::Horizontal, Qt::UserRole), u"name"_s);
}

TEST_F(DictListDataTest, DatesShowInTheLocalesShortFormWhateverTheDictionaryWrote)
{
    struct Case {
        const char* written;
        QString british;
        QString german;
    };
    // Every expected text starts with two blanks, even for an empty date. What cannot be read as a
    // real day stays as written, so 30 February comes out the same in both locales.
    const std::vector<Case> cases {
        { "2021-02-03", u"  03/02/2021"_s, u"  03.02.21"_s }, // a header's "Created:"
        { "Dec 15, 2026", u"  15/12/2026"_s, u"  15.12.26"_s }, // the file's date
        { "Mar 5 2024", u"  05/03/2024"_s, u"  05.03.24"_s },
        { "5 Mar 2012", u"  05/03/2012"_s, u"  05.03.12"_s }, // a first line's "5Mar2012"
        { "20200131", u"  31/01/2020"_s, u"  31.01.20"_s },
        { "2021-02-30", u"  2021-02-30"_s, u"  2021-02-30"_s }, // no such day: as written
        { "ver. 1.2", u"  ver. 1.2"_s, u"  ver. 1.2"_s },
        { "", u"  "_s, u"  "_s },
    };
    for (const Case& row : cases) {
        {
            // The inner block ends the British locale before the German one is set, so the German
            // object saves, and later restores, the process's own default.
            const DefaultLocale british(QLocale(QLocale::English, QLocale::UnitedKingdom));
            EXPECT_EQ(DictListData::dateCellText(QString::fromUtf8(row.written)), row.british)
                << row.written;
        }
        const DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_EQ(DictListData::dateCellText(QString::fromUtf8(row.written)), row.german)
            << row.written;
    }
}

TEST_F(DictListDataTest, EveryTypeMarkIsDrawnByAFontTheSetUpInstalls)
{
    // A mark none of them has shows as a box.
    const QStringList installed { u"DejaVu Sans"_s, u"Noto Sans CJK JP"_s };
    QStringList present;
    for (const QString& family : installed) {
        if (QFontDatabase::hasFamily(family))
            present << family;
    }
    // With no font of the list present nothing could be proved, so the test is skipped. With only
    // one present, that one has to draw every mark.
    if (present.isEmpty())
        GTEST_SKIP() << "neither DejaVu Sans nor Noto Sans CJK JP is installed";
    for (const DictStorage storage : { DictStorage::TextLines, DictStorage::UniversalWithCatalog,
             DictStorage::Universal, DictStorage::Epwing, DictStorage::Mdic, DictStorage::Dictd,
             DictStorage::StarDict, DictStorage::Other }) {
        const QString mark = DictListData::storageMarker(storage);
        ASSERT_FALSE(mark.isEmpty());
        // The mark is read as a whole code point, because one outside the basic plane takes two
        // QChars. The assertion above comes first since front() on an empty list is undefined.
        const char32_t character = mark.toUcs4().front();
        bool drawn = false;
        for (const QString& family : present)
            drawn = drawn || QFontMetrics(QFont(family)).inFontUcs4(character);
        EXPECT_TRUE(drawn) << "U+" << std::hex << static_cast<uint32_t>(character);
    }
}

TEST_F(DictListDataTest, ADictionaryWithoutATitleShowsItsNameAsTitle)
{
    // The three titles are an empty one, a real one and one of blanks only. The last must count as
    // missing too, or the cell would look empty.
    center().owner().AddDict(std::make_unique<TitledDict>(
        FakeDict::Description { "/nowhere/smalledict", "smalledict" }, ""));
    center().owner().AddDict(std::make_unique<TitledDict>(
        FakeDict::Description { "/nowhere/jmdict", "jmdict" }, "JMdict (English)"));
    center().owner().AddDict(
        std::make_unique<TitledDict>(FakeDict::Description { "/nowhere/blank", "blank" }, "  "));
    DictListData rows(center());
    const auto title
        = [&](int row) { return rows.data(rows.index(row, DictListData::kTitle), Qt::DisplayRole); };
    EXPECT_EQ(title(0), u"smalledict"_s);
    EXPECT_EQ(title(1), u"JMdict (English)"_s);
    EXPECT_EQ(title(2), u"blank"_s);
}

TEST_F(DictListDataTest, SortingByAColumnIsSavedAndANewTableSortsTheSameWay)
{
    // Size, name and date each put these three in an order of their own. Sorted as text, the dates
    // would give Dec, Feb, Jan and so alpha first; in time Beta of 2021 comes first.
    addSized("Beta", 300, "Jan 9 2021");
    addSized("alpha", 100, "Dec 1 2023");
    addSized("gamma", 200, "Feb 2 2022");
    {
        // This table is gone before the next one is made, so the order can pass between them only
        // through the stored preferences.
        DictListData rows(center());
        // Nothing stored yet: the set's order, in which rows can be dragged.
        rows.loadSortDescriptors();
        EXPECT_TRUE(rows.isSortedByIndex());
        EXPECT_EQ(rowNames(rows), (QStringList { u"Beta"_s, u"alpha"_s, u"gamma"_s }));
        rows.sort(DictListData::kSize, Qt::AscendingOrder);
        EXPECT_EQ(rowNames(rows), (QStringList { u"alpha"_s, u"gamma"_s, u"Beta"_s }));
        // Names sort ignoring case; the earlier column stays the second descriptor.
        rows.sort(DictListData::kName, Qt::DescendingOrder);
        // With case respected, "Beta" would sort before "alpha" and descending order would end in
        // Beta; ignoring case it ends in alpha.
        EXPECT_EQ(rowNames(rows), (QStringList { u"gamma"_s, u"Beta"_s, u"alpha"_s }));
        // The newest column goes in front and the earlier ones move back as tie-breakers: index at
        // first, then size before it, then name before both.
        EXPECT_EQ(rows.sortDescriptors(),
            (std::vector<DictListData::SortDescriptor> {
                { u"name"_s, false }, { u"size"_s, true }, { u"index"_s, true } }));
    }
    DictListData relaunched(center());
    relaunched.loadSortDescriptors();
    EXPECT_EQ(rowNames(relaunched), (QStringList { u"gamma"_s, u"Beta"_s, u"alpha"_s }));

    // Dates sort in time.
    relaunched.sort(DictListData::kDate, Qt::AscendingOrder);
    EXPECT_EQ(rowNames(relaunched), (QStringList { u"Beta"_s, u"gamma"_s, u"alpha"_s }));

    // Entries without a known column are skipped.
    defaultsSetObjectForKey(QVariantList { QVariantMap { { u"key"_s, u"colour"_s } },
                                QVariantMap { { u"key"_s, u"size"_s }, { u"asc"_s, false } } },
        DictListData::kSavedDescriptorsKey);
    relaunched.loadSortDescriptors();
    // The "colour" entry falls out and the descending size remains: 300, 200, 100.
    EXPECT_EQ(rowNames(relaunched), (QStringList { u"Beta"_s, u"gamma"_s, u"alpha"_s }));
}

TEST_F(DictListDataTest, DraggingReordersTheSetOnlyWhileSortedByIndex)
{
    for (const char* name : { "a", "b", "c", "d", "e" })
        add({ std::string("/nowhere/") + name, name });
    DictListData rows(center());
    QSignalSpy moved(&rows, &DictListData::rowsMovedTo);

    // Sorted by name the rows read a to e, just as in the set's own order. The refusal must
    // therefore come from the sort column, not from a visible difference in order.
    rows.sort(DictListData::kName, Qt::AscendingOrder);
    const auto rowsTwoAndThree = dragData({ 2, 3 });
    EXPECT_FALSE(rows.canDropMimeData(rowsTwoAndThree.get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_EQ(rows.supportedDragActions(), Qt::IgnoreAction);

    rows.sort(DictListData::kIndex, Qt::AscendingOrder);
    struct Refused {
        const char* why;
        QList<int> dragged;
        int row;
        bool onARow;
    };
    // A row of -1 with a valid parent means a drop onto a row, not between two. Dropping rows 2
    // and 3 at 2 or 3 would leave them where they are, so that is refused too.
    for (const Refused& drop : std::vector<Refused> {
             { "on a row", { 2, 3 }, -1, true },
             { "at the first dragged row", { 2, 3 }, 2, false },
             { "just after the first dragged row", { 2, 3 }, 3, false },
         }) {
        const auto data = dragData(drop.dragged);
        const QModelIndex parent = drop.onARow ? rows.index(0, 0) : QModelIndex();
        EXPECT_FALSE(rows.canDropMimeData(data.get(), Qt::MoveAction, drop.row, 0, parent)) << drop.why;
    }
    // This data lacks the table's own type, as a drag from elsewhere would; it must be refused
    // even though its text looks like a row number.
    QMimeData foreign;
    foreign.setText(u"2"_s);
    EXPECT_FALSE(rows.dropMimeData(&foreign, Qt::MoveAction, 0, 0, {}));
    QMimeData garbled;
    // Two bytes are too few even for the length that starts a serialised list, so reading the rows
    // fails and the drop has to be refused.
    garbled.setData(DictListData::kPasteboardType, "\x01\x02");
    EXPECT_FALSE(rows.dropMimeData(&garbled, Qt::MoveAction, 0, 0, {}));
    EXPECT_EQ(setNames(), (QStringList { u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s }));

    // Earlier announcements are dropped so that the comparison below sees only the one made by
    // this drop, which must name the table as its sender.
    posters.clear();
    ASSERT_TRUE(rows.dropMimeData(rowsTwoAndThree.get(), Qt::MoveAction, 0, 0, {}));
    // Rows 2 and 3, c and d, move in front of row 0 and keep their order between them.
    EXPECT_EQ(setNames(), (QStringList { u"c"_s, u"d"_s, u"a"_s, u"b"_s, u"e"_s }));
    EXPECT_EQ(rowNames(rows), setNames());
    // In the settings at once, where the command-line search reads the window's order.
    EXPECT_EQ(defaultsObjectForKey(u"CDictOwner:dictsStatusList"_s).toByteArray(),
        "c\t1\nd\t1\na\t1\nb\t1\ne\t1\n");
    ASSERT_EQ(moved.size(), 1);
    // The signal carries the first row where the dragged ones landed and how many there are: row
    // 0, two rows.
    EXPECT_EQ(moved.front(), (QVariantList { 0, 2 }));
    EXPECT_EQ(posters, std::vector<QObject*> { &rows });

    // Past the last row: the dragged row goes last.
    ASSERT_TRUE(rows.dropMimeData(dragData({ 0 }).get(), Qt::MoveAction, -1, -1, {}));
    EXPECT_EQ(setNames(), (QStringList { u"d"_s, u"a"_s, u"b"_s, u"e"_s, u"c"_s }));
    // A row of -1 without a parent means the space below the rows. Once c is taken out, four rows
    // remain, so it lands at row 4, and one row was moved.
    EXPECT_EQ(moved.back(), (QVariantList { 4, 1 }));
}

TEST_F(DictListDataTest, TheNameIsKeptInThePreferencesUnderItsPathAndResetByAnEmptyName)
{
    CZDict* dict = addFile("jp-edict");
    DictListData rows(center());
    const QModelIndex name = rows.index(0, DictListData::kName);
    // The key uses the path relative to the Dicts folder, not the name shown, so it stays the same
    // while the name is edited.
    const QString key = u"dictNames/jp-edict"_s;

    ASSERT_TRUE(rows.setData(name, u"My words"_s, Qt::EditRole));
    EXPECT_EQ(defaultsObjectForKey(key).toString(), u"My words"_s);
    EXPECT_STREQ(dict->GetName(), "My words");
    EXPECT_EQ(posters, std::vector<QObject*> { &rows });

    // The stored text stays whole; the name is cut before a character that would not fit.
    const QString longName(30, u'辞');
    rows.setData(name, longName, Qt::EditRole);
    EXPECT_EQ(defaultsObjectForKey(key).toString(), longName);
    // Each of these characters takes 3 bytes in UTF-8: 21 make 63 bytes and a 22nd would make 66.
    // Cutting at a byte count alone could leave half a character at the end.
    EXPECT_EQ(QString::fromUtf8(dict->GetName()), QString(21, u'辞'));

    rows.setData(name, QString(), Qt::EditRole);
    // An empty name removes the entry instead of storing an empty text, and the dictionary returns
    // to the name of its file.
    EXPECT_FALSE(defaultsObjectForKey(key).isValid());
    EXPECT_STREQ(dict->GetName(), "jp-edict");

    // A name in a folder: the key's '/' does not make a group of the preferences.
    std::filesystem::create_directories(dicts() / "ru");
    std::ofstream(dicts() / "ru" / "slovar") << "x\n";
    CZDict* nested = add({ (dicts() / "ru" / "slovar").string(), "slovar" });
    // The table was built before this dictionary was added and nothing announced it, so without
    // this call there would be no row 1 to edit.
    rows.doSort();
    rows.setData(rows.index(1, DictListData::kName), u"Словарь"_s, Qt::EditRole);
    // The '/' of "ru/slovar" is stored as %2F, which keeps the whole path in one key below
    // dictNames.
    EXPECT_EQ(defaultsObjectForKey(u"dictNames/ru%2Fslovar"_s).toString(), u"Словарь"_s);
    EXPECT_EQ(QString::fromUtf8(nested->GetName()), u"Словарь"_s);
}

TEST_F(DictListDataTest, TheActiveColumnSetsTheFlagAndAnnouncesIt)
{
    CZDict* dict = add({ "/nowhere/a", "a" });
    DictListData rows(center());
    ASSERT_TRUE(
        rows.setData(rows.index(0, DictListData::kActive), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(dict->IsActive());
    EXPECT_EQ(posters, std::vector<QObject*> { &rows });
    // The flag is written to the stored list at once, as the name, a tab, 0 or 1 and a line break.
    EXPECT_EQ(defaultsObjectForKey(u"CDictOwner:dictsStatusList"_s).toByteArray(), "a\t0\n");
    // What a drag leaves behind in the view is never written into the rows.
    EXPECT_FALSE(
        rows.setItemData(rows.index(0, DictListData::kName), { { Qt::EditRole, QVariant() } }));
    EXPECT_STREQ(dict->GetName(), "a");
}

TEST_F(DictListDataTest, RowsFollowTheSetWhenItChanges)
{
    add({ "/nowhere/a", "a" });
    DictListData rows(center());
    EXPECT_EQ(rows.rowCount(), 1);
    add({ "/nowhere/b", "b" });
    // The signal is sent by hand because add() hands the dictionary to the owner without
    // announcing it.
    emit center().dictListIsModified(nullptr);
    EXPECT_EQ(rowNames(rows), (QStringList { u"a"_s, u"b"_s }));
    center().deleteDictAtIndex(0);
    // Between the deletion and the signal the table still remembers two rows. The count must
    // already be 1, and asking for the row beyond gives -1, not the number of a dictionary that is
    // gone.
    EXPECT_EQ(rows.rowCount(), 1); // a stale row is never shown
    EXPECT_EQ(rows.dictNumAtRow(1), -1);
    emit center().dictListIsModified(nullptr);
    EXPECT_EQ(rowNames(rows), QStringList { u"b"_s });
}

TEST_F(DictListDataTest, ProtectedDictionariesCannotBeDeleted)
{
    struct Case {
        std::string path;
        std::string name;
        DictKindCode kind;
        bool deletable;
    };
    // File names are appended without a separator, so the folder's string has to end in one.
    const std::string inside = gDictsFolder;
    // Rows are paired to show what decides. "edict2" has the kind of "words" and is protected by
    // its name; the last row repeats the name and kind of the first and is protected by lying
    // outside the folder; "book" and "mdict" are protected by their kind.
    const std::vector<Case> cases {
        { inside + "words", "words", DictKind::Edict, true },
        { inside + "kanjidic2", "kanjidic2", DictKind::Kanjidic, false },
        { inside + "KANJIDIC", "KANJIDIC", DictKind::Kanjidic, false },
        { inside + "edict2", "edict2", DictKind::Edict, false },
        { inside + "UserDict.txt", "UserDict", DictKind::User, false },
        { inside + "book", "book", DictKind::Epwing, false },
        { inside + "mdict", "mdict", DictKind::Mdic, false },
        { "/usr/share/edict/words", "words", DictKind::Edict, false },
    };
    for (const Case& c : cases) {
        // The dictionary is not added to the set: the answer depends on the dictionary alone.
        const FakeDict dict({ c.path, c.name, DictLanguage::Japanese, DictLanguage::English, c.kind });
        EXPECT_EQ(DictListData::canDeleteDict(&dict), c.deletable) << c.path;
    }
    EXPECT_FALSE(DictListData::canDeleteDict(nullptr));
}

TEST_F(DictListDataTest, TheQuestionDecidesBetweenMovingDeletingAndNothing)
{
    DictListData rows(center());
    QStringList asked;
    // The question reads this variable by reference, so each part of the test picks its answer by
    // assigning to it before the call.
    int answer = DictListData::kCancel;
    rows.setDeleteQuestion([&](const QString& name) {
        asked << name;
        return answer;
    });
    const auto unused = dicts() / "Unused";

    // Cancel touches nothing.
    CZDict* kept = addFile("kept");
    // The table was built while the set was empty. The action still works because it is given a
    // path, not a row.
    EXPECT_FALSE(rows.deleteDictAction(QString::fromStdString(kept->GetPath())));
    EXPECT_EQ(asked, QStringList { u"kept"_s });
    EXPECT_TRUE(std::filesystem::exists(dicts() / "kept"));
    EXPECT_EQ(center().countDicts(), 1);

    // Move replaces an older copy in Unused; the ".idxn" goes along.
    std::filesystem::create_directories(unused);
    std::ofstream(unused / "moved") << "older\n";
    CZDict* moved = addFile("moved");
    answer = DictListData::kMove;
    EXPECT_TRUE(rows.deleteDictAction(QString::fromStdString(moved->GetPath())));
    EXPECT_FALSE(std::filesystem::exists(dicts() / "moved"));
    std::ifstream copy(unused / "moved");
    std::string line;
    std::getline(copy, line);
    // "data" is what addFile wrote; "older" here would mean the copy already in Unused had been
    // kept.
    EXPECT_EQ(line, "data");
    EXPECT_TRUE(std::filesystem::exists(unused / "moved.idxn"));

    // Delete removes the file and its index files.
    CZDict* deleted = addFile("deleted");
    // A second index file beside the ".idxn" shows that deleting takes every index file along, not
    // just the one addFile makes.
    std::ofstream(dicts() / "deleted.idxl") << "lines\n";
    answer = DictListData::kDelete;
    EXPECT_TRUE(rows.deleteDictAction(QString::fromStdString(deleted->GetPath())));
    for (const char* name : { "deleted", "deleted.idxn", "deleted.idxl" })
        EXPECT_FALSE(std::filesystem::exists(dicts() / name)) << name;
    EXPECT_EQ(setNames(), QStringList { u"kept"_s });

    // A path that names no dictionary asks nothing.
    asked.clear();
    // False is the same result as for a cancelled question, so the empty list of questions is what
    // tells the two apart.
    EXPECT_FALSE(rows.deleteDictAction(u"/nowhere/else"_s));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(DictListDataTest, ALinkIsRemovedAsItselfAndAFailedMoveLeavesTheFilesButUnloads)
{
    yomira::test::TempDir outside;
    // The target lies outside the Dicts folder, so its survival shows that the link was removed
    // and not followed.
    const auto target = outside.file("precious");
    std::ofstream(target) << "keep me\n";
    std::filesystem::create_symlink(target, dicts() / "linked");
    CZDict* linked = add({ (dicts() / "linked").string(), "linked" });
    DictListData rows(center());
    rows.setDeleteQuestion([](const QString&) { return DictListData::kDelete; });
    EXPECT_TRUE(rows.deleteDictAction(QString::fromStdString(linked->GetPath())));
    // is_symlink looks at the link itself, whereas exists would follow it and speak of the target.
    EXPECT_FALSE(std::filesystem::is_symlink(dicts() / "linked"));
    EXPECT_TRUE(std::filesystem::exists(target));

    // "Unused" cannot be made: a file of that name is in the way.
    std::ofstream(dicts() / "Unused") << "not a folder\n";
    addFile("stays");
    // The file was added after the table was built, so the rows are rebuilt before row 0 is used.
    rows.doSort();
    QStringList failed;
    QObject::connect(&rows, &DictListData::removalFailed, [&failed](const QString& path) { failed << path; });
    rows.setDeleteQuestion([](const QString&) { return DictListData::kMove; });
    const int removed = rows.deleteSelectedRows({ 0 });
    // The count is of dictionaries taken out of the set, so it is 1 although the file could not be
    // moved. The failure is reported only through removalFailed, with the full path of the file
    // left behind.
    EXPECT_EQ(removed, 1);
    EXPECT_TRUE(std::filesystem::exists(dicts() / "stays"));
    EXPECT_EQ(center().countDicts(), 0);
    EXPECT_EQ(failed, QStringList { QString::fromStdString((dicts() / "stays").string()) });
}

} // namespace
