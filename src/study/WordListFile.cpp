#include "study/WordListFile.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QFile>
#include <QFileInfo>

#include "japanese/EncodingConversion.h"
#include "japanese/EncodingDetection.h"
#include "japanese/TextDecoding.h"
#include "study/WordListLogging.h"
#include "util/files/ReplacementFile.h"
#include "util/text/StringUtils.h"
#include "util/text/TextSeparators.h"

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcWordList, "yomira.study.wordlist")

namespace {

// The UTF-8 value of the other encoding numbering, which callers of the documents pass.
constexpr CFStringEncoding kNSUTF8StringEncoding = 4;

bool isLineEnd(char16_t unit)
{
    return unit == u'\r' || unit == u'\n' || unit == 0;
}

bool hasUtf8ByteOrderMark(const QByteArray& bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF");
}

// Saved lists are UTF-8; read them back as such whatever the caller assumed.
bool looksLikeUtf8(const QByteArray& bytes)
{
    if (hasUtf8ByteOrderMark(bytes))
        return true;
    const bool hasHighByte
        = std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
    return hasHighByte
        && createCFStringFromBytes(bytes.constData(), bytes.size(), Encoding::UTF8).has_value();
}

CFStringEncoding wordListEncoding(
    const QString& fileName, const QByteArray& bytes, CFStringEncoding requested)
{
    if (requested == kNSUTF8StringEncoding)
        return Encoding::UTF8;
    const bool guessed = requested == Encoding::DetectAutomatically;
    if ((guessed || requested == Encoding::MacJapanese) && looksLikeUtf8(bytes))
        return Encoding::UTF8;
    if (!guessed)
        return requested;
    if (fileName.contains(u"edict"_s))
        return Encoding::MacJapanese;
    return detectBytesEncoding(bytes.constData(), bytes.size());
}

QString wordListSeparator(const QString& fileName, const QByteArray& bytes)
{
    if (fileName.contains(u"Пары"_s, Qt::CaseInsensitive))
        return kPairSeparator.toString();
    const QString extension = Utils::pathExtension(fileName);
    if (extension.contains(u"csv"_s, Qt::CaseInsensitive))
        return QStringLiteral(",");
    if (extension.contains(u"tsv"_s, Qt::CaseInsensitive))
        return QStringLiteral("\t");
    uint32_t field = '\t';
    detectTextSeparators(bytes.constData(), bytes.size(), &field);
    return QString(QChar(static_cast<char16_t>(field)));
}

// One line of the file: its text, and its bytes when they did not decode.
struct FileLine {
    QString text;
    QByteArray undecoded;
};

// The non-empty lines of the text, decoded one by one.
QList<FileLine> decodedLines(const QByteArray& bytes, CFStringEncoding encoding)
{
    QList<FileLine> lines;
    if (isUTF16Encoding(encoding)) {
        // Line-end bytes occur inside UTF-16 units: split the decoded text instead.
        const std::optional<QString> text
            = createCFStringFromBytes(bytes.constData(), bytes.size(), encoding);
        if (!text) {
            // Its lines cannot be told apart: the whole text is kept as one.
            lines.append({ decodedWithReplacements(bytes.constData(), bytes.size(), encoding),
                bytes });
            return lines;
        }
        qsizetype start = 0;
        for (qsizetype i = 0; i <= text->size(); ++i) {
            if (i < text->size() && !isLineEnd(text->at(i).unicode()))
                continue;
            if (i > start)
                lines.append({ text->mid(start, i - start), {} });
            start = i + 1;
        }
        return lines;
    }
    qsizetype start = 0;
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && !isLineEnd(static_cast<unsigned char>(bytes[i])))
            continue;
        if (i > start) {
            const char* line = bytes.constData() + start;
            if (std::optional<QString> text = createCFStringFromBytes(line, i - start, encoding))
                lines.append({ std::move(*text), {} });
            else
                lines.append({ decodedWithReplacements(line, i - start, encoding),
                    QByteArray(line, i - start) });
        }
        start = i + 1;
    }
    return lines;
}

