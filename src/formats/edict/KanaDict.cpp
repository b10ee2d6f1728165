/*
 * Builds reading lines for Japanese words and keeps a sorted index of word and reading pairs.
 * Search and LookupWord take the reading from the transliterator through ReadingOf, while
 * ReadingLine asks the index file first and falls back to the transliterator. ImportDictionary
 * cuts source lines into entries, cleans them, passes them to AddEntry and then writes the whole
 * set with WriteIndex. The set in memory and the file's text held for FindReadingInText are
 * separate: an added entry is found there only once WriteIndex has written it and dropped the held
 * text.
 */
#include "formats/edict/KanaDict.h"

#include "engine/names/DictKinds.h"
#include "engine/styled/StyleTextHandler.h"
#include "japanese/EncodingConversion.h"
#include "japanese/EncodingTable.h"
#include "japanese/KanjiKana.h"
#include "japanese/Transliteration.h"
#include "util/files/DataFolder.h"
#include "util/files/ReplacementFile.h"
#include "util/process/Progress.h"
#include "util/text/CStrings.h"
#include "util/text/CharClasses.h"
#include "util/text/PascalStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

#include <algorithm>
#include <fstream>

namespace {

Q_LOGGING_CATEGORY(lcKanaDict, "yomira.formats.kana")

constexpr DictKindCode kKanaKind = fourcc('k', 'a', 'n', 'a');
constexpr int kReadingStyle = 20;
constexpr int kProgressInterval = 100;
constexpr QChar kBullet = QChar(0x2022);
// A reading line shows at most this many characters of an index file's reading.
constexpr qsizetype kMaxReadingShown = 256;

QString fromShiftJIS(const std::string& bytes)
{
    return createCFStringFromBytes(
        bytes.data(), static_cast<int64_t>(bytes.size()), Encoding::DOSJapanese)
        .value_or(QString());
}

std::optional<std::string> toShiftJIS(const QString& text)
{
    std::string bytes(static_cast<size_t>(text.size()) * 2 + 2, '\0');
    int64_t length = 0;
    const int64_t converted = cfStringToBytes(
        text, bytes.data(), static_cast<int64_t>(bytes.size()) - 1, Encoding::DOSJapanese, &length);
    // Fewer converted units than the text has means a character Shift-JIS lacks: the whole text is
    // refused, so that no lookup runs with a shortened key.
    if (converted < text.size())
        return std::nullopt;
    bytes.resize(static_cast<size_t>(std::max<int64_t>(length, 0)));
    return bytes;
}

// The kanji word's hiragana: its reading as the language tools give it. (A Latin-to-hiragana
// transform would leave the kanji as they are.)
QString hiraganaOf(const QString& word)
{
    return hiraganaTransliteration(word).value_or(QString());
}

// The entry without symbols and ASCII separators (blanks kept); empty when it holds katakana
// or no kanji.
std::string normalisedEntry(const std::string& entry)
{
    std::string kept;
    bool kanji = false;
    const char* text = entry.c_str();
    const char* end = text + entry.size();
    for (const char* at = text; at < end;) {
        const auto byte = static_cast<uint8_t>(*at);
        // A lead byte at the very end has no trail byte, so it counts as one byte and the loop
        // stays inside the entry.
        const int width = byte > 0x80 && at + 1 < end ? 2 : 1;
        // Blanks are tested first and kept, because wordOf and the index file need the one between
        // word and reading.
        if (byte == ' ') {
            kept += ' ';
        } else if (width == 2 && isSJISKatakana(at)) {
            // A single katakana character, in the word or the reading, drops the entry as a whole.
            return {};
        } else if (!(width == 1 && isSeparatorChar(byte)) && !(width == 2 && isSJISSymbol(at))) {
            kanji = kanji || (width == 2 && isSJISKanji(at));
            kept.append(at, static_cast<size_t>(width));
        }
        at += width;
    }
    return kanji ? kept : std::string();
}

// The word of an entry: the bytes before its first blank.
std::string_view wordOf(std::string_view entry)
{
    return entry.substr(0, entry.find(' '));
}

// Lines of at most kMaxLineLength bytes ending at CR, LF or NUL; the rest of a longer line is
// dropped. visit(line) for each non-empty line; false stops.
template <typename Visit> void forEachLine(std::string_view text, Visit&& visit)
{
    while (!text.empty()) {
        // The explicit length 3 makes the NUL one of the terminators. A CR LF pair gives an empty
        // line, which the test below passes over.
        const size_t end = text.find_first_of(std::string_view("\r\n\0", 3));
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && !visit(line))
            return;
    }
}

} // namespace

std::string kanaIndexPath(const QString& dictionaryName)
{
    // Only dots at the start of the last part are removed: "a/v1.2" gives "v1.2.kana", while
    // "a/.." leaves nothing and becomes "dictionary.kana".
    QString name = dictionaryName.section(u'/', -1);
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("dictionary");
    return dataFolderPath("kana/" + name.toStdString() + ".kana");
}

