#include "japanese/KanjiKana.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#include <QLoggingCategory>

#include <zlib.h>

#include "japanese/ScriptClasses.h"
#include "japanese/Transliteration.h"
#include "util/containers/ArrayUtils.h"
#include "util/containers/KeyedStrings.h"
#include "util/files/ByteOrder.h"
#include "util/files/FileManagerUtils.h"
#include "util/text/StringUtils.h"
#include "util/text/UniChars.h"

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcKanjiKana, "yomira.japanese.kanjikana")

constexpr char16_t kBlank = u' ';

// Bytes of uncompressed list read at a time.
constexpr unsigned kPieceBytes = 1 << 16;

// The list file, gzip or plain, read in pieces up to the byte limit: loading holds the
// dictionary and a piece, never a copy of the whole list.
class ListStream {
public:
    explicit ListStream(const char* path)
        : mPath(path)
        , mFile(gzopen(path, "rb"))
    {
        if (mFile == nullptr)
            qCWarning(lcKanjiKana) << "cannot open" << path;
    }
    ~ListStream()
    {
        if (mFile != nullptr)
            gzclose(mFile);
    }
    ListStream(const ListStream&) = delete;
    ListStream& operator=(const ListStream&) = delete;

    // Calls add(first byte, unit count) for every non-empty line of UTF-16LE units, a line
    // ending at a CR or at the end (an odd last byte is no unit). False when the file is missing
    // or unreadable, its compressed data is corrupt or its gzip stream is cut short (a part of
    // the list would pass for the whole); lines may have been added by then.
    template <typename AddLine> bool ForEachLine(AddLine add);
    // The bytes of list the file announces, at most the byte limit: a plain file's size, or the
    // size a gzip file records in its last four bytes. A hint for reserving room; 0 when the file
    // cannot say.
    int64_t AnnouncedSize() const;

private:
    // A read of n bytes that the stream reports no error for.
    bool ReadSucceeded(int n);

    const char* mPath;
    gzFile mFile;
};

template <typename AddLine> bool ListStream::ForEachLine(AddLine add)
{
    if (mFile == nullptr)
        return false;
    // The window holds the unfinished line read so far, then the next piece.
    std::vector<char> window;
    size_t held = 0; // bytes in the window
    size_t scanned = 0; // units of the window known to hold no CR
    int64_t total = 0;
    while (total < kKanjiKanaByteLimit) {
        const auto wanted
            = static_cast<unsigned>(std::min<int64_t>(kPieceBytes, kKanjiKanaByteLimit - total));
        window.resize(held + wanted);
        const int read = gzread(mFile, window.data() + held, wanted);
        if (!ReadSucceeded(read))
            return false;
        if (read == 0)
            break;
        total += read;
        held += static_cast<size_t>(read);
        const size_t units = held / 2;
        size_t start = 0;
        for (size_t i = scanned; i < units; ++i) {
            if (window[2 * i] != '\r' || window[2 * i + 1] != 0)
                continue;
            if (i > start)
                add(window.data() + 2 * start, i - start);
            start = i + 1;
        }
        std::memmove(window.data(), window.data() + 2 * start, held - 2 * start);
        held -= 2 * start;
        scanned = units - start;
    }
    if (total == kKanjiKanaByteLimit) {
        char next = 0;
        const int beyond = gzread(mFile, &next, 1);
        if (!ReadSucceeded(beyond))
            return false;
        if (beyond > 0) {
            // Cut, as it always was, but never in silence.
            qCWarning(lcKanjiKana) << mPath << "holds more than" << kKanjiKanaByteLimit
                                   << "bytes of list: the lines beyond them are not loaded";
        }
    }
    if (held / 2 > 0)
        add(window.data(), held / 2);
    return true;
}

int64_t ListStream::AnnouncedSize() const
{
    std::error_code error;
    const auto fileSize = static_cast<int64_t>(std::filesystem::file_size(mPath, error));
    if (error || mFile == nullptr)
        return 0;
    if (gzdirect(mFile) != 0)
        return std::min<int64_t>(fileSize, kKanjiKanaByteLimit);
    std::ifstream file(mPath, std::ios::binary);
    unsigned char trailer[4] = {};
    if (fileSize < 4 || !file.seekg(fileSize - 4)
        || !file.read(reinterpret_cast<char*>(trailer), sizeof trailer))
        return 0;
    // ISIZE: the content size modulo 2^32, least significant byte first.
    return std::min<int64_t>(swapInt32(readBigEndian32(trailer)), kKanjiKanaByteLimit);
}

bool ListStream::ReadSucceeded(int n)
{
    int error = Z_OK;
    const char* message = gzerror(mFile, &error);
    if (n >= 0 && error == Z_OK)
        return true;
    qCWarning(lcKanjiKana) << "cannot read" << mPath << message;
    return false;
}

