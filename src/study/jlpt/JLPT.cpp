/*
 * Serves the JLPT vocabulary as a dictionary over one data file of tab-separated Shift-JIS lines,
 * where a word is known by its line number or by a level and a number within that level. The
 * constructor reads the trailer first, because the recording numbers and attributes are sized by
 * its word count. Searches and table filling go through ScanLines, which hands the lines in file
 * order to a visitor; single lookups open a file session and cut their line out with LineOf.
 * WordNumber and LevelOfWord translate between the two numberings. HasWord answers from a set of
 * word forms built on first use.
 */
#include "study/jlpt/JLPT.h"

#include <algorithm>
#include <cstring>

#include <QFile>

#include "engine/dict/CFileBlock.h"
#include "engine/dict/Results.h"
#include "engine/styled/StyleTable.h"
#include "engine/styled/StyleTextHandler.h"
#include "japanese/EncodingConversion.h"
#include "study/jlpt/JLPTLogging.h"
#include "study/jlpt/JLPTResources.h"
#include "study/jlpt/WordListData.h"
#include "util/process/Defaults.h"
#include "util/text/CStrings.h"
#include "util/text/CharClasses.h"

namespace {

// Queries are converted into at most this many Shift-JIS bytes.
constexpr int64_t kJLPTQueryBytes = 255;
// ReadWordLines passes over no line this long.
constexpr int64_t kJLPTLongestReadLine = 256;
// Caps both the fit of a search result and the fitLen of its row.
constexpr int kJLPTMaxFitCharacters = 255;

// The key in the data's encoding; empty when it converts to nothing.
std::string jlptKeyBytes(const QString& word)
{
    char bytes[kJLPTQueryBytes + 1] = {};
    int64_t length = 0;
    cfStringToBytes(word, bytes, sizeof bytes, JLPT::kEncoding, &length);
    // The clamp keeps the string inside the buffer whatever length the conversion reports, a
    // negative one included.
    return std::string(bytes, static_cast<size_t>(std::clamp<int64_t>(length, 0, kJLPTQueryBytes)));
}

std::optional<QString> jlptDecoded(QByteArrayView bytes)
{
    return createCFStringFromBytes(bytes.data(), bytes.size(), JLPT::kEncoding);
}

// Where the whole key first occurs in the line at the start of a character, at the line's
// start or after a separator (a blank or an ASCII mark, or Japanese punctuation such as 、):
// what counts as finding the word. A match inside a
// character (a trail byte that reads as a letter) is none.
struct JLPTLineMatch {
    // Byte offset within the line that was searched, -1 without a match. CountHits searches the
    // line without its leading TAB, so there the offset fits the text it shows.
    int64_t position = -1;
    int64_t length = 0;
    bool wordFound = false;
};

// Tries each byte match in turn while walking the line character by character beside it. The walk
// never restarts, since matches come in rising order, so the line is stepped through at most once.
JLPTLineMatch matchInLine(const std::string& line, const std::string& key)
{
    const char* character = line.c_str();
    const char* before = nullptr; // the character before it
    for (size_t at = line.find(key); at != std::string::npos; at = line.find(key, at + 1)) {
        const char* const match = line.c_str() + at;
        while (character < match) {
            before = character;
            character = nextSJISChar(character);
        }
        // A form after 、 starts a word too: its trail byte is no separator by itself.
        const bool separated = !before
            || (isDoubleByteLead(before) ? isSJISSymbol(before)
                                         : isSeparatorChar(static_cast<uint8_t>(*before)));
        // The walk lands exactly on the match only if a character starts there. When it has
        // stepped past, the match began on a trail byte, and the loop goes on to the next one.
        if (character == match && separated)
            return { static_cast<int64_t>(at), static_cast<int64_t>(key.size()), true };
    }
    return {};
}

QByteArrayView withoutLeadingTab(QByteArrayView line)
{
    return line.startsWith('\t') ? line.sliced(1) : line;
}

// The forms a word or reading field lists, as keys: "足; 脚" and "回る、回す" list two, "~円"
// is 円 and "けっこん (する)" is けっこん. A note in parentheses and the tilde or wave dash where
// an affix joins its word are no part of a form (the data's byte 0x7E reads as '‾').
void addFormsOfField(QByteArrayView field, std::unordered_set<std::string>& keys)
{
    const std::optional<QString> text = jlptDecoded(field);
    if (!text)
        return;
    QString form;
    const auto finishForm = [&] {
        // Trimming removes the blank that follows a separator, as in "足; 脚", so 脚 is stored
        // without it. A form of blanks alone gives an empty key and is dropped.
        if (const std::string key = jlptKeyBytes(form.trimmed()); !key.empty())
            keys.insert(key);
        form.clear();
    };
    // Parentheses are tested before the depth, so a nested note closes properly, and separators
    // within a note split nothing: "足 (a; b); 脚" gives 足 and 脚. The floor of 0 keeps a stray
    // closing parenthesis from upsetting the notes after it.
    int noteDepth = 0;
    for (const QChar c : *text) {
        if (c == u'(' || c == u'（')
            ++noteDepth;
        else if (c == u')' || c == u'）')
            noteDepth = std::max(noteDepth - 1, 0);
        else if (noteDepth > 0 || c == u'~' || c == u'‾' || c == u'〜' || c == u'～')
            continue;
        else if (c == u';' || c == u',' || c == u'、')
            finishForm();
        else
            form += c;
    }
    // The last form has no separator behind it and would be lost without this call.
    finishForm();
}

// The two bytes at the start as one Shift-JIS code, 0 when there are fewer.
uint16_t sjisCodeAt(QByteArrayView text)
{
    if (text.size() < 2)
        return 0;
    // The bytes go through uint8_t because a signed char of 0x80 or more would fill the upper
    // bits: 0x82 and 0xA9 must give 0x82A9.
    return static_cast<uint16_t>(
        static_cast<uint8_t>(text[0]) << 8 | static_cast<uint8_t>(text[1]));
}

// Looks only at the last kana, so it tells a possible dictionary form of a verb, not a certain
// one: a noun that ends in る passes too.
bool endsLikeVerb(QChar last)
{
    static constexpr char16_t kEndings[] = u"うくぐすなつづぬふぶむる";
    return std::u16string_view(kEndings).find(last.unicode()) != std::u16string_view::npos;
}

// The attribute byte of a data line, from its word and reading.
uint8_t attributeByteOf(QByteArrayView line)
{
    // The word is the first field and the reading the second; a line without a TAB is all word and
    // leaves the reading empty, which sets no kana bit.
    const qsizetype firstTab = line.indexOf('\t');
    const QByteArrayView word = firstTab < 0 ? line : line.first(firstTab);
    QByteArrayView reading = firstTab < 0 ? QByteArrayView() : line.sliced(firstTab + 1);
    if (const qsizetype secondTab = reading.indexOf('\t'); secondTab >= 0)
        reading = reading.first(secondTab);
    uint8_t attributes = 0;
    // Counts bytes, not characters.
    if (word.size() > 1)
        attributes |= JLPTAttribute::MultiByte;
    if (sjisCodeAt(reading) == 0x8160) // a leading wave dash
        reading = reading.sliced(2);
    const uint16_t first = sjisCodeAt(reading);
    // Only the first character of the reading decides. A reading that starts with the bytes 0x82
    // 0xA9 gives 0x82A9, inside this range, and is marked Hiragana whatever follows it.
    if (first >= 0x829F && first <= 0x82F1)
        attributes |= JLPTAttribute::Hiragana;
    if ((first >= 0x8340 && first <= 0x8396) || first == 0x815B)
        attributes |= JLPTAttribute::Katakana;
    if (const std::optional<QString> decoded = jlptDecoded(word); decoded && !decoded->isEmpty()) {
        if (endsLikeVerb(decoded->back()))
            attributes |= JLPTAttribute::VerbEnding;
        if (decoded->back() == u'い')
            attributes |= JLPTAttribute::IEnding;
    }
    return attributes;
}

// Semicolon to three blanks, the first one only.
void widenFirstSemicolon(QByteArray& text)
{
    if (const qsizetype at = text.indexOf(';'); at >= 0)
        text.replace(at, 1, "   ");
}

TextAttributes attributesOfStyle(const TextStyle& style)
{
    TextAttributes attributes;
    // Bit 0 of the face is bold and bit 1 italic, so a face of 3 is both.
    attributes.bold = (style.face & 1) != 0;
    attributes.italic = (style.face & 2) != 0;
    attributes.pointSize = style.size;
    attributes.color = style.color;
    return attributes;
}

} // namespace

