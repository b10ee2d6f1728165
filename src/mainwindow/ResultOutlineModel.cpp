/*
 * Presents the dictionary set and the latest search results as a tree without storing rows. Each
 * index carries a table row and a word index packed into its internal id; titles, counts, flags,
 * parents and children are worked out from that pair whenever a view asks. With 3 active and 2
 * disabled dictionaries, table rows 0 to 2 are the active ones, 3 the separator, and 4 and 5 its
 * children. Since the answers change with the set and the results, new results and drops are
 * wrapped in a model reset. A drag carries only a token, while the dragged row stays in the model.
 */
#include "mainwindow/ResultOutlineModel.h"

#include <memory>

#include <QCoreApplication>
#include <QMimeData>
#include <QUuid>

#include "dictset/DictCenter.h"
#include "engine/dict/ZDict.h"
#include "util/process/Defaults.h"
#include "util/process/DefaultsNotifier.h"

using namespace Qt::StringLiterals;

namespace {

const QString kUseFlagKey = QStringLiteral("dict:useFlag");

// With a 32-bit quintptr the shift by 32 in packRow would be undefined.
static_assert(sizeof(quintptr) >= 8, "a row is packed into the index's internal id");

// Table row in the upper half, word index plus 1 in the lower, so that a top-level row's -1 is
// stored as 0: { 2, -1 } packs to 0x200000000 and { 2, 3 } to 0x200000004. The casts to uint32_t
// keep a negative number's sign bits out of the other half.
quintptr packRow(const DictObject& object)
{
    return (static_cast<quintptr>(static_cast<uint32_t>(object.tableRow)) << 32)
        | static_cast<uint32_t>(object.wordIndex + 1);
}

// The exact reverse of packRow; the 1 added there is taken off here.
DictObject unpackRow(quintptr id)
{
    return { static_cast<int>(static_cast<uint32_t>(id >> 32)),
        static_cast<int>(static_cast<uint32_t>(id & 0xFFFFFFFFu)) - 1 };
}

bool hasResults(const CResults* results)
{
    return results && results->RowCount() > 0;
}

} // namespace

// The results start as an empty set rather than null, so the other methods use mResults without a
// test. The token is a fresh UUID for each model, which tells its drags from those of another
// outline.
ResultOutlineModel::ResultOutlineModel(DictCenter& center, QObject* parent)
    : QAbstractItemModel(parent)
    , mCenter(center)
    , mResults(std::make_shared<const RequestResults>())
    , mUseFlag(defaultsBoolForKey(kUseFlagKey))
    , mDragToken(QUuid::createUuid().toByteArray())
{
    connect(&DefaultsNotifier::instance(), &DefaultsNotifier::valueChanged, this,
        [this](const QString& key) {
            if (key != kUseFlagKey)
                return;
            // Rows of every level draw flags and size themselves by them.
            emit layoutAboutToBeChanged();
            mUseFlag = defaultsBoolForKey(kUseFlagKey);
            emit layoutChanged();
        });
}

// An empty reset is enough because no rows are cached: the views ask again and get the current
// answers. It also invalidates persistent indexes, so selection and expansion must be restored by
// whoever needs them.
void ResultOutlineModel::reload()
{
    beginResetModel();
    endResetModel();
}

void ResultOutlineModel::showResults(RequestResults results)
{
    showResults(std::make_shared<const RequestResults>(std::move(results)));
}

void ResultOutlineModel::showResults(std::shared_ptr<const RequestResults> results)
{
    beginResetModel();
    // Null is replaced by an empty set to keep mResults non-null.
    mResults = results ? std::move(results) : std::make_shared<const RequestResults>();
    endResetModel();
}

int ResultOutlineModel::activeCount() const
{
    return mCenter.numberOfActiveDictionaries();
}

int ResultOutlineModel::disabledCount() const
{
    return mCenter.numberOfDisabledDictionaries();
}

// Turns a shown row into a position in the set. If only positions 1 and 3 of four have results,
// rows 0 to 3 show positions 1, 3, 0 and 2. Rows from the separator on are returned unchanged,
// which dict relies on.
int ResultOutlineModel::activePositionOfRow(int tableRow) const
{
    const int active = activeCount();
    if (tableRow >= active)
        return tableRow;
    // Those with results first, then the others, each in set order.
    int seen = 0;
    // The first pass counts dictionaries with results, the second goes on with the rest using the
    // same counter. seen++ must stay behind the other conditions, so that only dictionaries of the
    // current pass are counted.
    for (const bool withResults : { true, false }) {
        for (int position = 0; position < active; ++position) {
            const CZDict* dict = mCenter.activeDictionary(position);
            if (dict && mResults->hasRowsOf(dict) == withResults && seen++ == tableRow)
                return position;
        }
    }
    return 0;
}