QString unitsToString(const uint8_t* bytes, uint32_t size)
{
    QString text(size / 2, Qt::Uninitialized);
    std::memcpy(text.data(), bytes, static_cast<size_t>(text.size()) * 2);
    return text;
}

// The readings of the longest listed piece beginning at pos, and its length.
struct Piece {
    QStringList readings;
    qsizetype length = 0;
};

std::optional<Piece> longestPieceAt(
    const LDictionary& dictionary, const QString& word, qsizetype pos)
{
    const qsizetype longest = std::min<qsizetype>(dictionary.GetMaxKeyLength(), word.size() - pos);
    for (qsizetype length = longest; length >= 1; --length) {
        auto readings = readingsOfKey(dictionary, word.mid(pos, length));
        if (readings && !readings->isEmpty())
            return Piece { std::move(*readings), length };
    }
    return std::nullopt;
}

// The word cut into kana runs and listed pieces, each with its alternatives; nothing when a
// kanji is covered by no piece.
std::optional<std::vector<QStringList>> cutIntoParts(
    const LDictionary& dictionary, const QString& word)
{
    std::vector<QStringList> parts;
    qsizetype pos = 0;
    while (pos < word.size()) {
        if (!isReadingKanjiChar(word.at(pos).unicode())) {
            const TextRange run = findKanaRun(word, pos);
            parts.push_back({ word.mid(run.location, run.length) });
            pos = run.end();
            continue;
        }
        auto piece = longestPieceAt(dictionary, word, pos);
        if (!piece)
            return std::nullopt;
        parts.push_back(std::move(piece->readings));
        pos += piece->length;
    }
    return parts;
}

// One alternative of every part, in odometer order: the last part turns fastest.
QStringList combine(const std::vector<QStringList>& parts, int32_t maxCount)
{
    const bool limited = parts.size() >= 2 && maxCount != 0;
    std::vector<qsizetype> choice(parts.size(), 0);
    QStringList readings;
    for (;;) {
        QString reading;
        for (size_t i = 0; i < parts.size(); ++i)
            reading += parts[i].at(choice[i]);
        readings.append(reading);
        if ((limited && readings.size() >= maxCount) || readings.size() >= kMaxReadingCombinations)
            break;
        size_t turning = parts.size();
        while (turning > 0 && choice[turning - 1] + 1 >= parts[turning - 1].size())
            --turning;
        if (turning == 0)
            break;
        ++choice[turning - 1];
        std::fill(choice.begin() + static_cast<std::ptrdiff_t>(turning), choice.end(), 0);
    }
    return readings;
}

} // namespace

int32_t loadKanjiKanaDict(LDictionary& dictionary, const char* path)
{
    dictionary.RemoveItemsAfter(0);
    int32_t count = 0;
    if (path != nullptr) {
        ListStream list(path);
        dictionary.SetKeepSorted(false);
        dictionary.SetComparator(std::make_unique<U16Comparator>());
        // Room for the whole list at once (its line ends included), given back at the end.
        dictionary.Reserve(0, static_cast<int32_t>(list.AnnouncedSize()));
        const bool read = list.ForEachLine([&](const char* line, size_t units) {
            dictionary.AddItem(line, static_cast<uint32_t>(units) * 2);
        });
        if (!read)
            dictionary.RemoveItemsAfter(0);
        dictionary.Reserve(0, 0);
        // The file is written in comparator order; sorting 200,000 lines again is wasted.
        // An emptied dictionary is kept sorted as before.
        dictionary.MarkSortedWithoutSorting();
        count = dictionary.GetCount();
        if (count > 0)
            dictionary.SetMaxKeyLength(kKanjiKanaMaxKeyLength);
    }
    std::printf("\nKanjiKana dict with %d items.\n", count);
    std::fflush(stdout);
    return count;
}

int32_t uniDictFind(const LDictionary& dictionary, const QString& word)
{
    // Read-only: the application's dictionary is read by several threads at once.
    const QString key = word + kBlank;
    return dictionary.FindPrefixReadOnly(key.utf16(), static_cast<uint32_t>(key.size() * 2));
}

std::optional<QString> uniDictEntry(
    const LDictionary& dictionary, const QString& word, int32_t* index)
{
    const int32_t found = uniDictFind(dictionary, word);
    if (index != nullptr)
        *index = found;
    return uniDictStringAt(dictionary, found);
}

std::optional<QString> uniDictStringAt(const LDictionary& dictionary, int32_t n)
{
    if (n < 1 || n > dictionary.GetCount())
        return std::nullopt;
    return unitsToString(dictionary.ItemPtr(n), dictionary.GetItemSize(n));
}