JLPT::JLPT()
    : JLPT(jlptFilesFolder())
{
}

JLPT::JLPT(const std::string& folder)
    : CZDict(nullptr)
{
    // The encoding comes before the lookups below, as keys are compared with the lines byte by
    // byte.
    SetEncoding(kEncoding);
    if (!folder.empty()) {
        mDataFile.setPath(folder + kJLPTDataFileName);
        // Must run before ReadRecordingNumbers and LoadWordInfo, which both work with the word
        // count it sets.
        ReadTrailer();
        ReadRecordingNumbers(folder + kJLPTRecordingsFileName);
    } else {
        qCWarning(lcJLPT, "No folder holds the JLPT data file %s", kJLPTDataFileName);
    }
    // The viewer opens the dictionary at its data file.
    if (!mDataFile.path().empty())
        SetPath(mDataFile.path().c_str());
    SetLanguages(DictLanguage::Japanese, DictLanguage::English);
    std::strncpy(mName, "JLPT", kNameSize - 1);
    mKindCode = DictKind::Jlpt;
    SetKind(DictKind::Jlpt);
    // Comes last: it scans the data file with the line starts and attribute array that ReadTrailer
    // prepared.
    LoadWordInfo();
}

JLPT::~JLPT() = default;

void JLPT::ReadTrailer()
{
    const std::optional<JLPTTrailer> trailer = mDataFile.readTrailer();
    if (!trailer) {
        // A file without a readable trailer is treated as no file: with the path empty, the
        // constructor skips SetPath and FindEntries returns at once.
        mDataFile.clearPath();
        return;
    }
    mWordCount = trailer->wordCount;
    mLevelCounts = trailer->levelCounts;
    mLevelStarts = levelStartsOf(mLevelCounts);
    mGreatestLength = trailer->greatestLength;
    // One start more than there are words, so the end of a line is the start of the next, the last
    // word's included. Lengths of 10 and 14 give the starts 0, 10 and 24, and word 1 takes bytes
    // 10 to 23.
    mLineStarts.assign(static_cast<size_t>(mWordCount) + 1, 0);
    for (int32_t word = 0; word < mWordCount; ++word)
        mLineStarts[static_cast<size_t>(word) + 1] = mLineStarts[static_cast<size_t>(word)]
            + trailer->lineLengths[static_cast<size_t>(word)];
    mAttributes.assign(static_cast<size_t>(mWordCount), 0);
}

