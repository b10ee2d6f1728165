/*
 * Presents the dictionary set as a table that can be sorted, edited and reordered by dragging.
 * mDictIndexes holds the row order as dictionary numbers, so a cell goes from row to number to
 * dictionary, and its column key then picks the shown text or the sort value. Changes are made in
 * the DictCenter and announced through its signal, which leads back to reload() here. Dragging
 * depends on the ascending index order, where row and number are the same.
 */
#include "mainwindow/dictionaries/DictListData.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <set>

#include <QCoreApplication>
#include <QDataStream>
#include <QDate>
#include <QIODevice>
#include <QLocale>
#include <QLoggingCategory>
#include <QMimeData>
#include <QStringList>

#include "dictset/DictCenter.h"
#include "dictset/DictStorage.h"
#include "dictset/InstallAlerts.h"
#include "engine/dict/ZDict.h"
#include "japanese/EncodingConversion.h"
#include "util/files/DataFolder.h"
#include "util/process/Defaults.h"
#include "util/text/CStrings.h"

Q_LOGGING_CATEGORY(lcDictList, "yomira.dictlist")

namespace {

// The keys in column order.
const std::array<QString, DictListData::kColumnCount> kKeys {
    QStringLiteral("index"),
    QStringLiteral("name"),
    QStringLiteral("size"),
    QStringLiteral("word"),
    QStringLiteral("active"),
    QStringLiteral("date"),
    QStringLiteral("title"),
    QStringLiteral("lang"),
    QStringLiteral("type"),
};

// The header titles in column order.
const char* const kTitles[DictListData::kColumnCount] = {
    QT_TRANSLATE_NOOP("DictListData", "#"),
    QT_TRANSLATE_NOOP("DictListData", "Name"),
    QT_TRANSLATE_NOOP("DictListData", "Size"),
    QT_TRANSLATE_NOOP("DictListData", "Words"),
    QT_TRANSLATE_NOOP("DictListData", "On"),
    QT_TRANSLATE_NOOP("DictListData", "Date"),
    QT_TRANSLATE_NOOP("DictListData", "Title"),
    QT_TRANSLATE_NOOP("DictListData", "Lang"),
    QT_TRANSLATE_NOOP("DictListData", "Type"),
};

// Names that begin so are the program's own or the kanji data: never deleted.
const char* const kProtectedNames[]
    = { "UserDict", "main.word", "kanjiSamples", "kanjidic", "edict" };

std::optional<QString> decoded(const char* text, CFStringEncoding encoding)
{
    return createCFStringFromBytes(text, static_cast<int64_t>(std::strlen(text)), encoding);
}

// The first encoding that decodes the bytes wins, so the order of the list matters: UTF-8 rejects
// most text of other encodings, while a single-byte one such as Windows Cyrillic accepts nearly
// anything and would hide those after it. Null text, or text that none can decode, gives an empty
// string.
QString decodedFirst(const char* text, std::initializer_list<CFStringEncoding> encodings)
{
    if (!text)
        return {};
    for (const CFStringEncoding encoding : encodings) {
        if (std::optional<QString> string = decoded(text, encoding))
            return *string;
    }
    return {};
}

QString thousands(int64_t number)
{
    char text[kNumberTextSize];
    return QString::fromLatin1(formatThousands(number, text));
}

// Example sentences take two lines each.
int64_t wordCount(const CZDict& dict)
{
    // 301 lines of examples count as 150.
    const int64_t count = dict.GetCount();
    return DictListData::isKind(dict, DictKind::Examples) ? count / 2 : count;
}

// The dictionary's date as its file or header gives it ("2021-02-03", "Dec 15, 2026",
// "5 Mar 2012"); invalid when it reads as none of those.
QDate creationDay(const QString& text)
{
    // Month names are matched in the C locale, so "Dec" reads the same under any user language.
    // Runs of blanks are collapsed first, which lets "Dec  5, 2026" match "MMM d, yyyy".
    static const char* const kFormats[]
        = { "yyyy-M-d", "MMM d, yyyy", "MMM d yyyy", "d MMM yyyy", "yyyyMMdd" };
    const QString simplified = text.simplified();
    for (const char* format : kFormats) {
        const QDate day = QLocale::c().toDate(simplified, QLatin1String(format));
        if (day.isValid())
            return day;
    }
    return {};
}

QString creationDateText(CZDict& dict)
{
    // Zeroed, so that a dictionary that writes no date leaves an empty string.
    char date[256] = {};
    dict.GetCreationDate(date, sizeof date);
    return QString::fromUtf8(date);
}

// Descriptors compare strings as they are, numbers as numbers; an absent value comes first.
int compareValues(const QVariant& left, const QVariant& right)
{
    // Two absent values are equal (0 - 0); an absent left gives 0 - 1 = -1, an absent right 1 - 0
    // = 1.
    if (!left.isValid() || !right.isValid())
        return int(left.isValid()) - int(right.isValid());
    if (left.typeId() == QMetaType::QString && right.typeId() == QMetaType::QString)
        return left.toString().compare(right.toString());
    // Values that cannot be ordered count as equal, which leaves the decision to the next
    // descriptor.
    const QPartialOrdering order = QVariant::compare(left, right);
    return order == QPartialOrdering::Less ? -1 : order == QPartialOrdering::Greater ? 1 : 0;
}

} // namespace