std::optional<QStringList> readingsOfKey(const LDictionary& dictionary, const QString& key)
{
    const std::optional<QString> entry = uniDictEntry(dictionary, key);
    if (!entry || entry->isEmpty())
        return std::nullopt;
    const std::optional<QString> readings = Utils::substringAfterCharacter(*entry, kBlank);
    if (!readings)
        return std::nullopt;
    return readings->split(kBlank);
}

bool isReadingKanjiChar(char16_t unit)
{
    return (unit >= 0x4E00 && unit <= 0x9FA5) || unit == u'ヶ' || unit == u'ゖ' || unit == u'々';
}

TextRange findKanaRun(const QString& word, int64_t start)
{
    if (start < 0)
        return {};
    const int64_t length = word.size();
    int64_t first = start;
    while (first < length && isReadingKanjiChar(word.at(first).unicode()))
        ++first;
    if (first >= length)
        return {};
    int64_t end = first + 1;
    while (end < length && !isReadingKanjiChar(word.at(end).unicode()))
        ++end;
    return { first, end - first };
}

std::optional<QStringList> getReadingsAlt(
    const LDictionary& dictionary, const QString& word, int32_t maxCount)
{
    if (word.size() > kKanjiKanaMaxKeyLength)
        return std::nullopt;
    const auto parts = cutIntoParts(dictionary, word);
    if (!parts)
        return std::nullopt;
    return combine(*parts, maxCount);
}

QString formatReadings(
    const LDictionary& dictionary, const QString& word, bool withWord, const QString& separator)
{
    QString result = withWord ? word + u"  "_s : QString();
    if (const auto readings = getReadingsAlt(dictionary, word, 2))
        result += readings->join(separator.isEmpty() ? u", "_s : separator);
    return result;
}

std::optional<QString> readingOfWord(const QString& word)
{
    if (!containsKanji(word))
        return std::nullopt;
    const std::optional<QString> transliterated = hiraganaTransliteration(word);
    const auto readings = getReadingsAlt(loadedKanjiKanaDictionary(), word, 3);
    if (readings && readings->size() == 1)
        return readings->first();
    if (!readings || readings->isEmpty())
        return transliterated;
    // The transliteration chooses among the candidates when it agrees with one.
    if (transliterated && findEntry::findString(*readings, *transliterated))
        return transliterated;
    return readings->first();
}

TextRange findJapaneseWordStart(const QString& text, int32_t position)
{
    if (position < 0 || text.isEmpty())
        return {};
    int64_t last = std::min<int64_t>(position, text.size() - 1);
    while (last >= 0 && text.at(last) == kBlank)
        --last;
    // Okurigana first, then the kanji before them; a kana before the kanji ends the word.
    bool passedKanji = false;
    int64_t first = last + 1;
    while (first > 0) {
        const char16_t unit = text.at(first - 1).unicode();
        if (!isJapaneseChar(unit) || (passedKanji && !isKanjiChar(unit)))
            break;
        passedKanji = passedKanji || isKanjiChar(unit);
        --first;
    }
    if (first > last)
        return {};
    return { first, last - first + 1 };
}

LDictionary& kanjiKanaDictionary()
{
    static LDictionary dictionary;
    return dictionary;
}

QString kanjiKanaDictPath()
{
    const QString folder = resourcesPath();
    return folder.isEmpty() ? QString() : folder + u"kanjiKanaDict"_s;
}

int32_t reloadKanjiKanaDictionary()
{
    return loadKanjiKanaDict(kanjiKanaDictionary(), kanjiKanaDictPath().toUtf8().constData());
}

namespace {

// Whether the first reader's load happened, under the lock that makes later readers wait for it.
struct KanjiKanaLoad {
    std::mutex lock;
    std::atomic<bool> done { false };
};

KanjiKanaLoad& kanjiKanaLoad()
{
    static KanjiKanaLoad load;
    return load;
}

} // namespace

const LDictionary& loadedKanjiKanaDictionary()
{
    // The start does not wait for the list (about 1.6 MB to inflate, 60 ms): the first search
    // or article that reads it does.
    KanjiKanaLoad& load = kanjiKanaLoad();
    if (!load.done.load(std::memory_order_acquire)) {
        const std::lock_guard hold(load.lock);
        if (!load.done.load(std::memory_order_relaxed)) {
            if (kanjiKanaDictionary().GetCount() == 0)
                reloadKanjiKanaDictionary();
            load.done.store(true, std::memory_order_release);
        }
    }
    return kanjiKanaDictionary();
}

void unloadKanjiKanaDictionary()
{
    KanjiKanaLoad& load = kanjiKanaLoad();
    const std::lock_guard hold(load.lock);
    kanjiKanaDictionary().RemoveItemsAfter(0);
    load.done.store(false, std::memory_order_release);
}
