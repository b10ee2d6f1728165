// The user dictionary's file: loading, saving and the exported bytes.

#include "study/UserDictFileLines.h"
#include "study/UserDictModel.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "study/UserDictLogging.h"
#include "util/files/CZFile.h"
#include "util/files/ReplacementFile.h"
#include "util/text/Utf8Search.h"

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kHeaderLines[] = ";;user dictionary: utf8-encoded tab-delimited text.\n"
                                ";;word TAB transcription TAB speach_part TAB translation TAB "
                                "comment END_OF_LINE\n";
constexpr int64_t kFileBufferSize = 16000;
constexpr size_t kFirstLineBufferSize = 4096;
constexpr int kNotFound = -43;
constexpr int kCannotWrite = -3;

// The legacy file of the rows, "UserDict" beside the file.
QString legacyPathBeside(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).dir().filePath(QStringLiteral("UserDict"));
}

// The row as the file holds it, without its LF: fields joined by TABs, a placeholder empty. A
// word that begins with ";;" gets a leading blank, so that the line is not taken for a header
// line; the load trims it off again.
QByteArray rowLine(const UserDictRow& row)
{
    QByteArray bytes;
    if (row[0] == UserDictModel::kPlaceholderWord)
        return bytes;
    if (row[0].startsWith(u";;"))
        bytes += ' ';
    for (size_t field = 0; field < row.size(); ++field) {
        if (field > 0)
            bytes += '\t';
        bytes += row[field].toUtf8();
    }
    return bytes;
}

QByteArray rowLines(const QList<UserDictRow>& rows)
{
    QByteArray bytes;
    for (const UserDictRow& row : rows)
        bytes += rowLine(row) + '\n';
    return bytes;
}

bool openForReading(CZFile& file, const QString& path)
{
    if (path.isEmpty())
        return false;
    file.SetPath(QFile::encodeName(path).constData());
    return file.OpenRead(kFileBufferSize) >= 0;
}

} // namespace

std::optional<UserDictFileLine> readUserDictFileLine(CZFile& file, std::vector<char>& buffer)
{
    // One byte more than a line holds tells a longer one.
    constexpr size_t kLimit = UserDictModel::kMaxLineBytes + 2;
    // Most files' lines are short, and a buffer as large as the longest line would cost a small
    // file's load more than its reading: a line that fills the buffer is read again after it grew.
    if (buffer.size() < kFirstLineBufferSize)
        buffer.resize(kFirstLineBufferSize);
    for (;;) {
        const int64_t start = file.Tell();
        const int64_t length = file.ReadLineKeepingNul(buffer.data(), int64_t(buffer.size()));
        if (length < 0)
            return std::nullopt;
        if (length == int64_t(buffer.size()) - 1 && buffer.size() < kLimit
            && file.Seek(start) == 0) {
            buffer.resize(std::min(buffer.size() * 2, kLimit));
            continue;
        }
        char* const text = buffer.data();
        char* const end = text + length;
        const bool hadNul = std::find(text, end, '\0') != end;
        std::replace(text, end, '\0', ' ');
        return UserDictFileLine { { text, static_cast<size_t>(length) }, hadNul };
    }
}

int UserDictModel::load(const QString& path)
{
    const RowsChange change(*this);
    if (!path.isEmpty())
        mUserDictPath = path;
    mSortColumn = 0;
    mSortDirection = 1;
    mRows.clear();
    setDefaultOrder();
    mDirty = false;
    mLoadDroppedText = false;

    CZFile file;
    bool legacy = false;
    if (!openForReading(file, mUserDictPath)) {
        if (!openForReading(file, legacyPathBeside(mUserDictPath)))
            return kNotFound;
        legacy = true;
    }
    std::vector<char> buffer;
    while (const std::optional<UserDictFileLine> line = readUserDictFileLine(file, buffer)) {
        std::string_view text = line->text;
        if (text.empty())
            continue;
        // The file as it was is kept at the first save.
        mLoadDroppedText = mLoadDroppedText || line->hadNul;
        if (text.size() > static_cast<size_t>(kMaxLineBytes)) {
            // Cut at a character, so that the last field still decodes.
            text = utf8Prefix(text, kMaxLineBytes);
            mLoadDroppedText = true;
        }
        // Header lines lead the file; a ";;" line after the first row is a row. The limit on
        // adding rows is no limit on reading them: a save writes back every row it read.
        if (std::optional<UserDictRow> row = rowOfFileLine(text, count() == 0, mLoadDroppedText))
            storeRow(std::move(*row));
    }
    file.Close();
    if (mLoadDroppedText) {
        qCWarning(lcUserDict).noquote() << "Some text of" << file.GetPath()
                                        << "could not be read; it is kept when the list is saved";
    }
    if (legacy)
        save();

    resort();
    mLastClickedColumn = -1;
    mDirty = false;
    return count();
}

bool UserDictModel::fitsFileLine(const UserDictRow& row)
{
    return rowLine(row).size() <= kMaxLineBytes;
}

QByteArray UserDictModel::UTF8Data() const
{
    return kByteOrderMark + rowLines(mRows);
}

int UserDictModel::save()
{
    if (mUserDictPath.isEmpty())
        return kCannotWrite;
    std::optional<QString> backup;
    if (mLoadDroppedText && QFile::exists(mUserDictPath)) {
        backup = keepBackup();
        if (!backup)
            return kCannotWrite;
    }
    const QByteArray bytes = kByteOrderMark + QByteArray(kHeaderLines) + rowLines(mRows);
    // Written beside the file and renamed over it: a failed write or a crash leaves the old file.
    std::string error;
    if (!replaceFileWith(QFile::encodeName(mUserDictPath).toStdString(),
            std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), &error)) {
        qCWarning(lcUserDict).noquote() << "Cannot save the user dictionary" << mUserDictPath << ":"
                                        << QString::fromStdString(error);
        return kCannotWrite;
    }
    mDirty = false;
    mLoadDroppedText = false;
    // The text the rows lack is now only in the backup, which no later save touches.
    if (backup) {
        runAlert(tr("Some text of the user dictionary file could not be read (text that is not "
                    "UTF-8, a NUL byte, a line too long or a sixth field): the file as it was "
                    "is kept as %1.")
                     .arg(*backup));
    }
    return count();
}

std::optional<QString> UserDictModel::keepBackup() const
{
    const QString stem = mUserDictPath + QStringLiteral(".bak");
    QString backup = stem;
    for (int number = 1; QFile::exists(backup); ++number)
        backup = stem + QString::number(number);
    if (!QFile::copy(mUserDictPath, backup)) {
        qCWarning(lcUserDict).noquote() << "Cannot keep the user dictionary as" << backup;
        return std::nullopt;
    }
    qCInfo(lcUserDict).noquote() << "The user dictionary as it was is kept as" << backup;
    return backup;
}