DictListData::DictListData(DictCenter& center, QObject* parent)
    : QAbstractTableModel(parent)
    , mCenter(center)
    , mDeleteQuestion([](const QString& name) {
        const QByteArray message = QCoreApplication::translate("DictListData",
            "Do you want to delete '%1' dictionary or  moved it into subdirectory "
            "'Dicts/Unused'?")
                                       .arg(name)
                                       .toUtf8();
        // The result reaches the deleting methods unchanged. They compare it with kCancel and
        // kMove and treat any other value as Delete.
        return runAlertWithButtons(message.constData(),
            QCoreApplication::translate("DictListData", "Move").toUtf8().constData(),
            QCoreApplication::translate("DictListData", "Delete").toUtf8().constData(),
            QCoreApplication::translate("DictListData", "Cancel").toUtf8().constData());
    })
{
    mDictIndexes.reserve(CDictOwner::kMaxDicts);
    // Fills the rows in the set's order. No reset is announced, because no view can be attached to
    // the model yet.
    rebuildDictList();
    // Whoever changed the set, the rows show it as it is now.
    connect(&mCenter, &DictCenter::dictListIsModified, this, &DictListData::reload);
}

QString DictListData::columnKey(int column)
{
    // The empty key for a column out of range is what makes sort() ignore such a column.
    return column >= 0 && column < kColumnCount ? kKeys[static_cast<size_t>(column)] : QString();
}

int DictListData::columnOfKey(const QString& key)
{
    const auto found = std::find(kKeys.begin(), kKeys.end(), key);
    return found == kKeys.end() ? -1 : static_cast<int>(found - kKeys.begin());
}

int DictListData::dictNumAtRow(int row) const
{
    // Checked against the set as well as the list, since the set can shrink before reload() has
    // brought the list in line.
    if (row < 0 || row >= mCenter.countDicts() || row >= static_cast<int>(mDictIndexes.size()))
        return -1;
    return mDictIndexes[static_cast<size_t>(row)];
}

int DictListData::rowOfDictNum(int number) const
{
    const auto found = std::find(mDictIndexes.begin(), mDictIndexes.end(), number);
    return found == mDictIndexes.end() ? -1 : static_cast<int>(found - mDictIndexes.begin());
}

CZDict* DictListData::dictAtRow(int row) const
{
    const int number = dictNumAtRow(row);
    return number < 0 ? nullptr : mCenter.getDict(number);
}

// --- Cells ---

QString DictListData::displayName(const CDict& dict)
{
    return decodedFirst(dict.GetName(), { Encoding::UTF8, Encoding::EUCJP });
}

QString DictListData::titleText(const CDict& dict)
{
    // The title falls back through more encodings than the name does; a title of blanks alone
    // counts as none.
    const QString title = decodedFirst(
        dict.GetTitle(), { Encoding::UTF8, Encoding::WindowsCyrillic, Encoding::ShiftJIS });
    // A dictionary whose file names no title (or was read before its first line was there)
    // goes by its name rather than by nothing.
    return title.trimmed().isEmpty() ? displayName(dict) : title;
}