void JLPT::ReadRecordingNumbers(const std::string& path)
{
    // Each word begins with its own number, which stands wherever the file is absent, too short or
    // holds no number.
    mRecordings.resize(static_cast<size_t>(mWordCount));
    for (int32_t word = 0; word < mWordCount; ++word)
        mRecordings[static_cast<size_t>(word)] = word;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        // Without the recordings file the entry count is 0 and SetIndexed is not called, though
        // the words themselves can still be read.
        mEntryCount = 0;
        return;
    }
    int32_t taken = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine(128).trimmed();
        if (line.isEmpty())
            break;
        bool ok = false;
        const int number = line.toInt(&ok);
        // A line that is not a number leaves the word's own number.
        if (ok && taken < mWordCount)
            mRecordings[static_cast<size_t>(taken)] = number;
        // Counts lines that are not numbers as well, since a line's place in the file decides
        // which word it belongs to. Lines beyond the last word are counted but not stored, hence
        // the minimum below.
        ++taken;
    }
    mEntryCount = std::min(taken, mWordCount);
    SetIndexed(true);
}

int32_t JLPT::LevelStart(int level) const
{
    return level >= 0 && level < kLevelCount ? mLevelStarts[static_cast<size_t>(level)] : -1;
}

int32_t JLPT::WordNumber(int level, int32_t number) const
{
    if (level < 0 || level >= kLevelCount || number < 0)
        return -1;
    // The sum is made in 64 bits so that a large number cannot wrap. Only the total word count
    // bounds it; keeping the number below WordCountOfLevel is up to the caller.
    const int64_t word = int64_t { mLevelStarts[static_cast<size_t>(level)] } + number;
    return word < mWordCount ? static_cast<int32_t>(word) : -1;
}