// An invalid index gives a negative table row, for which dict returns null.
DictObject ResultOutlineModel::objectAt(const QModelIndex& index) const
{
    if (!index.isValid())
        return { -1, -1 };
    return unpackRow(index.internalId());
}

QModelIndex ResultOutlineModel::indexOf(const DictObject& object) const
{
    const int active = activeCount();
    // The bound is inclusive because the separator takes a number too: with 3 active and 2
    // disabled the last table row is 5.
    if (object.tableRow < 0 || object.tableRow > active + disabledCount())
        return {};
    if (object.isTopLevel()) {
        if (object.tableRow <= active)
            return createIndex(object.tableRow, 0, packRow(object));
        // Disabled rows count from 0 beneath the separator: with 3 active, table row 5 is child
        // row 1.
        return createIndex(object.tableRow - active - 1, 0, packRow(object));
    }
    const CResults* results = resultsOf(object);
    // Record 1 belongs to the dictionary's own row, so headwords start at record 2, which is child
    // row 0.
    if (!results || object.wordIndex < 2 || object.wordIndex > results->RowCount())
        return {};
    return createIndex(object.wordIndex - 2, 0, packRow(object));
}

QModelIndex ResultOutlineModel::indexOfDict(const CZDict* wanted, int wordIndex) const
{
    // Refused early because the separator's dictionary is null as well and would match.
    if (!wanted)
        return {};
    const int tableRows = activeCount() + 1 + disabledCount();
    for (int tableRow = 0; tableRow < tableRows; ++tableRow) {
        if (dict({ tableRow, -1 }) == wanted)
            return indexOf({ tableRow, wordIndex });
    }
    return {};
}

CZDict* ResultOutlineModel::dict(const DictObject& object) const
{
    const int active = activeCount();
    if (object.tableRow < 0)
        return nullptr;
    // For rows from the separator on this is still the table row, so equality with the active
    // count means the separator, and with 3 active row 5 leads to disabled dictionary 1.
    const int dictIndex = activePositionOfRow(object.tableRow);
    if (dictIndex < active)
        return mCenter.activeDictionary(dictIndex);
    if (dictIndex == active)
        return nullptr;
    return mCenter.disabledDictionary(dictIndex - active - 1);
}

int ResultOutlineModel::actualDictIndex(const DictObject& object) const
{
    const CZDict* shown = dict(object);
    return shown ? mCenter.indexOfDict(shown) : -1;
}

ResultOutlineModel::RowKind ResultOutlineModel::kindOf(const DictObject& object) const
{
    const int active = activeCount();
    if (object.tableRow == active)
        return RowKind::Separator;
    if (object.tableRow > active)
        return RowKind::Disabled;
    return object.isTopLevel() ? RowKind::Dictionary : RowKind::Headword;
}

const CResults* ResultOutlineModel::resultsOf(const DictObject& object) const
{
    return mResults->rowsOf(dict(object));
}

// A word index outside the list falls back to record 1. That covers top-level rows, whose -1 reads
// the first record, and a headword beyond the end of a shorter new list.
std::optional<Result> ResultOutlineModel::recordFor(const DictObject& object) const
{
    const CResults* results = resultsOf(object);
    if (!hasResults(results))
        return std::nullopt;
    // Records count from 1; the list's rows from 0.
    const int record
        = object.wordIndex > 0 && object.wordIndex <= results->RowCount() ? object.wordIndex : 1;
    Result row {};
    if (!results->GetRow(record - 1, row))
        return std::nullopt;
    return row;
}

// The count is the items field of the dictionary's first record. Disabled rows and headwords are
// turned away first, because recordFor would answer for a headword too.
std::optional<int> ResultOutlineModel::foundCount(const DictObject& object) const
{
    if (!object.isTopLevel() || kindOf(object) != RowKind::Dictionary)
        return std::nullopt;
    const std::optional<Result> record = recordFor(object);
    if (!record || record->items < 1)
        return std::nullopt;
    return record->items;
}