QString DictListData::dictTypeMarker(CZDict& dict)
{
    return dict.IsIndexed() ? storageMarker(dictStorage(dict)) : QStringLiteral("N/A");
}

QString DictListData::storageMarker(DictStorage storage)
{
    // Marks that Debian's default fonts (DejaVu, Noto CJK) draw: a mark no font has is a box.
    switch (storage) {
    case DictStorage::TextLines:
        return QStringLiteral("◎");
    case DictStorage::UniversalWithCatalog:
        return QStringLiteral("✽");
    case DictStorage::Universal:
        return QStringLiteral("-");
    case DictStorage::Epwing:
        return QStringLiteral("❖");
    case DictStorage::Mdic:
        return QStringLiteral("◈");
    case DictStorage::Dictd:
        return QStringLiteral("☯");
    case DictStorage::StarDict:
        return QStringLiteral("★");
    case DictStorage::Other:
        break;
    }
    // Reached by Other and by any value that is not one of the enumerators.
    return QStringLiteral("●");
}

QString DictListData::dateCellText(const QString& date)
{
    // Every row in one form, the user's, whatever the dictionary wrote.
    const QDate day = creationDay(date);
    // Text that is no known date is shown as written, so "about 2010" stays "about 2010" after the
    // two blanks.
    return QStringLiteral("  ")
        + (day.isValid() ? QLocale().toString(day, QLocale::ShortFormat) : date);
}

bool DictListData::isKind(const CDict& dict, DictKindCode kind)
{
    return dict.GetKindCode() == kind || dict.GetKind() == kind;
}

std::optional<QString> DictListData::informationFile(const CDict* dict)
{
    // A null dictionary ends up as an empty path. The error_code overload makes a path that cannot
    // be examined read as "no file" instead of throwing.
    const std::string path = dict ? dict->InformationFilePath() : std::string();
    std::error_code failure;
    if (path.empty() || !std::filesystem::is_regular_file(path, failure))
        return std::nullopt;
    return QString::fromStdString(path);
}

std::optional<QString> DictListData::ifoFilePath(const QList<int>& rows) const
{
    // With several rows selected, the first in the list decides.
    return rows.isEmpty() ? std::nullopt : informationFile(dictAtRow(rows.front()));
}

QString DictListData::cellText(CZDict& dict, int number, const QString& key)
{
    // Shows the place in the set, counted from 1, and not the row: dictionary 0 reads "1" wherever
    // sorting puts it.
    if (key == kKeys[kIndex])
        return QString::number(number + 1);
    // Without an index only the number and the type marker are filled in; the other cells stay
    // blank.
    if (!dict.IsIndexed())
        return key == kKeys[kType] ? QStringLiteral("N/A") : QString();
    if (key == kKeys[kName])
        return displayName(dict);
    if (key == kKeys[kSize])
        return thousands(dict.GetDataSize());
    if (key == kKeys[kWord]) {
        const int64_t count = wordCount(dict);
        // Zero or a negative count shows as a dash, though sortValue() still sorts by the number
        // itself.
        return count < 1 ? QStringLiteral("-") : thousands(count);
    }
    if (key == kKeys[kDate])
        return dateCellText(creationDateText(dict));
    if (key == kKeys[kTitle])
        return titleText(dict);
    if (key == kKeys[kLang]) {
        const int second
            = isKind(dict, DictKind::Wadoku) ? DictLanguage::German : dict.GetTargetLanguage();
        return QStringLiteral("%1 %2").arg(dict.GetSourceLanguage()).arg(second);
    }
    if (key == kKeys[kType])
        return dictTypeMarker(dict);
    return {};
}