int32_t JLPT::RecordingNumber(int32_t word) const
{
    return word >= 0 && word < mWordCount ? mRecordings[static_cast<size_t>(word)] : -1;
}

uint8_t JLPT::AttributeByte(int32_t word) const
{
    return word >= 0 && word < mWordCount ? mAttributes[static_cast<size_t>(word)] : 0;
}

// Returns a view into the given bytes, without the CR, valid only as long as the session that owns
// them. A number outside the list or a file shorter than its trailer says gives an empty view.
QByteArrayView JLPT::LineOf(const QByteArray& lines, int32_t word) const
{
    if (word < 0 || word >= mWordCount)
        return {};
    const int64_t start = mLineStarts[static_cast<size_t>(word)];
    const int64_t end = mLineStarts[static_cast<size_t>(word) + 1];
    if (end > lines.size())
        return {};
    QByteArrayView line(lines.constData() + start, end - start);
    if (const qsizetype cr = line.indexOf('\r'); cr >= 0)
        line.truncate(cr);
    return line;
}

// Visits words from 0 until the visitor returns false. The result is the number of the word it
// stopped at, the word count after a full scan, or -1 when the lines cannot be read, which callers
// must tell apart from 0.
int32_t JLPT::ScanLines(const std::function<bool(int32_t, QByteArrayView)>& visit)
{
    const JLPTFileSession session(mDataFile);
    if (!session.lines())
        return -1;
    int32_t word = 0;
    // A line without bytes ends every scan at that word.
    for (; word < mWordCount; ++word) {
        if (mLineStarts[static_cast<size_t>(word) + 1] <= mLineStarts[static_cast<size_t>(word)])
            break;
        if (!visit(word, LineOf(*session.lines(), word)))
            break;
    }
    return word;
}

int32_t JLPT::FillWordTable()
{
    WordListData& table = sharedWordListData();
    // A table filled from another data file would answer for the wrong words.
    table.RemoveItemsAfter(0);
    return ScanLines([this, &table](int32_t word, QByteArrayView line) {
        table.AddItem(line.data(), static_cast<uint32_t>(line.size()));
        uint8_t& attributes = mAttributes[static_cast<size_t>(word)];
        // Everything but Excluded is worked out afresh from the line; that bit cannot be derived
        // from it and is carried over from the stored bytes.
        attributes
            = static_cast<uint8_t>(attributeByteOf(line) | (attributes & JLPTAttribute::Excluded));
        return true;
    });
}

void JLPT::LoadWordInfo()
{
    const QByteArray stored = defaultsObjectForKey(kWordInfoKey).toByteArray();
    // Bytes of another length belong to a different word count and would mark the wrong words, so
    // they are ignored. The copy has to precede FillWordTable, which keeps the Excluded bits it
    // finds.
    if (mWordCount > 0 && stored.size() == mWordCount)
        std::memcpy(mAttributes.data(), stored.constData(), mAttributes.size());
    // When the data cannot be read, the stored attributes are left untouched instead of being
    // overwritten.
    if (FillWordTable() < 0)
        return;
    defaultsSetObjectForKey(QByteArray(reinterpret_cast<const char*>(mAttributes.data()),
                                static_cast<qsizetype>(mAttributes.size())),
        kWordInfoKey);
}