// The Shift-JIS bytes of the text; empty when a character has no Shift-JIS form.
QByteArray strictShiftJIS(const QString& text)
{
    std::vector<char> buffer(static_cast<size_t>(text.size()) * 4 + 4);
    int64_t sourceRead = 0;
    const int64_t written
        = uniCharsToText(reinterpret_cast<const char16_t*>(text.utf16()), text.size(),
            buffer.data(), static_cast<int64_t>(buffer.size()), Encoding::DOSJapanese, &sourceRead);
    if (sourceRead != text.size() * 2)
        return {};
    return QByteArray(buffer.data(), written);
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// One line of a numbered list as "word\t rest", or nothing when it holds no entry.
std::optional<QString> convertedNumberedLine(QByteArray line, bool numberBeforeWord)
{
    if (line.startsWith("\xEF\xBB\xBF"))
        line.remove(0, 3);
    if (line.isEmpty() || !isAsciiDigit(QChar(line[0])))
        return std::nullopt;
    if (numberBeforeWord) {
        qsizetype digits = 0;
        while (digits < line.size() && isAsciiDigit(QChar(line[digits])))
            ++digits;
        line.remove(0, digits);
    }
    const std::optional<QString> text = createCFStringFromBytes(
        line.constData(), line.size(), numberBeforeWord ? Encoding::UTF8 : Encoding::ShiftJISX0213);
    if (!text)
        return std::nullopt;
    const QStringList fields = text->split(u' ');
    const int headwordField = numberBeforeWord ? 0 : 1;
    if (fields.size() < 3 || fields[headwordField].isEmpty())
        return std::nullopt;
    QString converted = fields[headwordField] + u"\t "_s;
    for (qsizetype i = headwordField + 1; i < fields.size(); ++i) {
        if (fields[i].isEmpty())
            continue;
        if (isAsciiDigit(fields[i][0]))
            break;
        converted += fields[i];
    }
    if (isAsciiDigit(converted.back()))
        converted.chop(1);
    return converted;
}

std::string_view viewOf(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool writeAtomically(const QString& path, const QByteArray& bytes)
{
    std::string error;
    if (!replaceFileWith(QFile::encodeName(path).toStdString(), viewOf(bytes), &error)) {
        qCWarning(lcWordList) << "cannot write" << path << QString::fromStdString(error);
        return false;
    }
    return true;
}

} // namespace

bool isNumberedWordListName(const QString& fileName)
{
    return fileName.size() > 9 && fileName.startsWith(u"wordList"_s, Qt::CaseInsensitive)
        && fileName[9] == u'.';
}

QString convertNumberedWordList(const QString& path)
{
    QFile source(path);
    if (path.size() < 4 || !source.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = source.readAll();
    const bool numberBeforeWord = path.contains(u"wordlist3"_s, Qt::CaseInsensitive);
    QByteArray converted;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        // An empty line ends the list.
        if (end == start)
            break;
        if (const std::optional<QString> line
            = convertedNumberedLine(bytes.mid(start, end - start), numberBeforeWord)) {
            converted += strictShiftJIS(*line);
            converted += '\r';
        }
        // CR LF is one line end, not a line end and an empty line.
        start = end + (bytes.mid(end, 2) == "\r\n" ? 2 : 1);
    }
    const QString convertedPath = path.chopped(4) + u"_m.txt"_s;
    return writeAtomically(convertedPath, converted) ? convertedPath : QString();
}

WordListFileContents readWordListFile(const QString& path, CFStringEncoding encoding)
{
    WordListFileContents contents;
    contents.path = path;
    if (!QFileInfo::exists(path)) {
        contents.status = WordListLoadStatus::Missing;
        return contents;
    }
    if (isNumberedWordListName(Utils::lastPathComponent(path))) {
        contents.path = convertNumberedWordList(path);
        if (contents.path.isEmpty()) {
            contents.status = WordListLoadStatus::ConversionFailed;
            return contents;
        }
    }
    QFile file(contents.path);
    // Unbuffered: the reads below take the whole file at once, and a buffered device would
    // first fill (and allocate) a read buffer of its own to copy from.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        contents.status = WordListLoadStatus::Unreadable;
        return contents;
    }
    if (file.size() > kMaxWordListFileBytes) {
        contents.status = WordListLoadStatus::TooLarge;
        return contents;
    }
    // What the file holds and one byte more to notice growth (a buffer of the largest size
    // would cost a small list as much as a large one); when it grew, the rest up to one byte
    // past the limit.
    const qint64 size = file.size();
    QByteArray bytes = file.read(size + 1);
    if (bytes.size() > size && bytes.size() <= kMaxWordListFileBytes)
        bytes += file.read(kMaxWordListFileBytes + 1 - bytes.size());
    if (bytes.isEmpty()) {
        contents.status = file.error() == QFile::NoError ? WordListLoadStatus::Empty
                                                         : WordListLoadStatus::Unreadable;
        return contents;
    }
    // A file that grew since its size was taken.
    if (bytes.size() > kMaxWordListFileBytes) {
        contents.status = WordListLoadStatus::TooLarge;
        return contents;
    }

    const QString fileName = Utils::lastPathComponent(contents.path);
    contents.encoding = wordListEncoding(fileName, bytes, encoding);
    contents.separator = wordListSeparator(fileName, bytes);
    QList<FileLine> lines = decodedLines(bytes, contents.encoding);
    if (!lines.isEmpty() && lines.front().text.startsWith(QChar(0xFEFF)))
        lines.front().text.remove(0, 1);
    if (!lines.isEmpty())
        contents.firstLine = lines.front().text.split(contents.separator);
    for (FileLine& line : lines) {
        if (line.text.isEmpty())
            continue;
        DictEntry row(line.text, contents.separator);
        if (!line.undecoded.isEmpty()) {
            row.setUndecodedLine(std::move(line.undecoded));
            ++contents.undecodedLines;
        }
        contents.rows.append(std::move(row));
    }
    if (contents.undecodedLines > 0)
        qCWarning(lcWordList) << contents.path << "lines that do not decode, kept as they are:"
                              << contents.undecodedLines;
    contents.status = WordListLoadStatus::Loaded;
    return contents;
}