// Gives values to compare rather than text to show: sizes and counts stay numbers, so 900 comes
// before 1,000, and names are lowered so that case does not split them. A dictionary without an
// index has no value in most columns, and compareValues() then puts it first in ascending order.
QVariant DictListData::sortValue(CZDict& dict, int number, const QString& key)
{
    if (key == kKeys[kIndex])
        return number;
    if (!dict.IsIndexed())
        return key == kKeys[kType] ? QVariant(dictTypeMarker(dict)) : QVariant();
    if (key == kKeys[kName])
        return displayName(dict).toLower();
    if (key == kKeys[kSize])
        return static_cast<qulonglong>(dict.GetDataSize());
    if (key == kKeys[kWord])
        return static_cast<qlonglong>(wordCount(dict));
    if (key == kKeys[kActive])
        return dict.IsActive();
    if (key == kKeys[kDate]) {
        // Days sort in time; a text that is no day sorts as it reads.
        const QString text = creationDateText(dict);
        const QDate day = creationDay(text);
        // The ISO form makes plain text comparison follow time: "Dec 15, 2026" becomes
        // "2026-12-15" and sorts after "2021-02-03".
        return day.isValid() ? day.toString(Qt::ISODate) : text;
    }
    if (key == kKeys[kTitle] || key == kKeys[kLang] || key == kKeys[kType])
        return cellText(dict, number, key);
    return {};
}

// --- Sorting ---

void DictListData::setSortDescriptors(std::vector<SortDescriptor> descriptors)
{
    // The whole list is stored, not just its first column, so that loadSortDescriptors() can
    // restore the tie-breakers too.
    mDescriptors = std::move(descriptors);
    QVariantList saved;
    for (const SortDescriptor& descriptor : mDescriptors) {
        saved.append(QVariantMap { { QStringLiteral("key"), descriptor.key },
            { QStringLiteral("asc"), descriptor.ascending } });
    }
    defaultsSetObjectForKey(saved, kSavedDescriptorsKey);
    doSort();
}

void DictListData::loadSortDescriptors()
{
    mDescriptors.clear();
    const QVariant saved = defaultsObjectForKey(kSavedDescriptorsKey);
    // Until the user sorts, the rows stand in the set's order, where they can be dragged.
    if (!saved.isValid())
        mDescriptors.push_back({ kKeys[kIndex], true });
    for (const QVariant& entry : saved.toList()) {
        const QVariantMap map = entry.toMap();
        const QString key = map.value(QStringLiteral("key")).toString();
        // A stored key that names no column is skipped and the rest still apply. An entry without
        // "asc" counts as ascending.
        if (columnOfKey(key) < 0) {
            qCWarning(lcDictList) << "savedDescriptors: no column" << key;
            continue;
        }
        mDescriptors.push_back({ key, map.value(QStringLiteral("asc"), true).toBool() });
    }
    doSort();
}

void DictListData::doSort()
{
    // The list is brought in line with the set before sorting, because sortRows() only rearranges
    // the numbers already there. The reset makes views drop their selection, so code that selects
    // rows must do so afterwards.
    beginResetModel();
    rebuildDictList();
    sortRows();
    endResetModel();
}

bool DictListData::isSortedByIndex() const
{
    // In this order row n is dictionary n, which moveRows() takes for granted. Dragging and
    // dropping are therefore offered only while this holds; later descriptors do not matter, since
    // no two numbers are equal.
    return !mDescriptors.empty() && mDescriptors.front().key == kKeys[kIndex]
        && mDescriptors.front().ascending;
}

void DictListData::sortRows()
{
    if (mDescriptors.empty())
        return;
    // The sort is stable, so rows that tie on all descriptors keep the order they had before.
    std::stable_sort(mDictIndexes.begin(), mDictIndexes.end(), [this](int left, int right) {
        CZDict* leftDict = mCenter.getDict(left);
        CZDict* rightDict = mCenter.getDict(right);
        for (const SortDescriptor& descriptor : mDescriptors) {
            const QVariant a = leftDict ? sortValue(*leftDict, left, descriptor.key) : QVariant();
            const QVariant b
                = rightDict ? sortValue(*rightDict, right, descriptor.key) : QVariant();
            const int order = compareValues(a, b);
            // Descending order reverses the whole comparison, which also moves absent values to
            // the end.
            if (order != 0)
                return descriptor.ascending ? order < 0 : order > 0;
        }
        return false;
    });
}