int32_t JLPT::LoadWordTable()
{
    return std::max(FillWordTable(), 0);
}

// Gives the number within its level of the first line, in file order, that holds the key in any
// field. On failure it returns -1 and leaves level as it was.
int32_t JLPT::FindWord(const QString& word, int* level)
{
    const std::string key = jlptKeyBytes(word);
    if (key.empty())
        return -1;
    int32_t wordLine = -1;
    ScanLines([&](int32_t number, QByteArrayView line) {
        if (!matchInLine(line.toByteArray().toStdString(), key).wordFound)
            return true;
        wordLine = number;
        return false;
    });
    // wordLine is still -1 when nothing matched or the scan failed, and LevelOfWord answers -1 for
    // that as well.
    const int found = LevelOfWord(wordLine);
    if (found < 0)
        return -1;
    if (level)
        *level = found;
    return wordLine - mLevelStarts[static_cast<size_t>(found)];
}

// Counts matching lines, not occurrences: a key found twice in one line is one hit, marked at its
// first valid place. A null output only counts.
int32_t JLPT::CountHits(const std::string& key, CStyleTextHandler* output)
{
    int32_t hits = 0;
    const int32_t scanned = ScanLines([&](int32_t, QByteArrayView line) {
        const std::string text = withoutLeadingTab(line).toByteArray().toStdString();
        const JLPTLineMatch match = matchInLine(text, key);
        if (!match.wordFound)
            return true;
        ++hits;
        if (output) {
            const std::string shown = text + '\r';
            // The end of the marked range is inclusive: a match at 3 with a length of 4 is passed
            // as 3 and 6.
            output->AddPairByKind(shown.c_str(), static_cast<int64_t>(shown.size()), match.position,
                match.position + match.length - 1, 1);
        }
        return true;
    });
    return scanned < 0 ? 0 : hits;
}

int32_t JLPT::Search(const unsigned char* query, CStyleTextHandler& output, CProgressT*,
    int16_t* fit, int64_t* total, const SearchSettings&, bool* wholeMatch)
{
    // The query is a Pascal string, its length in the first byte, and is compared as it stands,
    // with no conversion.
    const std::string key
        = query ? std::string(reinterpret_cast<const char*>(query + 1), query[0]) : std::string();
    const int32_t hits = key.empty() ? 0 : CountHits(key, &output);
    if (total)
        *total = hits;
    // Without a hit, fit keeps the value the caller gave it, while total and wholeMatch are set
    // either way.
    if (fit && hits > 0)
        *fit = static_cast<int16_t>(key.size());
    if (wholeMatch)
        *wholeMatch = hits > 0;
    return hits;
}

SearchResult JLPT::FindEntries(
    const QString& query, CProgressT*, int16_t* matched, const SearchSettings&)
{
    const std::string key = jlptKeyBytes(query);
    if (key.empty() || mDataFile.path().empty())
        return {};
    // Counts without output; the one row added below stands for all the hits.
    const int32_t hits = CountHits(key, nullptr);
    SearchResult result = SearchResult::emptyList();
    result.fit = countFitCharacters(query, kJLPTMaxFitCharacters);
    result.wholeMatch = hits > 0;
    if (matched)
        *matched = result.fit;
    if (hits > 0) {
        Result row;
        std::memset(&row, 0, sizeof row);
        row.dictID = kDictID;
        row.fitLen = static_cast<int16_t>(std::min<qsizetype>(query.size(), kJLPTMaxFitCharacters));
        // The row's count is 16 bits wide: 40000 hits would be stored as 32767 and not wrap to a
        // negative number.
        row.items = static_cast<int16_t>(std::min<int32_t>(hits, INT16_MAX));
        row.root = false;
        result.rows->AddRow(row);
    }
    return result;
}

