// The user dictionary's file: loading, saving and the exported bytes.

#include "study/UserDictModel.h"

#include <algorithm>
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

// Reads the next line into `buffer`, which grows (up to `limit` bytes) while a line fills it:
// the line is then read again from its start. Most files' lines are short, and a buffer as
// large as the longest line a row may make cost a small file's load more than its reading.
// The bytes stored, as CZFile::ReadLineKeepingNul gives them.
int64_t readGrowingLine(CZFile& file, std::vector<char>& buffer, size_t limit)
{
    for (;;) {
        const int64_t start = file.Tell();
        const int64_t length = file.ReadLineKeepingNul(buffer.data(), int64_t(buffer.size()));
        if (length < int64_t(buffer.size()) - 1 || buffer.size() >= limit || file.Seek(start) != 0)
            return length;
        buffer.resize(std::min(buffer.size() * 2, limit));
    }
}

bool openForReading(CZFile& file, const QString& path)
{
    if (path.isEmpty())
        return false;
    file.SetPath(QFile::encodeName(path).constData());
    return file.OpenRead(kFileBufferSize) >= 0;
}

} // namespace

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
    // One byte more than is kept tells a cut line.
    constexpr size_t kLineBufferLimit = kMaxLineBytes + 2;
    std::vector<char> buffer(4096);
    for (int64_t length; (length = readGrowingLine(file, buffer, kLineBufferLimit)) >= 0;) {
        char* const line = buffer.data();
        if (length == 0)
            continue;
        // A NUL byte is no text: it would end the row for other readers, so it becomes a blank
        // and the file as it was is kept at the first save.
        char* const end = line + length;
        if (std::find(line, end, '\0') != end) {
            std::replace(line, end, '\0', ' ');
            mLoadDroppedText = true;
        }
        std::string_view text(line, static_cast<size_t>(length));
        if (text.size() > static_cast<size_t>(kMaxLineBytes)) {
            // Cut at a character, so that the last field still decodes.
            text = utf8Prefix(text, kMaxLineBytes);
            mLoadDroppedText = true;
        }
        // Header lines lead the file; a ";;" line after the first row is a row.
        if (addLine(text, count() == 0) < 0) {
            mLoadDroppedText = true;
            break;
        }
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
    if (mLoadDroppedText && QFile::exists(mUserDictPath) && !keepBackup())
        return kCannotWrite;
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
    return count();
}

bool UserDictModel::keepBackup() const
{
    const QString stem = mUserDictPath + QStringLiteral(".bak");
    QString backup = stem;
    for (int number = 1; QFile::exists(backup); ++number)
        backup = stem + QString::number(number);
    if (!QFile::copy(mUserDictPath, backup)) {
        qCWarning(lcUserDict).noquote() << "Cannot keep the user dictionary as" << backup;
        return false;
    }
    qCInfo(lcUserDict).noquote() << "The user dictionary as it was is kept as" << backup;
    return true;
}