bool DictListData::rebuildDictList()
{
    const int count = mCenter.countDicts();
    // Equal sizes leave the list alone, so a change that keeps the count does not disturb the row
    // order.
    if (static_cast<int>(mDictIndexes.size()) == count)
        return false;
    std::vector<bool> marked(static_cast<size_t>(std::max(count, 0)), false);
    // Numbers past the end go, the rest keep their order, and new ones are added behind. From 2,
    // 0, 3, 1 a count of 3 gives 2, 0, 1, and a count of 5 gives 2, 0, 3, 1, 4.
    std::erase_if(mDictIndexes, [count](int number) { return number < 0 || number >= count; });
    for (const int number : mDictIndexes)
        marked[static_cast<size_t>(number)] = true;
    for (int number = 0; number < count; ++number) {
        if (!marked[static_cast<size_t>(number)])
            mDictIndexes.push_back(number);
    }
    // The loop above has put in whatever was missing, so a list that is still too long has a
    // number in it twice.
    if (static_cast<int>(mDictIndexes.size()) != count)
        qCWarning(lcDictList) << " [_dictIndexes count] > dicts";
    return true;
}

void DictListData::reload()
{
    // A changed count needs a reset, as rows come or go. Otherwise a repaint is enough, and the
    // views keep their selection and scroll position. Neither way sorts; callers that want the
    // order renewed use doSort().
    if (static_cast<int>(mDictIndexes.size()) != mCenter.countDicts()) {
        beginResetModel();
        rebuildDictList();
        endResetModel();
    } else if (!mDictIndexes.empty()) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
    }
}

void DictListData::announceChange()
{
    // This model listens to the same signal, so the call also runs its own reload().
    emit mCenter.dictListIsModified(this);
}

// --- Removal ---