// Reads the lines first to first + count, both included, so a count of 0 reads one line. Each
// loses its leading TAB and ends in CR, and the whole ends in a NUL that the returned length
// leaves out.
int64_t JLPT::ReadWordLines(int32_t first, int32_t count, char* buffer, int64_t size, bool)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = '\0';
    first = std::max(first, 0);
    // Past the last word, or a range that runs past it, reads nothing.
    if (first >= mWordCount || count < 0 || int64_t { first } + count >= mWordCount)
        return 0;
    const JLPTFileSession session(mDataFile);
    if (!session.lines())
        return 0;
    int64_t written = 0;
    for (int32_t word = first; word <= first + count; ++word) {
        const QByteArrayView line = withoutLeadingTab(LineOf(*session.lines(), word));
        const int64_t length = line.size() + 1; // with its CR
        // Using >= leaves a byte for the final NUL: with a size of 20 and two lines of 9 bytes,
        // the first takes 10 and the second would reach 20, so only the first is copied.
        if (written + length >= size || length >= kJLPTLongestReadLine)
            break;
        std::memcpy(buffer + written, line.data(), static_cast<size_t>(line.size()));
        written += line.size();
        buffer[written++] = '\r';
    }
    buffer[written] = '\0';
    return written;
}

std::optional<QString> JLPT::WordString(int32_t word)
{
    if (word < 0 || word >= mWordCount)
        return std::nullopt;
    // The shared table saves opening the file, but it may not exist yet or hold fewer words; then
    // the line is read from the data file.
    if (WordListData* table = existingWordListData(); table && table->GetCount() > word) {
        char line[256] = {};
        uint32_t length = sizeof line - 1;
        // Table items count from 1, words from 0. The length goes in as the room available and
        // comes back as the bytes of the item.
        if (!table->GetItemBytes(word + 1, line, length))
            return std::nullopt;
        return jlptDecoded(QByteArrayView(line, length));
    }
    const JLPTFileSession session(mDataFile);
    if (!session.lines())
        return std::nullopt;
    const QByteArrayView line = LineOf(*session.lines(), word);
    if (line.size() < 1)
        return std::nullopt;
    return jlptDecoded(line);
}

AttributedText JLPT::FormatWordLevels(const CResults* rows)
{
    if (!rows || rows->RowCount() == 0)
        return {};
    const CStyleTable styles;
    AttributedText text(QStringLiteral("JLPT"), attributesOfStyle(styles.GetStyle(4)));
    const TextAttributes plain = attributesOfStyle(styles.GetStyle(1));
    for (int32_t index = 0; index < rows->RowCount(); ++index) {
        Result row;
        if (!rows->GetRow(index, row))
            continue;
        // A row's page is the level index and its offset the number within that level, so page 3
        // is shown as JLPT=4. A word that cannot be read leaves its place blank.
        const QString word = getJLPTWordString(row.page, row.offset).value_or(QString());
        text.append(QStringLiteral("\n%1 (JLPT=%2)").arg(word).arg(row.page + 1), plain);
    }
    return text;
}

int JLPT::getJLPTWord(int level, int32_t number, QByteArray& word, QByteArray& rest)
{
    const int32_t index = WordNumber(level, number);
    // Returning here leaves word and rest as the caller had them; they are cleared only for a
    // valid number.
    if (index < 0)
        return -1;
    word.clear();
    rest.clear();
    const JLPTFileSession session(mDataFile);
    if (!session.lines()) {
        qCWarning(lcJLPT, "JLPT::getJLPTWord -> %s", mDataFile.path().c_str());
        return -1;
    }
    const QByteArrayView line = LineOf(*session.lines(), index);
    qsizetype start = 0;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
        ++start;
    // The search begins behind the leading blanks, so a TAB at the start of the line does not
    // count as the end of the word. "\t猫\tねこ\tcat" gives the word 猫 and the rest "ねこ\tcat".
    const qsizetype tab = line.indexOf('\t', start);
    if (tab < 0) {
        word = line.toByteArray();
        return kEncoding;
    }
    word = line.sliced(start, tab - start).toByteArray();
    rest = line.sliced(tab + 1).toByteArray();
    widenFirstSemicolon(word);
    widenFirstSemicolon(rest);
    return kEncoding;
}