KanaDict::KanaDict(const std::string& indexPath)
    : mIndexPath(indexPath)
{
    SetKind(kKanaKind);
    SetEncoding(Encoding::DOSJapanese);
}

KanaDict::~KanaDict() = default;

std::optional<KanaDict::WordReading> KanaDict::ReadingOf(const unsigned char* query) const
{
    // query is a Pascal string: its length in query[0], its text from query[1]. The length is
    // tested before the first byte is read, and a first byte up to 0x80 is no double-byte lead. A
    // kana-only query stops here too, for want of a kanji.
    if (!query || query[0] == 0 || query[1] <= 0x80 || !hasSJISKanji(query))
        return std::nullopt;
    const QString word
        = fromShiftJIS(std::string(reinterpret_cast<const char*>(query + 1), query[0]));
    const QString hiragana = hiraganaOf(word);
    if (word.isEmpty() || hiragana.isEmpty())
        return std::nullopt;
    const QString romaji = transliterateToRomaji(hiragana);
    if (romaji.isEmpty())
        return std::nullopt;
    return WordReading { word, hiragana, romaji.toLower() };
}

int32_t KanaDict::Search(const unsigned char* query, CStyleTextHandler& output, CProgressT*,
    int16_t* fit, int64_t* total, const SearchSettings& settings, bool*)
{
    const std::optional<WordReading> reading = ReadingOf(query);
    if (!reading)
        return 0;
    const QString& word = reading->word;
    const QString& hiragana = reading->hiragana;
    const QString& romaji = reading->romaji;
    const bool withRomaji = settings.format.romajiShown();
    // One arg call with several strings fills all places in a single pass, so a "%2" inside the
    // word is left as it is.
    const QString line
        = QStringLiteral("%1 %2 %3 %4 %5\r")
              .arg(word, QString(kBullet), hiragana, QString(withRomaji ? kBullet : QChar(u' ')),
                  withRomaji ? romaji.toUpper() : QString());
    const QByteArray bytes = (u' ' + line + u'\r').toUtf8();
    if (line.toUtf8().size() <= kMaxLineLength)
        output.AddEncodedText(bytes.constData(), bytes.size(), Encoding::UTF8, kReadingStyle);
    if (total)
        *total = 1;
    if (fit)
        *fit = query[0];
    return 1;
}

bool KanaDict::AppendReadings(const QString& word, CStyleTextHandler& output) const
{
    const QString readings = formatReadings(loadedKanjiKanaDictionary(), word, false, QString());
    if (readings.isEmpty())
        return false;
    const QByteArray bytes = readings.toUtf8();
    output.AddEncodedText(bytes.constData(), bytes.size(), Encoding::UTF8, kReadingStyle);
    return true;
}

bool KanaDict::LookupWord(const QString& word, CStyleTextHandler& output)
{
    unsigned char query[kPascalBufferSize] = {};
    fromUnicodeToPString(word, query, Encoding::DOSJapanese, nullptr);
    // The return value tells only of Search's line: output can hold readings even when it is
    // false.
    AppendReadings(word, output);
    return Search(query, output, nullptr, nullptr, nullptr) > 0;
}

QString KanaDict::ReadingLine(const QString& word, bool withRomaji)
{
    const std::optional<std::string> bytes = toShiftJIS(word);
    if (word.isEmpty() || !bytes || bytes->empty() || static_cast<uint8_t>((*bytes)[0]) <= 0x80)
        return {};
    QString reading = FindReadingInText(word);
    if (reading.size() < 1)
        reading = hiraganaOf(word);
    if (reading.isEmpty())
        return {};
    const QString romaji = transliterateToRomaji(reading);
    if (romaji.isEmpty())
        return {};
    QString line = word + u' ' + kBullet + u' ';
    if (reading != word)
        line += reading.left(kMaxReadingShown);
    if (withRomaji)
        line += u' ' + QString(kBullet) + u' ' + romaji.toUpper();
    return line;
}

QString KanaDict::FindReadingInText(const QString& word)
{
    // Held for the search too, not just the read: WriteIndex clears the text under the same lock.
    const std::lock_guard reading(mIndexTextLock);
    if (!mIndexTextRead) {
        // Set before the file is opened, so a missing file is tried once and not at every lookup;
        // WriteIndex sets it back.
        mIndexTextRead = true;
        QFile file(QString::fromStdString(mIndexPath));
        if (!mIndexPath.empty() && file.open(QIODevice::ReadOnly))
            mIndexText = file.readAll().toStdString();
    }
    const std::optional<std::string> key = toShiftJIS(word);
    if (!key || key->empty())
        return {};
    const std::string needle = *key + ' ';
    for (size_t at = mIndexText.find(needle); at != std::string::npos;
         at = mIndexText.find(needle, at + 1)) {
        // The match must begin a line, which a CR before it or the start of the text shows.
        // Looking for 本 also hits the end of 日本 in "日本 にほん"; the byte before it is no CR, so the
        // search goes on from the next byte.
        if (at != 0 && mIndexText[at - 1] != '\r')
            continue;
        const size_t start = at + needle.size();
        const size_t end = mIndexText.find_first_of("\r\n", start);
        return fromShiftJIS(mIndexText.substr(start, end == std::string::npos ? end : end - start));
    }
    return {};
}