QString ResultOutlineModel::separatorLine()
{
    // Padded to 50 characters so the row reads as a rule across the column.
    return QCoreApplication::translate("Yomira", "Disabled dictionaries").leftJustified(50, u' ');
}

// The cases go from special to general: separator, missing dictionary, disabled, headword, then
// the dictionary's name with a failure reason if there is one. A disabled row returns before the
// failure lookup and so shows only its name.
QString ResultOutlineModel::title(const DictObject& object) const
{
    const RowKind kind = kindOf(object);
    if (kind == RowKind::Separator)
        return separatorLine();
    const CZDict* shown = dict(object);
    if (!shown)
        return {};
    const QByteArray nameBytes(shown->GetName());
    const QString name = QString::fromUtf8(nameBytes);
    // A name that is not valid UTF-8 shows nothing rather than replacement marks.
    if (name.toUtf8() != nameBytes)
        return {};
    if (kind == RowKind::Disabled)
        return u"  "_s + name;
    if (object.wordIndex > 0) {
        const std::optional<Result> record = recordFor(object);
        // Only a record with no items counts as a headword; with any other the row falls through
        // to the dictionary's name.
        if (record && record->items < 1)
            return u"  "_s + QString::fromUtf16(record->uHeadword);
    }
    if (const QString* reason = mResults->failureOf(shown))
        return u"%1 — %2"_s.arg(name, DictFailure { shown, *reason }.text());
    return name;
}

QModelIndex ResultOutlineModel::separatorIndex() const
{
    // Tested here because indexOf accepts the separator's table row even when rowCount leaves the
    // separator out.
    if (disabledCount() == 0)
        return {};
    return indexOf({ activeCount(), -1 });
}

// Derives the pair from the parent: with 3 active, child 1 of the separator is { 5, -1 }, and
// child 0 of dictionary row 2 is { 2, 2 }. The numbers must agree with indexOf and parent, or
// views would lose their way in the tree.
QModelIndex ResultOutlineModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column != 0 || row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, 0, packRow({ row, -1 }));
    const DictObject owner = objectAt(parent);
    const int active = activeCount();
    if (owner.tableRow == active)
        return createIndex(row, 0, packRow({ active + 1 + row, -1 }));
    return createIndex(row, 0, packRow({ owner.tableRow, row + 2 }));
}

// Disabled dictionaries hang under the separator, headwords under the row of their dictionary;
// active dictionaries and the separator have no parent.
QModelIndex ResultOutlineModel::parent(const QModelIndex& child) const
{
    const DictObject object = objectAt(child);
    if (!child.isValid())
        return {};
    const int active = activeCount();
    if (object.isTopLevel()) {
        if (object.tableRow <= active)
            return {};
        return createIndex(active, 0, packRow({ active, -1 }));
    }
    return indexOf({ object.tableRow, -1 });
}

int ResultOutlineModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    // The separator is counted only when it has children to show.
    if (!parent.isValid())
        return activeCount() + (disabledCount() > 0 ? 1 : 0);
    const DictObject object = objectAt(parent);
    if (!object.isTopLevel())
        return 0;
    if (kindOf(object) == RowKind::Separator)
        return disabledCount();
    const CResults* results = resultsOf(object);
    // One less than the records, as the first is shown by the dictionary's own row: 5 records give
    // 4 headword rows.
    return hasResults(results) ? results->RowCount() - 1 : 0;
}

int ResultOutlineModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool ResultOutlineModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant ResultOutlineModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const DictObject object = objectAt(index);
    switch (role) {
    // Title and count in one string, for users of the model without the delegate; the delegate
    // asks for the two separately to colour them.
    case Qt::DisplayRole: {
        QString text = title(object);
        if (const std::optional<int> count = foundCount(object))
            text += u" \u261E %1"_s.arg(*count);
        return text;
    }
    case TitleRole:
        return title(object);
    case CountRole:
        if (const std::optional<int> count = foundCount(object))
            return *count;
        // An invalid variant, not 0, marks a row without a count.
        return {};
    case RowKindRole:
        return static_cast<int>(kindOf(object));
    case FlagLanguagesRole: {
        const RowKind kind = kindOf(object);
        const CZDict* shown = dict(object);
        // Headword rows get flags as well; the separator and disabled rows do not.
        if (!shown || (kind != RowKind::Dictionary && kind != RowKind::Headword)
            || !mUseFlag)
            return {};
        // Source first, then target; the delegate draws them in this order and expects exactly
        // two.
        return QVariant::fromValue(
            QList<int> { shown->GetSourceLanguage(), shown->GetTargetLanguage() });
    }
    default:
        return {};
    }
}

