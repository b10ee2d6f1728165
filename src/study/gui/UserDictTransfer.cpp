#include "study/gui/UserDictTransfer.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include "japanese/EncodingConversion.h"
#include "japanese/UserTextEncoding.h"
#include "study/UserDictFileLines.h"
#include "study/UserDictModel.h"
#include "util/files/CZFile.h"
#include "util/text/UniChars.h"
#include "util/text/Utf8Search.h"
#include "util/text/Utf8Validity.h"

namespace {

constexpr int64_t kImportBufferSize = 16000;

bool isBlank(QChar unit)
{
    return unit.unicode() <= 0x20 || unit.unicode() == 0x3000;
}

// The headword of text without TAB: before the first blank, else before the first delimiter
// after the first character (a word may begin with a symbol: "〜", "＋α").
QString headwordOfWord(QStringView text)
{
    qsizetype end = 0;
    while (end < text.size() && !isBlank(text[end]))
        ++end;
    if (end == text.size()) {
        end = 1;
        while (end < text.size() && !isDelimiterChar(text[end].unicode()))
            ++end;
        if (end >= text.size())
            return {};
    }
    return text.first(end).toString();
}

// The words the rows are known by, for telling which import lines they hold.
QSet<QString> heldHeadwords(const UserDictModel& rows)
{
    QSet<QString> held;
    for (const UserDictRow& row : rows.wordArray()) {
        held.insert(row[0]);
        held.insert(headwordOfWord(row[0]));
    }
    held.remove(QString());
    return held;
}

// The encoding a file is imported in: the one its start shows, as documents and word lists tell
// a user's text (a list saved on Windows is Shift-JIS, a Russian one in a Cyrillic code page);
// UTF-8 when it shows none, so that lines of no encoding are counted, not taken in as the
// letters of some code page.
CFStringEncoding importEncoding(const QString& path)
{
    return userTextEncodingShown(userTextSampleOfFile(path), Encoding::DetectAutomatically)
        .value_or(Encoding::UTF8);
}

} // namespace

QString userDictClipboardText(const UserDictModel& rows, const QList<int>& storageIndexes)
{
    QString text;
    for (const int index : storageIndexes)
        text += rows.tabbedStringAtIndex(index) + u'\r';
    return text;
}

QList<UserDictRow> userDictRowsFromText(const QString& text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QList<UserDictRow> rows;
    for (const QString& line : text.split(lineEnd, Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'\t');
        UserDictRow row;
        for (size_t field = 0; field < row.size() && field < size_t(fields.size()); ++field)
            row[field] = fields[static_cast<qsizetype>(field)];
        rows.append(row);
    }
    return rows;
}

std::optional<QString> importLineHeadword(std::string_view line)
{
    const std::optional<QString> text
        = createCFStringFromBytes(line.data(), static_cast<int64_t>(line.size()), Encoding::UTF8);
    if (!text)
        return std::nullopt;
    const qsizetype tab = text->indexOf(u'\t');
    const QString headword
        = tab >= 0 ? text->first(tab).trimmed() : headwordOfWord(QStringView(*text).trimmed());
    if (headword.isEmpty())
        return std::nullopt;
    return headword;
}

UserDictImportResult importUserDictFile(UserDictModel& rows, const QString& path)
{
    UserDictImportResult result;
    CZFile file;
    file.SetPath(QFile::encodeName(path).constData());
    if (path.isEmpty() || file.OpenRead(kImportBufferSize) < 0)
        return result;
    const CFStringEncoding encoding = importEncoding(path);
    QSet<QString> held = heldHeadwords(rows);
    std::vector<char> buffer;
    std::string decoded;
    while (const std::optional<UserDictFileLine> read = readUserDictFileLine(file, buffer)) {
        std::string_view text = read->text;
        if (encoding != Encoding::UTF8) {
            // A line that does not read in the file's encoding may still be UTF-8.
            if (const std::optional<QString> own = decodeUserText(
                    QByteArrayView(text.data(), static_cast<qsizetype>(text.size())), encoding)) {
                decoded = own->toStdString();
                text = decoded;
            }
        }
        // A line too long is read one byte past the limit, maybe inside a character.
        const size_t limit = static_cast<size_t>(UserDictModel::kMaxLineBytes);
        const bool tooLong = text.size() > limit;
        std::string_view line = utf8Prefix(text, limit);
        if (line.starts_with("\xEF\xBB\xBF"))
            line.remove_prefix(3);
        if (line.empty() || line.starts_with(';'))
            continue;
        if (!isWellFormedUtf8(line)) {
            ++result.unreadable;
            continue;
        }
        const std::optional<QString> headword = importLineHeadword(line);
        if (!headword || held.contains(*headword))
            continue;
        if (tooLong) {
            result.tooLong.append(*headword);
            continue;
        }
        if (!rows.checkSize(false)) {
            result.pastLimit.append(*headword);
            // Named once: had it come in, a second line of it would be held.
            held.insert(*headword);
            continue;
        }
        if (rows.addLine(line) > 0) {
            ++result.added;
            held.insert(*headword);
            held.insert(rows.wordArray().back()[0]);
        }
    }
    file.Close();
    rows.resort();
    return result;
}
