/*
 * Parses the dictd index into records that point into the inflated data, sorts them, lays the
 * texts out anew in that order and writes the three StarDict files. A record's offset is the
 * shared state: it refers to the source data until writeDataInRecordOrder replaces it with the
 * place in the new data. The book name is therefore read before that step and the .idx bytes are
 * made after it. The work goes on in a temporary folder, and replaceFolderWith comes last, so a
 * return before it leaves an earlier dictionary alone.
 */
#include "formats/stardict/DictdToStarDict.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <unordered_map>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "formats/dictzip/DictzipWriter.h"
#include "formats/stardict/StarDict.h"
#include "util/files/DZFile.h"
#include "util/files/ReplacementFile.h"
#include "util/text/Utf8Search.h"

#include <fcntl.h>

namespace {

// One past the largest 32-bit offset. Writing stops before the data reaches it, so the running
// position fits the four bytes of an .idx field.
constexpr int64_t kMaxDataSize = int64_t { 1 } << 32;
// With the nine bytes of "bookname=" the line has at most 209 bytes, within the 255 that
// readStarDictIfo accepts.
constexpr size_t kMaxBookNameBytes = 200;
// The short description is one line; more than this is not a description.
constexpr int64_t kMaxShortEntryBytes = 64 * 1024;

// The value 0 to 63 of one digit, -1 for another character. The ranges follow on: 'Z' is 25, 'a'
// 26, 'z' 51, '0' 52.
int dictdDigit(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Offset and size have the 32-bit width of the .idx fields they end up in.
struct Record {
    std::string headword;
    uint32_t offset;
    uint32_t size;
};

// Case-insensitive order first (the catalog of the StarDict reader samples the index in that
// order), then bytes so that equal-looking headwords keep a fixed order, then the offset.
bool recordBefore(const Record& a, const Record& b)
{
    if (const int order = utf8CompareNoCase(a.headword.c_str(), b.headword.c_str()); order != 0)
        return order < 0;
    if (const int order = a.headword.compare(b.headword); order != 0)
        return order < 0;
    if (a.offset != b.offset)
        return a.offset < b.offset;
    // With the size compared too, records that tie here are equal in each field, so repeats end up
    // side by side, as std::unique needs.
    return a.size < b.size;
}

bool sameRecord(const Record& a, const Record& b)
{
    return a.offset == b.offset && a.size == b.size && a.headword == b.headword;
}

// Strips blanks at both ends, '\r' included so that CRLF text works. The result is a view into the
// caller's text; a blank line becomes empty.
std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isShortDescriptionName(std::string_view headword)
{
    return headword == "00databaseshort" || headword == "00-database-short";
}

// The first line of the short description entry other than its own name.
std::string bookNameFrom(DZFile& data, const Record& entry)
{
    const int64_t size = std::min<int64_t>(entry.size, kMaxShortEntryBytes);
    std::string text(static_cast<size_t>(size), '\0');
    const int64_t read = data.dread(entry.offset, text.data(), size);
    if (read <= 0)
        return {};
    // A short read would otherwise leave zero bytes at the end, which could get into the name.
    text.resize(static_cast<size_t>(read));
    std::string_view rest(text);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view line = trimmed(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view {} : rest.substr(end + 1);
        // The text may open with the entry's own name: "00databaseshort\n  Japanese-Russian\n"
        // gives "Japanese-Russian". With no usable line the result is empty and the caller falls
        // back to the file name.
        if (!line.empty() && !isShortDescriptionName(line))
            return std::string(utf8Prefix(line, kMaxBookNameBytes));
    }
    return {};
}

// Most significant byte first, as .idx fields are stored: 280 (0x118) becomes 00 00 01 18.
void appendBigEndian(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

bool writeWholeFile(const QString& path, const std::string& bytes)
{
    QFile file(path);
    // The flush makes a failed write of buffered bytes show in the result instead of being lost
    // when the file closes.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes.data(), static_cast<qint64>(bytes.size()))
        == static_cast<qint64>(bytes.size())
        && file.flush();
}

// Writes the entries' texts into dataPath in the order of the records, each distinct text
// once, and points the records at their new places; false when a read or write failed. The
// source is read by positional reads from its inflated copy: the records jump about in it.
bool writeDataInRecordOrder(
    const QString& sourcePath, const QString& dataPath, std::vector<Record>& records)
{
    DZFile source(false);
    if (source.Open(QFile::encodeName(sourcePath).constData(), O_RDONLY) < 0)
        return false;
    QFile data(dataPath);
    if (!data.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // From a text's old place and size to its new offset, so that headwords sharing a text share
    // one copy.
    std::unordered_map<uint64_t, uint32_t> placed;
    std::string text;
    int64_t written = 0;
    for (Record& record : records) {
        // Old offset in the upper half, size in the lower. Two records with one offset but
        // different sizes are different texts and are stored separately.
        const uint64_t key = (uint64_t { record.offset } << 32) | record.size;
        if (const auto found = placed.find(key); found != placed.end()) {
            record.offset = found->second;
            continue;
        }
        // Checked before the write, so that the position cast to 32 bits below is still in range.
        if (written + record.size >= kMaxDataSize)
            return false;
        text.resize(record.size);
        if (source.dread(record.offset, text.data(), record.size) != record.size
            || data.write(text.data(), record.size) != record.size)
            return false;
        record.offset = static_cast<uint32_t>(written);
        placed.emplace(key, record.offset);
        written += record.size;
    }
    return data.flush();
}

// Takes the result by value, so the counts gathered up to the failure are still reported.
DictdConversion failed(DictdConversion result, std::string error)
{
    result.ok = false;
    result.error = std::move(error);
    return result;
}

} // namespace

std::optional<int64_t> dictdNumber(std::string_view digits)
{
    // Ten digits of 6 bits make 60 bits, so the sum below cannot overflow. Longer texts are
    // refused even when they begin with zero digits.
    if (digits.empty() || digits.size() > 10)
        return std::nullopt;
    int64_t value = 0;
    for (const char c : digits) {
        const int digit = dictdDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 64 + digit;
    }
    return value;
}

// The headword is a view into the given line: it must be copied before that line's buffer is used
// again.
std::optional<DictdIndexLine> parseDictdIndexLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    std::string_view columns[4];
    int count = 0;
    while (count < 4) {
        const size_t tab = line.find('\t');
        columns[count++] = line.substr(0, tab);
        if (tab == std::string_view::npos)
            break;
        line.remove_prefix(tab + 1);
        // Reached after a tab was found, so with four columns already taken more text follows.
        if (count == 4)
            return std::nullopt; // a fifth column
    }
    if (count < 3)
        return std::nullopt;
    const auto offset = dictdNumber(columns[1]);
    const auto size = dictdNumber(columns[2]);
    if (!offset || !size)
        return std::nullopt;
    DictdIndexLine parsed;
    // An empty fourth column still replaces the first; the converter then counts the line under
    // emptyHeadwords.
    parsed.headword = count == 4 ? columns[3] : columns[0];
    // The .idx ends a headword with a zero byte. One inside it would make a reader take the rest
    // of the word for offset and size.
    if (parsed.headword.find('\0') != std::string_view::npos)
        return std::nullopt;
    parsed.offset = *offset;
    parsed.size = *size;
    return parsed;
}

bool isDictdMetaHeadword(std::string_view headword)
{
    return headword.starts_with("00database") || headword.starts_with("00-database-");
}

DictdConversion convertDictdToStarDict(
    const char* indexPath, const char* dictDzPath, const char* folder)
{
    DictdConversion result;
    const QString indexName = QFileInfo(QFile::decodeName(indexPath)).fileName();
    // A bare ".index" is refused too: it would leave an empty name, and the target would be the
    // parent folder itself.
    if (!indexName.endsWith(QLatin1String(".index")) || indexName.size() <= 6)
        return failed(result, "the index file's name does not end in .index");
    const QString name = indexName.chopped(6);

    DZFile data(true);
    if (data.Open(dictDzPath, O_RDONLY) < 0)
        return failed(result, std::string("cannot read the dictzip data ") + dictDzPath);
    const int64_t dataSize = data.Size();
    if (dataSize > kMaxDataSize)
        return failed(result, "the data is larger than 4 GiB");

    std::ifstream index(indexPath, std::ios::binary);
    if (!index)
        return failed(result, std::string("cannot read the index ") + indexPath);

    std::vector<Record> records;
    std::optional<Record> shortDescription;
    std::string line;
    while (std::getline(index, line)) {
        const auto parsed = parseDictdIndexLine(line);
        if (!parsed) {
            ++result.unparsable;
            continue;
        }
        // Both numbers are below 2^60, so their sum cannot overflow.
        if (parsed->offset + parsed->size > dataSize) {
            ++result.pastData;
            continue;
        }
        // The headword is copied here because the next getline overwrites the text it views.
        Record record { std::string(parsed->headword), static_cast<uint32_t>(parsed->offset),
            static_cast<uint32_t>(parsed->size) };
        if (isDictdMetaHeadword(record.headword)) {
            ++result.metaEntries;
            if (isShortDescriptionName(record.headword))
                shortDescription = record;
            continue;
        }
        if (record.headword.empty()) {
            ++result.emptyHeadwords;
            continue;
        }
        records.push_back(std::move(record));
    }
    // getline stops in the same way at the end and at a read error; without this test a half-read
    // index would pass for a whole one.
    if (index.bad())
        return failed(result, std::string("cannot read the index ") + indexPath);

    std::sort(records.begin(), records.end(), recordBefore);
    const auto end = std::unique(records.begin(), records.end(), sameRecord);
    // std::unique leaves the surplus at the tail, so it is counted before the erase.
    result.repeats = std::distance(end, records.end());
    records.erase(end, records.end());
    if (records.empty())
        return failed(result, "the index holds no entries");

    // Needs the data still open; shortDescription is a copy of its own and keeps the source
    // offset.
    std::string bookName = shortDescription ? bookNameFrom(data, *shortDescription) : "";
    data.Close();
    if (bookName.empty())
        bookName = name.toStdString();
    result.wordCount = static_cast<int64_t>(records.size());

    const QString parent = QFile::decodeName(folder);
    if (!QDir().mkpath(parent))
        return failed(result, std::string("cannot create the folder ") + folder);
    // Made inside the parent so that moving it into place stays within one folder. QTemporaryDir
    // deletes it on the failed returns below.
    QTemporaryDir temporary(parent + QLatin1String("/.") + name + QLatin1String("-XXXXXX"));
    if (!temporary.isValid())
        return failed(result, std::string("cannot write into the folder ") + folder);
    const QString base = temporary.path() + QLatin1Char('/') + name;
    const std::string cannotWrite = std::string("cannot write the dictionary into ") + folder;

    // dictd keeps its own order of the texts; in the index's order the entries that a prefix
    // finds lie side by side, in a few chunks of the compressed data.
    const QString source = base + QLatin1String(".source");
    // A byte count other than the size announced on opening means the data did not inflate whole.
    if (DZFile(true).UnzipTo(dictDzPath, QFile::encodeName(source).constData()) != dataSize)
        return failed(result, std::string("cannot read the dictzip data ") + dictDzPath);
    const QString plainData = base + QLatin1String(".dict");
    if (!writeDataInRecordOrder(source, plainData, records))
        return failed(result, cannotWrite);
    QFile::remove(source);
    if (dict_data_zip(QFile::encodeName(plainData).constData(),
            QFile::encodeName(plainData + QLatin1String(".dz")).constData(), false)
        != 0)
        return failed(result, cannotWrite);
    // What is left in the folder moves into place with it, and StarDict, given a folder, would
    // find the plain ".dict" before the ".dict.dz".
    QFile::remove(plainData);

    // Each record is the headword, a zero byte, offset and size: "cat" takes 3 + 9 = 12 bytes.
    // IdxRecordWalker reads the same layout.
    std::string idx;
    for (const Record& record : records) {
        idx.append(record.headword).push_back('\0');
        appendBigEndian(idx, record.offset);
        appendBigEndian(idx, record.size);
    }
    // StarDict refuses an index above this size, as its catalog keeps 32-bit offsets.
    if (idx.size() > UINT32_MAX)
        return failed(result, "the index is larger than 4 GiB");
    const std::string ifo = "StarDict's dict ifo file\nversion=2.4.2\nbookname=" + bookName
        + "\nwordcount=" + std::to_string(result.wordCount)
        + "\nidxfilesize=" + std::to_string(idx.size()) + "\nsametypesequence=m\n"
        + kStarDictDataInIndexOrder + "\n";
    if (!writeWholeFile(base + QLatin1String(".idx"), idx)
        || !writeWholeFile(base + QLatin1String(".ifo"), ifo))
        return failed(result, cannotWrite);
    QFile::setPermissions(plainData + QLatin1String(".dz"),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // QTemporaryDir makes its folder for the owner alone; without this, other users could not
    // enter the installed dictionary.
    QFile::setPermissions(temporary.path(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::ExeOther);

    const QString target = parent + QLatin1Char('/') + name;
    std::string error;
    if (!replaceFolderWith(QFile::encodeName(temporary.path()).toStdString(),
            QFile::encodeName(target).toStdString(), &error))
        return failed(
            result, "cannot move the dictionary into " + target.toStdString() + ": " + error);
    result.folder = target.toStdString();
    result.ok = true;
    return result;
}