QVariant ResultOutlineModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return mHeader;
    return {};
}

bool ResultOutlineModel::setHeaderData(
    int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    // Only the display role is stored. The base class declares EditRole as the default, so a
    // caller going through it must name DisplayRole.
    if (section != 0 || orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return false;
    mHeader = value.toString();
    emit headerDataChanged(orientation, 0, 0);
    return true;
}

Qt::ItemFlags ResultOutlineModel::flags(const QModelIndex& index) const
{
    // The empty area accepts drops too; dropTarget finds no row for it and dropRow then uses the
    // first dictionary of the set.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsDropEnabled;
    // The separator can be neither selected nor dragged.
    if (dict(index))
        flags |= Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    return flags;
}

QStringList ResultOutlineModel::mimeTypes() const
{
    return { QString::fromLatin1(kRowMimeType) };
}

// Only the first index is dragged. Its row is remembered as a pair in mDragged, which is mutable
// because this method is const; the caller takes ownership of the returned data.
QMimeData* ResultOutlineModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty() || !dict(indexes.first()))
        return nullptr;
    mDragged = objectAt(indexes.first());
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(kRowMimeType), mDragToken);
    return data.release();
}

// Data without this format yields an empty byte array, which cannot equal the token.
bool ResultOutlineModel::isOwnDrag(const QMimeData* data) const
{
    return data && mDragged && data->data(QString::fromLatin1(kRowMimeType)) == mDragToken;
}

// The position is ignored here; dropTarget sorts it out at the drop itself.
bool ResultOutlineModel::canDropMimeData(
    const QMimeData* data, Qt::DropAction action, int, int, const QModelIndex&) const
{
    return action == Qt::MoveAction && isOwnDrag(data);
}

// Qt proposes row -1 with a parent for a drop on an item, and a row of 0 or more for a gap between
// items. A drop on or among headwords counts for their dictionary's row. With 3 active, gap 2
// under the separator gives 5, the second disabled dictionary, and gap 0 gives 3, the separator
// itself.
std::optional<int> ResultOutlineModel::dropTarget(int row, const QModelIndex& parent) const
{
    const int active = activeCount();
    if (parent.isValid()) {
        const DictObject target = objectAt(parent);
        if (target.tableRow != active)
            return target.tableRow;
        // Between the disabled dictionaries: after the one above the gap.
        return row < 0 ? active : active + row;
    }
    if (row >= 0 && row < rowCount())
        return row;
    return std::nullopt;
}

bool ResultOutlineModel::dropMimeData(
    const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    return dropRow(*mDragged, dropTarget(row, parent));
}

bool ResultOutlineModel::dropRow(const DictObject& dragged, std::optional<int> targetTableRow)
{
    // Both dictionaries are looked up as pointers before anything changes, since setActive and the
    // move give table rows a new meaning.
    const CZDict* moved = dict(dragged);
    if (!moved)
        return false;
    // A drop on no row counts as one on the first dictionary of the set, above the separator.
    const int targetRow = targetTableRow.value_or(0);
    const CZDict* target = targetTableRow ? dict({ targetRow, -1 }) : mCenter.getDict(0);
    // The views learn of the reset while the rows still stand for the old order.
    beginResetModel();
    // The comparison is made before setActive runs, so it uses the old active count: with 3
    // active, target row 2 activates the dictionary, while 3, the separator, and anything below
    // disable it.
    mCenter.setActive(mCenter.indexOfDict(moved), targetRow < activeCount());
    // Directly after the target, also when it is the last but one (a table-row move would put
    // it after the last there); the separator has no dictionary and leaves the place alone.
    if (target)
        mCenter.owner().MoveDictAfter(moved, target);
    endResetModel();
    // Sent after the reset has ended, so receivers that query the model see the new order.
    emit dictionariesRearranged();
    return true;
}

Qt::DropActions ResultOutlineModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

// Matches canDropMimeData, which turns down any action but a move.
Qt::DropActions ResultOutlineModel::supportedDropActions() const
{
    return Qt::MoveAction;
}
