/*
 * Holds the user dictionary's rows, applies the edits to them and hands out the one model the
 * process shares. Incoming text becomes a row of five fields without TABs or line ends and is
 * stored under a RowsChange, which keeps searches on other threads out until the change is
 * complete. Edits set mDirty, and shouldClose reads it to decide whether to ask about saving.
 * mOrder holds storage indexes, so code that adds, removes or moves rows must bring it up to date
 * as well: by resort(), or by one new entry for an append.
 */
#include "study/UserDictModel.h"

#include <algorithm>
#include <optional>

#include <QStringList>
#include <QThread>
#include <QTimer>

#include "japanese/EncodingConversion.h"
#include "japanese/EncodingTable.h"
#include "study/UserDictLogging.h"
#include "util/files/DataFolder.h"
#include "util/process/SaveChangesQuestion.h"
#include "util/process/UiBridge.h"

Q_LOGGING_CATEGORY(lcUserDict, "yomira.study.userdict")

namespace {

// Longest free text parsed, in Mac Japanese bytes.
constexpr int64_t kMaxFreeTextBytes = 2048;
// The limit message waits until the event that refused the row is over.
constexpr int kLimitMessageDelayMs = 500;

// The field as stored: a TAB or line end inside it would split the row in the file.
QString storedField(QString field)
{
    for (QChar& unit : field) {
        if (unit == u'\t' || unit == u'\r' || unit == u'\n')
            unit = u' ';
    }
    return field;
}

bool allEmpty(const UserDictRow& row)
{
    return std::all_of(
        row.begin(), row.end(), [](const QString& field) { return field.isEmpty(); });
}

} // namespace

UserDictModel::UserDictModel()
    : mUserDictPath(userDictPath())
{
    setDefaultOrder();
}

UserDictModel::~UserDictModel() = default;

UserDictModel::RowsChange::RowsChange(UserDictModel& model)
    : mModel(model)
{
    // Only the outermost change locks, since std::shared_mutex cannot be locked twice by one
    // thread. During load() the depth goes from 1 to 2 and back for each storeRow, and the lock
    // stays untouched.
    if (mModel.mChangeDepth++ == 0) {
        mModel.mRowsLock.lock();
        mModel.mRowsBeforeChange = mModel.count();
    }
}

UserDictModel::RowsChange::~RowsChange()
{
    if (--mModel.mChangeDepth > 0)
        return;
    // Released before the announcement, so that whatever it sets off can read the rows from
    // another thread.
    mModel.mRowsLock.unlock();
    // The dictionary set lists an empty user dictionary only once it holds rows.
    if (mModel.mRowsBeforeChange == 0 && mModel.count() > 0)
        mModel.announceFirstRows();
}

std::shared_lock<std::shared_mutex> UserDictModel::holdRowsForReading() const
{
    // An empty lock that owns nothing: taking the mutex here while this thread is inside a
    // RowsChange would block on itself.
    if (QThread::currentThread() == thread())
        return {};
    return std::shared_lock(mRowsLock);
}

QString UserDictModel::pathToDict() const
{
    const auto hold = holdRowsForReading();
    return mUserDictPath;
}

namespace {

std::shared_ptr<UserDictModel>& sharedModelSlot()
{
    static std::shared_ptr<UserDictModel> instance;
    return instance;
}

} // namespace

std::shared_ptr<UserDictModel> UserDictModel::sharedInstance()
{
    std::shared_ptr<UserDictModel>& instance = sharedModelSlot();
    if (!instance) {
        // The result of load() is not checked: without a file the model stays empty and is
        // installed all the same.
        instance = std::make_shared<UserDictModel>();
        instance->load();
        UserDictList::install(instance);
    }
    return instance;
}

void UserDictModel::discardSharedInstance()
{
    std::shared_ptr<UserDictModel>& instance = sharedModelSlot();
    if (!instance)
        return;
    // A list that someone else installed in the meantime stays in place. The reset below gives up
    // only this slot's reference, so other holders keep the model alive.
    if (UserDictList::current() == instance)
        UserDictList::install(nullptr);
    instance.reset();
}

QString UserDictModel::userDictPath()
{
    // Never a name relative to the working folder.
    return gUserDictFolder.empty() ? QString()
                                   : QString::fromStdString(gUserDictFolder + "UserDict.utf8");
}

