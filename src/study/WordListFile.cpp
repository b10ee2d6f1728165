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
#include "japanese/TextConverter.h"
#include "japanese/TextDecoding.h"
#include "japanese/UserTextEncoding.h"
#include "study/WordListLogging.h"
#include "util/files/ReplacementFile.h"
#include "util/text/StringUtils.h"
#include "util/text/TextSeparators.h"

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcWordList, "yomira.study.wordlist")

namespace {

// The UTF-8 value of the other encoding numbering, which callers of the documents pass.
constexpr CFStringEncoding kNSUTF8StringEncoding = 4;

// The Shift-JIS family a list is read in when its bytes are Shift-JIS: Windows Shift-JIS, as
// every user text is (japanese/UserTextEncoding.h).
constexpr CFStringEncoding kShiftJISFamily = Encoding::MacJapanese;

// The text of bytes of a list: U+FFFD for what does not decode.
QString shownText(QByteArrayView bytes, CFStringEncoding encoding)
{
    return decodeMarkingBadBytes(bytes, encoding).value_or(MarkedText {}).text;
}

bool isLineEnd(char16_t unit)
{
    return unit == u'\r' || unit == u'\n' || unit == 0;
}

bool isLineEnd(char byte)
{
    return isLineEnd(static_cast<char16_t>(static_cast<unsigned char>(byte)));
}

bool isLineEnd(QChar unit)
{
    return isLineEnd(unit.unicode());
}

bool hasUtf8ByteOrderMark(const QByteArray& bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF");
}

// A non-empty line of a text: [start, end) the line, [end, next) the line ends after it.
struct LineSpan {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype next = 0;
};

// The non-empty lines of the units from the position on.
template <typename Units> QList<LineSpan> lineSpans(const Units& units, qsizetype from)
{
    QList<LineSpan> spans;
    qsizetype at = from;
    while (at < units.size() && isLineEnd(units[at]))
        ++at;
    while (at < units.size()) {
        LineSpan span { at, at, at };
        while (span.end < units.size() && !isLineEnd(units[span.end]))
            ++span.end;
        span.next = span.end;
        while (span.next < units.size() && isLineEnd(units[span.next]))
            ++span.next;
        spans.append(span);
        at = span.next;
    }
    return spans;
}

CFStringEncoding wordListEncoding(
    const QString& fileName, const QByteArray& bytes, CFStringEncoding requested)
{
    if (requested == kNSUTF8StringEncoding)
        return Encoding::UTF8;
    const bool guessed = requested == Encoding::DetectAutomatically;
    if (!guessed && requested != kShiftJISFamily)
        return requested;
    // Saved lists are often UTF-8; read them back as such whatever the caller assumed.
    if (hasUtf8ByteOrderMark(bytes))
        return Encoding::UTF8;
    const CFStringEncoding detected
        = guessed ? detectBytesEncoding(bytes.constData(), bytes.size()) : requested;
    if (isUTF16Encoding(detected))
        return detected;
    if (encodingOfMostOfText(bytes) == Encoding::UTF8)
        return Encoding::UTF8;
    if (!guessed)
        return requested;
    if (fileName.contains(u"edict"_s))
        return kShiftJISFamily;
    // As documents and imports read a user's text, Shift-JIS as lists read it.
    const CFStringEncoding read
        = userTextEncoding(bytes, Encoding::DetectAutomatically).value_or(detected);
    return isWindowsShiftJis(read) ? kShiftJISFamily : read;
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

// One line of the file: its text and what a save keeps of it.
struct FileLine {
    QString text;
    WordListLine kept;
};

// The lines of a file: what comes before the first one, the non-empty lines decoded one by
// one, and the line end new rows get (the first one of the file, LF when it has none).
struct FileLines {
    QByteArray leading;
    QList<FileLine> lines;
    QString lineEnd = QStringLiteral("\n");
};

template <typename Units> QString firstLineEnd(const Units& units, const QList<LineSpan>& spans)
{
    if (spans.isEmpty() || spans.front().end == spans.front().next || units[spans.front().end] == 0)
        return QStringLiteral("\n");
    const qsizetype end = spans.front().end;
    if (units[end] == '\r' && end + 1 < spans.front().next && units[end + 1] == '\n')
        return QStringLiteral("\r\n");
    return units[end] == '\r' ? QStringLiteral("\r") : QStringLiteral("\n");
}

FileLines decodedLines(const QByteArray& bytes, CFStringEncoding encoding)
{
    FileLines file;
    if (isUTF16Encoding(encoding)) {
        // Line-end bytes occur inside UTF-16 units: split the decoded text instead.
        const std::optional<QString> text
            = createCFStringFromBytes(bytes.constData(), bytes.size(), encoding);
        // The bytes of a unit lie twice its position past those the decoder took as the mark.
        const qsizetype offset = text ? bytes.size() - 2 * text->size() : -1;
        if (!text || (offset != 0 && offset != 2)) {
            // Its lines cannot be told apart: the whole text is kept as one.
            const QString shown
                = decodedWithReplacements(bytes.constData(), bytes.size(), encoding);
            file.lines.append({ shown, { bytes, {}, {}, false } });
            return file;
        }
        const qsizetype from = text->startsWith(QChar(0xFEFF)) ? 1 : 0;
        const QList<LineSpan> spans = lineSpans(*text, from);
        file.leading = bytes.first(spans.isEmpty() ? bytes.size() : offset + 2 * spans[0].start);
        file.lineEnd = firstLineEnd(*text, spans);
        for (const LineSpan& span : spans) {
            const QString line = text->mid(span.start, span.end - span.start);
            file.lines.append({ line,
                { bytes.mid(offset + 2 * span.start, 2 * (span.end - span.start)),
                    bytes.mid(offset + 2 * span.end, 2 * (span.next - span.end)), {}, true } });
        }
        return file;
    }
    const qsizetype from = encoding == Encoding::UTF8 && hasUtf8ByteOrderMark(bytes) ? 3 : 0;
    const QList<LineSpan> spans = lineSpans(bytes, from);
    file.leading = bytes.first(spans.isEmpty() ? bytes.size() : spans[0].start);
    file.lineEnd = firstLineEnd(bytes, spans);
    for (const LineSpan& span : spans) {
        const QByteArray line = bytes.mid(span.start, span.end - span.start);
        const QByteArray end = bytes.mid(span.end, span.next - span.end);
        const bool decodes = decodeUserText(line, encoding).has_value();
        file.lines.append({ shownText(line, encoding), { line, end, {}, decodes } });
    }
    return file;
}

// The Shift-JIS bytes of the text; empty when a character has no Shift-JIS form.
QByteArray strictShiftJIS(const QString& text)
{
    return encodeUserText(text, kShiftJISFamily).value_or(QByteArray());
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
    const std::optional<QString> text
        = decodeUserText(line, numberBeforeWord ? Encoding::UTF8 : kShiftJISFamily);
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
    WordListFormat& format = contents.format;
    format.encoding = wordListEncoding(fileName, bytes, encoding);
    format.readEncoding = format.encoding;
    format.separator = wordListSeparator(fileName, bytes);
    FileLines read = decodedLines(bytes, format.encoding);
    format.leadingBytes = std::move(read.leading);
    format.lineEnd = std::move(read.lineEnd);
    if (!read.lines.isEmpty())
        contents.firstLine = read.lines.front().text.split(format.separator);
    for (FileLine& line : read.lines) {
        DictEntry row(line.text, format.separator);
        line.kept.cells = row.entryColumns();
        contents.undecodedLines += !line.kept.decoded;
        row.setFileLine(std::move(line.kept));
        contents.rows.append(std::move(row));
    }
    if (contents.undecodedLines > 0)
        qCWarning(lcWordList) << contents.path << "lines that do not decode, kept as they are:"
                              << contents.undecodedLines;
    contents.status = WordListLoadStatus::Loaded;
    return contents;
}

namespace {

// The bytes of a cell not edited, when it has bytes of its own that read as it does.
std::optional<QByteArray> keptCellBytes(const DictEntry& row, qsizetype cell,
    const QList<QByteArray>& cellBytes, CFStringEncoding readEncoding)
{
    const WordListLine* line = row.fileLine();
    if (cell >= cellBytes.size() || cell >= line->cells.size()
        || row.entryColumns()[cell] != line->cells[cell])
        return std::nullopt;
    const QByteArray& bytes = cellBytes[cell];
    if (shownText(bytes, readEncoding) != line->cells[cell])
        return std::nullopt;
    return bytes;
}

// The row's bytes, its line end included; nothing when the encoding cannot hold a cell written
// as text.
std::optional<QByteArray> rowBytes(const DictEntry& row, const WordListFormat& format, bool last)
{
    const WordListLine* line = row.fileLine();
    // Kept bytes are in the encoding read: a list saved in another one rewrites what decoded.
    const bool keepsBytes = line && (format.encoding == format.readEncoding || !line->decoded);
    QByteArray bytes;
    if (keepsBytes && row.isAsRead()) {
        bytes = line->bytes;
    } else {
        const QString separator
            = format.separator.isEmpty() ? QStringLiteral("\t") : format.separator;
        const std::optional<QByteArray> encodedSeparator
            = encodeUserText(separator, format.encoding);
        if (!encodedSeparator)
            return std::nullopt;
        QList<QByteArray> cellBytes;
        if (keepsBytes) {
            if (const std::optional<QByteArray> readSeparator
                = encodeUserText(separator, format.readEncoding))
                cellBytes = cellsOfLine(line->bytes, *readSeparator);
        }
        const QStringList& cells = row.entryColumns();
        for (qsizetype i = 0; i < row.cellCountToWrite(); ++i) {
            if (i > 0)
                bytes += *encodedSeparator;
            std::optional<QByteArray> cell = keptCellBytes(row, i, cellBytes, format.readEncoding);
            if (!cell)
                cell = encodeUserText(cells[i], format.encoding);
            if (!cell)
                return std::nullopt;
            bytes += *cell;
        }
    }
    if (line && (!line->end.isEmpty() || last))
        return bytes + line->end;
    const std::optional<QByteArray> end = encodeUserText(format.lineEnd, format.encoding);
    if (!end)
        return std::nullopt;
    return bytes + *end;
}

} // namespace

std::optional<QByteArray> wordListText(const QList<DictEntry>& rows, const WordListFormat& format)
{
    QByteArray text = format.leadingBytes;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const std::optional<QByteArray> row = rowBytes(rows[i], format, i + 1 == rows.size());
        if (!row)
            return std::nullopt;
        text += *row;
    }
    return text;
}

int firstRowOutsideEncoding(const QList<DictEntry>& rows, const WordListFormat& format)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!rowBytes(rows[i], format, i + 1 == rows.size()))
            return static_cast<int>(i);
    }
    return -1;
}