QByteArray wordListText(const QList<DictEntry>& rows, const QString& separator)
{
    const QByteArray tab = (separator.isEmpty() ? QStringLiteral("\t") : separator).toUtf8();
    QByteArray text;
    for (const DictEntry& row : rows) {
        if (!row.undecodedLine().isEmpty()) {
            text += row.undecodedLine() + '\n';
            continue;
        }
        const QStringList& cells = row.entryColumns();
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i > 0)
                text += tab;
            text += cells[i].toUtf8();
        }
        text += '\n';
    }
    return text;
}

QString wordListBackupPath(const QString& path)
{
    const QString extension = Utils::pathExtension(path);
    if (extension.isEmpty())
        return path + u"-sav"_s;
    return Utils::stringByDeletingPathExtension(path) + u"-sav."_s + extension;
}

bool saveWordListFile(const QString& path, const QList<DictEntry>& rows, const QString& separator)
{
    return writeAtomically(path, wordListText(rows, separator));
}

bool saveWordListDocument(
    const QString& path, const QList<DictEntry>& rows, const QString& separator)
{
    ReplacementFile file(QFile::encodeName(path).toStdString());
    if (!file.Write(viewOf(wordListText(rows, separator)))) {
        qCWarning(lcWordList) << "cannot write" << path << QString::fromStdString(file.ErrorText());
        return false;
    }
    QFile previous(path);
    if (previous.open(QIODevice::ReadOnly))
        writeAtomically(wordListBackupPath(path), previous.readAll());
    if (!file.Commit()) {
        qCWarning(lcWordList) << "cannot write" << path << QString::fromStdString(file.ErrorText());
        return false;
    }
    return true;
}
