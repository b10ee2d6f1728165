// The kanji page's code search: kanji by stroke count, JLPT level, the kanji of the query, a
// SKIP or index code, or a reading or meaning.

#include "dictset/KanjiCodeSearch.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_set>

#include <QFile>

#include "dictset/DictOwner.h"
#include "engine/prefs/UserDictList.h"
#include "japanese/EncodingConversion.h"
#include "japanese/Romaji.h"
#include "japanese/TextDecoding.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiLookups.h"
#include "kanji/KanjiResources.h"
#include "util/text/CStrings.h"
#include "util/text/CharClasses.h"
#include "util/text/UniChars.h"

namespace {

// The kanji tests and the key lookups below work on bytes of this encoding, so queries and list
// files are converted to it first.
constexpr CFStringEncoding kShiftJIS = Encoding::ShiftJISX0213;

// Appends while there is room: whether it was taken.
class KanjiList {
public:
    explicit KanjiList(std::span<int32_t> kanji)
        : mKanji(kanji)
    {
    }
    void add(int32_t kanji)
    {
        // A full list drops further kanji silently, so the count never passes the size of the
        // caller's span and an empty span is never written to.
        if (mCount < mKanji.size())
            mKanji[mCount++] = kanji;
    }
    int count() const { return static_cast<int>(mCount); }

private:
    std::span<int32_t> mKanji;
    size_t mCount = 0;
};

std::optional<std::string> readWholeFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    // An empty file sets failbit on bytes, not badbit on file, so it counts as read and gives an
    // empty string.
    return file.bad() ? std::nullopt : std::optional<std::string>(std::move(bytes).str());
}

// Walks kByGakken rather than the kanji numbers, so the result comes in that table's order.
// gKanjiDict must not be null; DoKanjiSearch checks it and holds it before calling.
int strokeCountSearch(int strokes, std::span<int32_t> kanji)
{
    KanjiList list(kanji);
    const int32_t count = gKanjiDict->kanjiCount();
    for (int32_t position = 0; position < count; ++position) {
        // The entry indexes kStrokes, so it is checked against both ends of the range first.
        const int32_t number = kByGakken[position];
        if (number >= 0 && number < count && kStrokes[number] == strokes)
            list.add(number);
    }
    return list.count();
}

} // namespace

// Turns the file into kanji numbers in order of first appearance. A file that can't be read or
// decoded gives 0, just like one without kanji.
int readKanjiListFile(const char* path, CFStringEncoding encoding, std::span<int32_t> kanji)
{
    const std::optional<std::string> bytes = readWholeFile(path);
    if (!bytes)
        return 0;
    const std::optional<QString> text
        = stringFromBytes(bytes->data(), static_cast<int64_t>(bytes->size()), encoding);
    if (!text || text->isEmpty())
        return 0;
    // Four bytes for each UTF-16 unit and one more: 100 units get 401 bytes.
    std::string sjis(static_cast<size_t>(text->size()) * 4 + 1, '\0');
    const int64_t length
        = fromUnicode(*text, sjis.data(), static_cast<int64_t>(sjis.size()), kShiftJIS, nullptr);

    KanjiList list(kanji);
    std::unordered_set<int32_t> seen;
    for (int64_t at = 0; at < length;) {
        const char* character = sjis.data() + at;
        if (isSJISKanji(character)) {
            const int32_t number = kanjiIndexOfCString(character);
            if (number >= 0 && seen.insert(number).second)
                list.add(number);
        }
        // A lead byte takes its second byte along, which could otherwise be read as a character of
        // its own.
        at += isSJISLeadByte(static_cast<uint8_t>(*character)) ? 2 : 1;
    }
    return list.count();
}

// Cuts a headword and its reading down to the part around the kanji. 食べる with たべる shares the two
// last characters; the first of these is kept, which gives 食べ and たべ. お茶 with おちゃ loses the common
// お and gives 茶 and ちゃ.
std::optional<std::pair<QString, QString>> headwordReadingCore(
    const QString& headword, const QString& reading)
{
    qsizetype start = 0;
    while (start < headword.size() && !isKanjiChar(headword[start].unicode())) {
        if (start >= reading.size() || headword[start] != reading[start])
            return std::nullopt;
        ++start;
    }
    // A headword without kanji, or a reading used up by the common start, has no core. Past this
    // point both cores hold at least one character, so the limit below is not negative.
    if (start >= headword.size() || start >= reading.size())
        return std::nullopt;
    QString core = headword.mid(start);
    QString readingCore = reading.mid(start);
    // The shared ending never reaches the first character of either.
    const qsizetype limit = std::min(core.size(), readingCore.size()) - 1;
    qsizetype shared = 0;
    while (shared < limit
        && core[core.size() - 1 - shared] == readingCore[readingCore.size() - 1 - shared])
        ++shared;
    if (shared > 0) {
        core.truncate(core.size() - shared + 1);
        readingCore.truncate(readingCore.size() - shared + 1);
    }
    return std::make_pair(core, readingCore);
}