QString wordListBackupPath(const QString& path)
{
    const QString extension = Utils::pathExtension(path);
    if (extension.isEmpty())
        return path + u"-sav"_s;
    return Utils::stringByDeletingPathExtension(path) + u"-sav."_s + extension;
}

namespace {

// The rows' text; nothing, logged, when the encoding cannot hold a row.
std::optional<QByteArray> wordListTextToWrite(
    const QString& path, const QList<DictEntry>& rows, const WordListFormat& format)
{
    std::optional<QByteArray> text = wordListText(rows, format);
    if (!text)
        qCWarning(lcWordList) << "not written:" << path << "row"
                              << firstRowOutsideEncoding(rows, format) + 1
                              << "does not fit encoding" << format.encoding;
    return text;
}

} // namespace

bool saveWordListFile(
    const QString& path, const QList<DictEntry>& rows, const WordListFormat& format)
{
    const std::optional<QByteArray> text = wordListTextToWrite(path, rows, format);
    return text && writeAtomically(path, *text);
}

bool saveWordListDocument(
    const QString& path, const QList<DictEntry>& rows, const WordListFormat& format)
{
    const std::optional<QByteArray> text = wordListTextToWrite(path, rows, format);
    if (!text)
        return false;
    ReplacementFile file(QFile::encodeName(path).toStdString());
    if (!file.Write(viewOf(*text))) {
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

namespace {

// The line with its word set off by a TAB, the separator the editor and the study list split
// at first.
QString withWordSetOff(QString line)
{
    if (!line.contains(u'\t') && !line.isEmpty()) {
        const auto blank = std::find_if(
            line.begin() + 1, line.end(), [](QChar c) { return c == u' ' || c == QChar(0x3000); });
        if (blank != line.end())
            *blank = u'\t';
    }
    return line;
}

} // namespace

WordListAppend appendWordListLine(const QString& path, const QString& line)
{
    WordListFileContents list = readWordListFile(path, Encoding::DetectAutomatically);
    const bool fresh
        = list.status == WordListLoadStatus::Missing || list.status == WordListLoadStatus::Empty;
    if (list.status != WordListLoadStatus::Loaded && !fresh)
        return WordListAppend::Unreadable;
    if (fresh)
        list.format = {};
    list.rows.append(DictEntry(withWordSetOff(line), QStringLiteral("\t")));
    if (firstRowOutsideEncoding(list.rows, list.format) >= 0)
        return WordListAppend::OutsideEncoding;
    return saveWordListFile(path, list.rows, list.format) ? WordListAppend::Added
                                                          : WordListAppend::NotWritten;
}