std::optional<QString> JLPT::getJLPTWordString(int level, int32_t number)
{
    const int32_t index = WordNumber(level, number);
    if (index < 0)
        return std::nullopt;
    const JLPTFileSession session(mDataFile);
    if (!session.lines()) {
        qCWarning(lcJLPT, "JLPT::getJLPTWord -> %s", mDataFile.path().c_str());
        return std::nullopt;
    }
    // Decodes the complete line, with its TABs and all fields, where getJLPTWord splits it.
    return jlptDecoded(LineOf(*session.lines(), index));
}

bool JLPT::HasDataFilePath() const
{
    return true;
}

// The reverse of WordNumber: a level start plus this index is the word's number again.
int32_t JLPT::IndexWithinLevel(int32_t word) const
{
    const int level = LevelOfWord(word);
    return level < 0 ? -1 : word - mLevelStarts[static_cast<size_t>(level)];
}

int JLPT::LevelOfWord(int32_t word) const
{
    if (word < 0 || word >= mWordCount)
        return -1;
    // Takes the first level that starts at or before the word, which relies on the starts falling
    // as the index rises. With the starts 900, 500, 200 and 0, word 600 fails the first and
    // belongs to level 1.
    for (int level = 0; level < kLevelCount; ++level)
        if (mLevelStarts[static_cast<size_t>(level)] <= word)
            return level;
    return -1;
}

int32_t JLPT::WordCountOfLevel(int level) const
{
    // Wraps any level into range, negative ones too, because % alone keeps the sign: with four
    // levels, -1 gives 3 and 4 gives 0.
    return mLevelCounts[static_cast<size_t>(((level % kLevelCount) + kLevelCount) % kLevelCount)];
}

// Tests for a complete form of the word or reading field, unlike FindWord, which accepts a key at
// the start of a longer word and in the glosses.
bool JLPT::HasWord(const QString& word, const SearchSettings&)
{
    const std::string key = jlptKeyBytes(word);
    if (key.empty())
        return false;
    if (!mWords) {
        std::unordered_set<std::string> words;
        const int32_t scanned = ScanLines([&words](int32_t, QByteArrayView line) {
            const QByteArrayView fields = withoutLeadingTab(line);
            const qsizetype firstTab = fields.indexOf('\t');
            addFormsOfField(fields.first(firstTab < 0 ? fields.size() : firstTab), words);
            if (firstTab >= 0) {
                const QByteArrayView reading = fields.sliced(firstTab + 1);
                const qsizetype secondTab = reading.indexOf('\t');
                addFormsOfField(reading.first(secondTab < 0 ? reading.size() : secondTab), words);
            }
            return true;
        });
        // A failed scan is not kept as an empty set, so the next call tries the file again.
        if (scanned < 0)
            return false;
        mWords = std::move(words);
    }
    return mWords->contains(key);
}

const char* JLPT::GetKindName(char* text, int64_t size) const
{
    return CopyKindName(text, size, "JLPT");
}

bool JLPT::ReadsViewerRanges() const
{
    return true;
}

LineIndexDict JLPT::LineIndexFacts()
{
    LineIndexDict about = CZDict::LineIndexFacts();
    about.lineCount = mWordCount;
    return about;
}

CFStringEncoding JLPT::ViewerRangeEncoding() const
{
    return kEncoding;
}

std::optional<int64_t> JLPT::ReadViewerRange(
    const CFileBlock&, int64_t first, int64_t count, bool, char* text, int64_t size)
{
    if (first < 0 || count <= 0 || first >= mWordCount)
        return 0;
    // Turns a first line and a count into the inclusive range ReadWordLines expects, cut at the
    // last word: first 10 and count 5 give last 14 and pass 4. Uncut, a range past the end would
    // read nothing at all.
    const int64_t last = std::min<int64_t>(first + count, mWordCount) - 1;
    return ReadWordLines(
        static_cast<int32_t>(first), static_cast<int32_t>(last - first), text, size);
}

JLPT& sharedJLPT()
{
    // Made on the first call, which reads the data file and writes the word attributes to the
    // preferences.
    static JLPT instance;
    return instance;
}