bool DictListData::canDeleteDict(const CZDict* dict)
{
    if (!dict)
        return false;
    const QString name = displayName(*dict);
    for (const char* prefix : kProtectedNames) {
        // Compares beginnings without regard to case, so "EDICT2" is kept because of "edict".
        if (name.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return false;
    }
    for (const DictKindCode kind : { DictKind::Mdic, DictKind::Epwing, DictKind::Oxford }) {
        if (isKind(*dict, kind))
            return false;
    }
    const char* path = dict->GetPath();
    // The empty folder is ruled out first because strstr() finds an empty string in any path,
    // which would let every dictionary through.
    return path && !gDictsFolder.empty() && std::strstr(path, gDictsFolder.c_str());
}

int DictListData::confirmDelete(const CZDict* dict) const
{
    // Without a dictionary or a question to ask, the answer is Cancel, so nothing is removed
    // unasked.
    if (!dict || !mDeleteQuestion)
        return kCancel;
    return mDeleteQuestion(displayName(*dict));
}

bool DictListData::deleteDictAction(const QString& path)
{
    CZDict* dict = mCenter.dictAtPath(path);
    if (!dict) {
        // The caller's row was out of date, so the change is announced to have the views show the
        // set as it is.
        qCInfo(lcDictList) << "deleteDictAction: no dictionary at" << path;
        announceChange();
        return false;
    }
    const int answer = confirmDelete(dict);
    if (answer == kCancel)
        return false;
    // Copied while the dictionary still exists, as the path is needed for the files and for the
    // failure signal. A failed removal is reported, yet the dictionary leaves the set all the
    // same.
    const QString file = QString::fromUtf8(dict->GetPath());
    if (!removeDictFiles(file, answer == kMove))
        emit removalFailed(file);
    const bool deleted = mCenter.deleteDict(dict);
    if (deleted)
        doSort();
    announceChange();
    return deleted;
}

int DictListData::deleteSelectedRows(const QList<int>& rows)
{
    // Paths are gathered before anything is deleted, because each deletion shifts the numbers
    // behind it. With rows 1 and 2 selected, removing 1 would turn the old row 2 into row 1, while
    // its path still finds it.
    QStringList paths;
    for (const int row : rows) {
        if (canDeleteDict(dictAtRow(row)))
            paths.append(mCenter.dictPathAtIndex(dictNumAtRow(row)));
    }
    int deleted = 0;
    for (const QString& path : paths) {
        CZDict* dict = mCenter.dictAtPath(path);
        // A dictionary that has gone in the meantime is null here and comes back as Cancel.
        const int answer = confirmDelete(dict);
        // Cancel spares this one dictionary; the question is still asked for the others.
        if (answer == kCancel)
            continue;
        mCenter.deleteDict(dict);
        if (!removeDictFiles(path, answer == kMove))
            emit removalFailed(path);
        ++deleted;
    }
    // The rows are sorted and announced once for the whole batch.
    if (deleted > 0) {
        doSort();
        announceChange();
    }
    return deleted;
}

// --- Dragging rows ---

bool DictListData::moveRows(const QList<int>& rows, int row)
{
    // Rows are used directly as dictionary numbers, which holds only in ascending index order. The
    // target is a gap between rows: 0 is before the first and count is past the last.
    CDictOwner& owner = mCenter.owner();
    const int count = owner.Count();
    if (row < 0 || row > count || rows.isEmpty())
        return false;
    // The set drops duplicates and keeps the dragged rows in their present order, whatever order
    // they were selected in.
    std::set<int> dragged;
    for (const int source : rows) {
        if (source >= 0 && source < count)
            dragged.insert(source);
    }
    if (dragged.empty())
        return false;
    // The new order is the undragged rows above the gap, the dragged ones, then the undragged rows
    // below. With A B C D E, dragging rows 1 and 3 to gap 4 gives A C, then B D, then E. Here
    // before is 2, the row where the moved block now starts.
    std::vector<CDict*> order;
    int before = 0;
    for (int source = 0; source < row; ++source) {
        if (!dragged.contains(source)) {
            order.push_back(owner.GetDict(source));
            ++before;
        }
    }
    for (const int source : dragged)
        order.push_back(owner.GetDict(source));
    for (int source = row; source < count; ++source) {
        if (!dragged.contains(source))
            order.push_back(owner.GetDict(source));
    }
    // Each dictionary is put behind the one placed before it, building the order from the front;
    // the first has null as its predecessor.
    const CDict* previous = nullptr;
    for (const CDict* dict : order) {
        owner.MoveDictAfter(dict, previous);
        previous = dict;
    }
    doSort();
    announceChange();
    mCenter.saveDictStatus();
    // Sent last, when the reset in doSort() is over, so that rows selected in answer to it stay
    // selected.
    emit rowsMovedTo(before, static_cast<int>(dragged.size()));
    return true;
}

std::optional<QList<int>> DictListData::draggedRows(const QMimeData* data)
{
    if (!data || !data->hasFormat(kPasteboardType))
        return std::nullopt;
    // The stream status catches data that is cut short or damaged; an empty list is refused as
    // well, so a returned list has a front().
    QByteArray bytes = data->data(kPasteboardType);
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    QList<int> rows;
    stream >> rows;
    if (stream.status() != QDataStream::Ok || rows.isEmpty()) {
        qCWarning(lcDictList) << "Dropped rows that do not read";
        return std::nullopt;
    }
    // Puts the lowest row first, which canDropMimeData() compares with the target.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QStringList DictListData::mimeTypes() const
{
    return { kPasteboardType };
}

QMimeData* DictListData::mimeData(const QModelIndexList& indexes) const
{
    QList<int> rows;
    for (const QModelIndex& index : indexes) {
        // A view passes one index per selected cell, so a row turns up once for each of its
        // columns.
        if (!rows.contains(index.row()))
            rows.append(index.row());
    }
    // With null the view starts no drag.
    if (rows.isEmpty())
        return nullptr;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << rows;
    auto data = std::make_unique<QMimeData>();
    data->setData(kPasteboardType, bytes);
    return data.release(); // the view owns what it drags
}

bool DictListData::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row,
    int /*column*/, const QModelIndex& parent) const
{
    // Only between rows ("above" one, or past the last), and only a real move.
    if (action != Qt::MoveAction || parent.isValid() || !isSortedByIndex())
        return false;
    const std::optional<QList<int>> rows = draggedRows(data);
    // A row of -1 means the drop fell on the space around the rows, which counts as the end. The
    // gaps on either side of the first dragged row are refused: for row 2 these are 2 and 3, where
    // a single row would stay in place.
    const int proposed = row < 0 ? rowCount() : row;
    return rows && proposed != rows->front() && proposed != rows->front() + 1;
}

bool DictListData::dropMimeData(
    const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // The check above has read the same data, so the optional holds a list here.
    return moveRows(*draggedRows(data), row < 0 ? rowCount() : row);
}

Qt::DropActions DictListData::supportedDropActions() const
{
    return Qt::MoveAction;
}

Qt::DropActions DictListData::supportedDragActions() const
{
    return isSortedByIndex() ? Qt::MoveAction : Qt::IgnoreAction;
}

// --- The table ---

int DictListData::rowCount(const QModelIndex& parent) const
{
    // The smaller of the two counts keeps a view from asking for rows that dictNumAtRow() would
    // refuse. Under a valid parent there are none, as the table has no tree.
    return parent.isValid() ? 0 : std::min(static_cast<int>(mDictIndexes.size()), mCenter.countDicts());
}

int DictListData::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant DictListData::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int number = dictNumAtRow(index.row());
    CZDict* dict = number < 0 ? nullptr : mCenter.getDict(number);
    // Happens when the set has changed and the views have not caught up yet.
    if (!dict) {
        if (role == Qt::DisplayRole) {
            qCWarning(lcDictList, "Error dict=NULL at row %d dicIndex =%d count =%d", index.row(),
                number, static_cast<int>(mDictIndexes.size()));
            return QString();
        }
        return {};
    }
    const QString key = columnKey(index.column());
    switch (role) {
    case Qt::DisplayRole:
        // The active column has no text, just the check box that CheckStateRole supplies.
        return index.column() == kActive ? QVariant() : QVariant(cellText(*dict, number, key));
    case Qt::EditRole:
        return index.column() == kName ? QVariant(displayName(*dict)) : QVariant();
    case Qt::CheckStateRole:
        // A dictionary without an index gets no check box at all.
        if (index.column() == kActive && dict->IsIndexed())
            return dict->IsActive() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == kIndex || index.column() == kSize || index.column() == kWord)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (index.column() == kType)
            return Qt::AlignCenter;
        return {};
    case Qt::ToolTipRole:
        return index.column() == kName ? QVariant(QString::fromUtf8(dict->GetPath())) : QVariant();
    default:
        return {};
    }
}