bool UserDictModel::shouldClose()
{
    // An emptied list is a change as well: its file still holds the rows.
    if (!mDirty)
        return true;
    const SaveChangesAnswer answer
        = askToSaveChanges(tr("User dictionary was modified. Do you want to save it?"));
    if (answer == SaveChangesAnswer::Cancel)
        return false;
    // Closing after a failed save would lose the rows.
    if (answer == SaveChangesAnswer::Save && save() < 0) {
        runAlert(tr("The user dictionary could not be saved to %1.").arg(mUserDictPath));
        return false;
    }
    // Reached for "Don't Save" as well: the unsaved rows stay in memory, but a second call no
    // longer asks.
    mDirty = false;
    return true;
}

bool UserDictModel::acceptsLength(const UserDictRow& row)
{
    if (fitsFileLine(row))
        return true;
    runAlert(tr("This entry is too long for the user dictionary: its fields hold at most %1 "
                "bytes together.")
                 .arg(kMaxLineBytes));
    return false;
}

bool UserDictModel::appendRow(UserDictRow row, bool markDirty)
{
    if (!checkSize(true))
        return false;
    storeRow(std::move(row));
    if (markDirty)
        mDirty = true;
    return true;
}

void UserDictModel::storeRow(UserDictRow row)
{
    for (QString& field : row)
        field = storedField(std::move(field));
    const RowsChange change(*this);
    // Must come before the push_back, which takes the new row's index from the count: with three
    // rows stored, the fourth gets index 3.
    mRows.append(std::move(row));
    // Shown last until the order is rebuilt.
    mOrder.push_back(count() - 1);
}

void UserDictModel::changed(const QObject* sender)
{
    toMainWindows(WindowCall { WindowMessage::UserDictChanged, {}, 0, sender ? sender : this });
}

std::optional<UserDictRow> UserDictModel::rowOfFileLine(
    std::string_view line, bool headerAllowed, bool& droppedText)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    // Our own files carry the mark on the header line; a file from another editor may carry it
    // on its first row, which must not be lost.
    if (line.starts_with("\xEF\xBB\xBF"))
        line.remove_prefix(3);
    if (headerAllowed && line.starts_with(";;"))
        return std::nullopt;
    UserDictRow row;
    // Takes the text up to the next TAB five times. For "a\tb" the first pass yields "a" and
    // removes two bytes, the second finds no TAB and takes "b", and the other three fields stay
    // empty. The clamp on remove_prefix keeps the last step within the line.
    for (QString& field : row) {
        const size_t tab = std::min(line.find('\t'), line.size());
        const std::optional<QString> text
            = createCFStringFromBytes(line.data(), static_cast<int64_t>(tab), Encoding::UTF8);
        // A field that does not decode becomes empty while its neighbours are kept. The flag is
        // only ever set here, so load() can pass the same one for every line.
        droppedText = droppedText || !text;
        field = text.value_or(QString()).trimmed();
        line.remove_prefix(std::min(tab + 1, line.size()));
    }
    droppedText = droppedText || !line.empty(); // a sixth field
    if (allEmpty(row))
        return std::nullopt;
    return row;
}

int16_t UserDictModel::addLine(std::string_view line, bool headerAllowed)
{
    bool droppedText = false;
    std::optional<UserDictRow> row = rowOfFileLine(line, headerAllowed, droppedText);
    if (!row)
        return 0;
    return appendRow(std::move(*row)) ? 1 : -1;
}

bool UserDictModel::addString(const QString& text)
{
    // Counts UTF-16 units, whereas the check after the conversion counts Mac Japanese bytes: a
    // single kanji is refused here although it would take two bytes there.
    if (text.size() < 2)
        return false;
    char bytes[kMaxFreeTextBytes + 1] = {};
    int64_t converted = 0;
    const int64_t length
        = fromUnicode(text, bytes, kMaxFreeTextBytes, Encoding::MacJapanese, &converted);
    if (length < 2)
        return false;
    UserDictRow row = splitOldLine({ bytes, static_cast<size_t>(length) });
    for (QString& field : row)
        field = field.trimmed();
    if (allEmpty(row))
        return false;
    return appendRow(std::move(row));
}