int64_t KanaDict::ImportDictionary(const char* sourcePath, CProgressT* progress)
{
    std::ifstream source(sourcePath ? sourcePath : "", std::ios::binary);
    if (!sourcePath || !source)
        return -1;
    const int64_t size = QFileInfo(QString::fromUtf8(sourcePath)).size();
    if (progress) {
        unsigned char status[kPascalBufferSize];
        progress->Start(static_cast<float>(size), cToPascalString(sourcePath, status), nullptr);
    }
    int64_t added = 0;
    std::string raw;
    while (std::getline(source, raw)) {
        std::string_view line(raw);
        line = line.substr(0, std::min(line.find('\r'), static_cast<size_t>(kMaxLineLength)));
        // In "日本 [にほん] /Japan/" open is 4 and close 12, in Shift-JIS bytes: the word is the first
        // 4 bytes, the reading the 12 - 4 - 2 = 6 bytes from 6 on. A line without both brackets is
        // passed over.
        const size_t open = line.find(" [");
        const size_t close = open == std::string_view::npos ? open : line.find("] ", open + 2);
        if (close == std::string_view::npos)
            continue;
        const std::string entry = std::string(line.substr(0, open)) + ' '
            + std::string(line.substr(open + 2, close - open - 2));
        std::string normalised = normalisedEntry(entry);
        // The entry must also decode as Mac Japanese, or it goes to kana.err and is cleared, which
        // makes the next test skip it.
        if (!normalised.empty()
            && !createCFStringFromBytes(normalised.data(), static_cast<int64_t>(normalised.size()),
                Encoding::MacJapanese)) {
            Log("kana.err", std::string(wordOf(entry)) + ' ' + normalised);
            normalised.clear();
        }
        if (normalised.empty() || !AddEntry(normalised))
            continue;
        if (progress && added % kProgressInterval == 0)
            progress->Update(0, static_cast<float>(source.tellg()));
        ++added;
    }
    WriteIndex();
    if (progress)
        progress->Stop();
    return added;
}

bool KanaDict::AddEntry(const std::string& entry)
{
    if (entry.empty())
        return false;
    // The first held entry not below the new one: an equal one is a duplicate, and one with the
    // same word has a reading that sorts later. With "日本 にほん" held, "日本 にっぽん" lands before it and
    // both go to kana.diff; the new one is added all the same.
    const auto next = mEntries.lower_bound(entry);
    if (next != mEntries.end()) {
        if (*next == entry) {
            Log("kana.dup", entry);
            return false;
        }
        if (wordOf(*next) == wordOf(entry))
            Log("kana.diff", entry + ' ' + *next);
    }
    mEntries.insert(next, entry);
    return true;
}

int64_t KanaDict::ReadIndex()
{
    QFile file(QString::fromStdString(mIndexPath));
    if (mIndexPath.empty() || !file.open(QIODevice::ReadOnly))
        return -1;
    const std::string text = file.readAll().toStdString();
    // Collected apart from mEntries, so that a bad line far down leaves the held entries as they
    // were. An empty file has no bad line and gives 0.
    std::vector<std::string> read;
    bool valid = true;
    forEachLine(text, [&](std::string_view line) {
        valid = line.size() <= static_cast<size_t>(kMaxLineLength)
            && line.find(' ') != std::string_view::npos;
        if (valid)
            read.emplace_back(line);
        return valid;
    });
    if (!valid) {
        qCWarning(lcKanaDict) << "kana index is not a list of entries, rebuild it:"
                              << file.fileName();
        return -1;
    }
    mEntries.insert(read.begin(), read.end());
    mEntryCount = static_cast<int64_t>(read.size());
    return mEntryCount;
}

int64_t KanaDict::WriteIndex()
{
    if (mIndexPath.empty())
        return -1;
    const QString path = QString::fromStdString(mIndexPath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the index only on commit, so a failed
    // write leaves the earlier index in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    int64_t written = 0;
    for (const std::string& entry : mEntries) {
        file.write(entry.data(), static_cast<qint64>(entry.size()));
        file.write("\r", 1);
        ++written;
    }
    if (!commitSaveFile(file)) {
        qCWarning(lcKanaDict) << "cannot write" << path << file.errorString();
        return -1;
    }
    mEntryCount = written;
    // FindReadingInText must read the new file: the text it holds belongs to the one just
    // replaced.
    const std::lock_guard reading(mIndexTextLock);
    mIndexText.clear();
    mIndexTextRead = false;
    return written;
}

void KanaDict::Log(const char* logName, const std::string& line) const
{
    if (mIndexPath.empty())
        return;
    const QString folder = QFileInfo(QString::fromStdString(mIndexPath)).absolutePath();
    QDir().mkpath(folder);
    QFile log(folder + u'/' + QString::fromLatin1(logName));
    if (!log.open(QIODevice::Append))
        return;
    log.write(line.data(), static_cast<qint64>(line.size()));
    log.write("\r", 1);
}