QVariant DictListData::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QCoreApplication::translate("DictListData", kTitles[section]);
    // The table's font settings name it by its first column's key.
    if (role == Qt::UserRole)
        return columnKey(section);
    return {};
}

bool DictListData::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int number = dictNumAtRow(index.row());
    CZDict* dict = number < 0 ? nullptr : mCenter.getDict(number);
    if (!dict)
        return false;
    if (index.column() == kActive && role == Qt::CheckStateRole) {
        // Any state other than Checked switches the dictionary off. The views are refreshed
        // through announceChange(), whose reload() emits dataChanged for all rows.
        mCenter.setActive(number, value.toInt() == Qt::Checked);
        announceChange();
        mCenter.saveDictStatus();
        return true;
    }
    if (index.column() != kName || role != Qt::EditRole)
        return false;
    const QString key = customNameKey(dict->GetPath());
    const QString name = value.toString();
    // An empty name stores an invalid value instead of an empty text, and the name then falls back
    // to the file's.
    if (!key.isEmpty())
        defaultsSetObjectForKey(name.isEmpty() ? QVariant() : QVariant(name), key);
    // The name is read back as the dictionary reads it at load: the stored text, cut to whole
    // characters within its 64 bytes, else the file's name.
    dict->SetDefaultName(dict->GetPath());
    announceChange();
    return true;
}

Qt::ItemFlags DictListData::flags(const QModelIndex& index) const
{
    // The invalid index stands for the space between and below the rows. It alone accepts drops,
    // since rows never get the drop flag, and so a drop lands between rows and not on one.
    if (!index.isValid())
        return isSortedByIndex() ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isSortedByIndex())
        flags |= Qt::ItemIsDragEnabled;
    if (index.column() == kName)
        flags |= Qt::ItemIsEditable;
    if (index.column() == kActive)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

void DictListData::sort(int column, Qt::SortOrder order)
{
    const QString key = columnKey(column);
    if (key.isEmpty())
        return;
    // The chosen column leads and the earlier ones stay behind it as tie-breakers. Sorting by name
    // and then by language gives language, name: dictionaries of one language are listed by name.
    // The column's own earlier entry is left out, so a key does not pile up with repeated clicks.
    std::vector<SortDescriptor> descriptors { { key, order == Qt::AscendingOrder } };
    for (const SortDescriptor& earlier : mDescriptors) {
        if (earlier.key != key)
            descriptors.push_back(earlier);
    }
    setSortDescriptors(std::move(descriptors));
}