bool UserDictModel::addNewWord()
{
    // The number comes from the count, so words can repeat: after "word 4" is added as the fourth
    // row and another row is deleted, the next one is "word 4" again.
    return appendRow({ QStringLiteral("word %1").arg(count() + 1), {}, {}, {}, {} });
}

bool UserDictModel::editEntryAtRow(int row, int column, const QString& text, const QObject* sender)
{
    const int index = sortedItemAtRow(row);
    if (index < 0 || column < 1 || column > 5)
        return false;
    // Edited as a copy, so that a refusal for length leaves the stored row untouched.
    UserDictRow edited = mRows[index];
    edited[static_cast<size_t>(column - 1)] = storedField(text);
    if (!acceptsLength(edited))
        return false;
    {
        // The block ends the hold before the windows are told. The order is not rebuilt, so the
        // row keeps its display place until the next resort(), even if its sort key changed.
        const RowsChange change(*this);
        mRows[index] = std::move(edited);
    }
    mDirty = true;
    changed(sender);
    return true;
}

bool UserDictModel::deleteRow(int row)
{
    const int index = sortedItemAtRow(row);
    if (index >= 0) {
        const RowsChange change(*this);
        // Every later storage index drops by one, which leaves mOrder stale until the resort()
        // below.
        mRows.removeAt(index);
        mDirty = true;
        resort();
    }
    // Not a sign that a row was removed: an invalid display row still gives true if the list was
    // already dirty.
    return mDirty;
}

bool UserDictModel::insertObject(const UserDictRow& row, int index, const QObject* sender)
{
    if (!checkSize(true))
        return false;
    UserDictRow stored;
    std::transform(row.begin(), row.end(), stored.begin(), storedField);
    if (!acceptsLength(stored))
        return false;
    {
        const RowsChange change(*this);
        mRows.insert(std::clamp(index, 0, count()), std::move(stored));
    }
    mDirty = true;
    resort();
    changed(sender);
    return true;
}

QList<int> UserDictModel::moveRows(QList<int> indexes, int before)
{
    indexes.removeIf([this](int index) { return index < 0 || index >= count(); });
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    if (indexes.isEmpty())
        return {};
    before = std::clamp(before, 0, count());
    // The rows taken out above the target shift it up.
    const auto above = std::lower_bound(indexes.begin(), indexes.end(), before) - indexes.begin();
    // With rows A B C D E, indexes 0 and 3 and before 2, one moved row lies above, so the target
    // is 1. Removal leaves B C E, insertion gives B A D C E, and the result is 1, 2.
    const int target = before - static_cast<int>(above);
    // One hold spans removal and insertion, so a search never finds the moved rows missing.
    const RowsChange change(*this);
    QList<UserDictRow> moved;
    for (const int index : indexes)
        moved.append(mRows[index]);
    // From the highest index down, so that the indexes still to be removed stay valid.
    for (auto index = indexes.rbegin(); index != indexes.rend(); ++index)
        mRows.removeAt(*index);
    QList<int> placed;
    for (qsizetype n = 0; n < moved.size(); ++n) {
        mRows.insert(target + n, std::move(moved[n]));
        placed.append(target + static_cast<int>(n));
    }
    mDirty = true;
    resort();
    return placed;
}

QString UserDictModel::getEntryComponentAtIndex(int index, int component) const
{
    if (index < 0 || index >= count() || component < 0 || component >= 5)
        return {};
    return mRows[index][static_cast<size_t>(component)];
}

QString UserDictModel::tabbedStringAtIndex(int index) const
{
    if (index < 0 || index >= count())
        return {};
    const UserDictRow& row = mRows[index];
    return QStringList(row.begin(), row.end()).join(u'\t');
}

bool UserDictModel::checkSize(bool showMessage)
{
    if (count() < kMaxRows)
        return true;
    if (showMessage) {
        // With the model as context, the pending message is dropped if the model is destroyed
        // first.
        QTimer::singleShot(kLimitMessageDelayMs, this,
            [] { runAlert(tr("Maximal size of userDict is 6000 entries.")); });
    }
    return false;
}

bool UserDictModel::runAlert(const QString& message)
{
    return ::runAlert({ AlertStyle::Warning, message, { tr("OK") } }) == kAlertFirstButton;
}