// A word without kanji gets a romaji reading made from its own bytes, while one with kanji gets
// the hiragana found in mKanaDict. When the result is false, both outputs are left untouched.
bool CDictOwner::KanaLookup(const std::string& word, std::string& kanji, std::string& reading)
{
    if (word.empty() || static_cast<uint8_t>(word[0]) < 0x80)
        return false;
    unsigned char key[256] = {};
    // The first byte holds the length, so the key takes at most 255 bytes: a word of 300 is looked
    // up by its first 255, though kanji still receives all of it.
    key[0] = static_cast<unsigned char>(std::min<size_t>(word.size(), 255));
    word.copy(reinterpret_cast<char*>(key + 1), key[0]);
    if (!hasSJISKanji(key)) {
        kanji = word;
        char romaji[256] = {};
        sjisToRomaji(word.c_str(), romaji, sizeof romaji);
        reading = romaji;
        return true;
    }
    const std::optional<KanaDict::WordReading> found = mKanaDict->ReadingOf(key);
    if (!found)
        return false;
    char bytes[256] = {};
    const int64_t length = fromUnicode(found->hiragana, bytes, sizeof bytes, kShiftJIS, nullptr);
    kanji = word;
    // A negative length would turn into a huge size_t; as 0 it leaves the reading empty, and the
    // word still counts as found.
    reading.assign(bytes, static_cast<size_t>(std::max<int64_t>(length, 0)));
    return true;
}

// Tries the query forms in a fixed order and returns how many numbers it wrote to the span. The
// prefixed codes come first, since the later lookups would otherwise take them as ordinary keys.
int CDictOwner::DoKanjiSearch(const QString& query, std::span<int32_t> kanji)
{
    unsigned char key[256] = {};
    if (fromUnicodeToPString(query, key, kShiftJIS, nullptr) < 2 || !gKanjiDict)
        return 0;
    const char* keyText = reinterpret_cast<const char*>(key + 1);
    // The kanji tables change only while kanjidic is held alone (a rebuild taken in): read
    // under its hold like its own searches.
    const SearchHold held = gKanjiDict->HoldForSearch();

    long number = 0;
    // sscanf ignores what follows the number, so "s5x" searches like "s5". A count outside 1 to
    // 29, such as "s30", goes on to the later forms.
    if (std::sscanf(keyText, "s%ld", &number) == 1 && number >= 1 && number <= 29)
        return strokeCountSearch(static_cast<int>(number), kanji);
    int level = 0;
    if (std::sscanf(keyText, "j%d", &level) == 1) {
        // Unlike a stroke count out of range, "j5" ends the search here with no result.
        if (level < 1 || level > 4)
            return 0;
        const std::string path
            = kanjiResourcePath(("jlpt_kanji/jlpt" + std::to_string(level)).c_str());
        return readKanjiListFile(path.c_str(), kShiftJIS, kanji);
    }

    if (compareStringsNoCase(keyText, "u1") == 0) {
        const QString path = UserDictList::sharedInstance()->pathToDict();
        return path.isEmpty()
            ? 0
            : readKanjiListFile(QFile::encodeName(path).constData(), Encoding::UTF8, kanji);
    }

    // Kanji outside the kanji table are left out: the callers expect kanji numbers.
    KanjiList ofQuery(kanji);
    // A kanji that stands twice in the query is listed twice, unlike in a list file.
    for (const QChar character : query) {
        if (isKanjiChar(character.unicode())) {
            if (const int32_t found = kanjiIndexOfUnicode(character.unicode()); found >= 0)
                ofQuery.add(found);
        }
    }
    // One kanji known to the table settles the search; a query whose kanji are all unknown goes on
    // to the code and reading lookups.
    if (ofQuery.count() > 0)
        return ofQuery.count();

    const auto capacity = static_cast<int32_t>(std::min<size_t>(kanji.size(), INT32_MAX));
    if (const int32_t bySkip = findKanjiBySkipCode(key, kanji.data(), capacity); bySkip > 0)
        return bySkip;
    // The index lookup writes into the code it is given.
    unsigned char code[256];
    // The copy keeps key intact for FindByReading below.
    std::copy(std::begin(key), std::end(key), std::begin(code));
    const int32_t byIndex = findKanjiByIndexCode(code);
    // 0 is a valid kanji number, so only a negative or too large result moves on to the readings.
    if (byIndex >= 0 && byIndex < gKanjiDict->kanjiCount()) {
        KanjiList single(kanji);
        single.add(byIndex);
        return single.count();
    }
    KanjiList byReading(kanji);
    for (const int32_t found : gKanjiDict->FindByReading(key))
        byReading.add(found);
    return byReading.count();
}
