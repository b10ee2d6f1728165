// Whole-file passes over an EDICT dictionary for the study and information windows: the word
// list of a part-of-speech mark, the kanji sub-lists, the line statistics.

#include "engine/index/DictIndex.h"

#include "engine/index/EdictSubLists.h"
#include "engine/index/EdictWordLists.h"
#include "engine/prefs/KanjiIndexService.h"
#include "japanese/EdictGroups.h"
#include "util/files/DataFolder.h"
#include "util/files/FilePaths.h"
#include "util/text/CharClasses.h"

#include <QLoggingCategory>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

// Each pass here opens the dictionary, rewinds it and reads it line by line into a stack buffer,
// judging a line by its first Shift-JIS character before looking further. The word list goes
// straight to its file, the sub-lists are gathered in a WordSorter and written once reading is
// over, and the statistics are only counted. Lines are cut in place by writing NULs over their
// separators, so the headword, reading and gloss pointers lead into the buffer and hold only until
// the next ReadLine.
Q_DECLARE_LOGGING_CATEGORY(lcKeyIndex)

namespace {

// ExportWordList returns these or the number of lines written; a count is never negative, so the
// two failures stay distinct from it.
constexpr int32_t kNoMark = 0;
constexpr int32_t kListNotCreated = -2;
constexpr int32_t kDictionaryUnreadable = -3;
constexpr int64_t kStatisticsLineSize = 2048;
constexpr int64_t kDefaultBuffer = 0x8000;
constexpr int kMaxLeadingKanji = 4;
// Start value for the search for the lowest grade: it must lie above every grade levelField names,
// and falls to its default, level N.
constexpr int kNoGrade = 10;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Bytes that headword and reading share at their start, by whole characters.
int commonPrefixWidth(const char* headword, const char* reading)
{
    // Stepping by whole characters keeps the cut off the middle of one: two different kana may
    // share their lead byte, and a bytewise comparison would stop after it.
    int shared = 0;
    while (headword[shared] && reading[shared]) {
        const int width = isDoubleByteLead(headword + shared) ? 2 : 1;
        if (std::memcmp(headword + shared, reading + shared, static_cast<size_t>(width)) != 0)
            break;
        shared += width;
    }
    return shared;
}

bool isBlankOrEnd(char c)
{
    return c == 0 || c == ' ';
}

using StatisticsField = int32_t EdictStatistics::*;

// The field that counts a line by the lowest grade of its leading kanji: grades 1 and 2 count
// as level 5, 3 as level 4 ... 6 as level 1, anything else (no grade) as level N.
StatisticsField levelField(int level)
{
    switch (level) {
    case 1:
    case 2:
        return &EdictStatistics::level5;
    case 3:
        return &EdictStatistics::level4;
    case 4:
        return &EdictStatistics::level3;
    case 5:
        return &EdictStatistics::level2;
    case 6:
        return &EdictStatistics::level1;
    default:
        return &EdictStatistics::levelN;
    }
}

} // namespace

// Byte offsets of the first '(' and the last ')' of the run of groups that opens the text, or -1,
// -1 if it doesn't open with a group or none closes. "(n) (vs) study" gives 0, 7.
IntPair leadingParenRange(const char* text)
{
    int32_t i = 0;
    while (text[i] == ' ')
        ++i;
    if (text[i] != '(')
        return { -1, -1 };
    const int32_t start = i;
    int32_t lastClose = -1;
    int depth = 0;
    for (; text[i]; ++i) {
        if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')') {
            // Only a ')' that brings the depth back to 0 ends a group, so nested parentheses stay
            // inside theirs.
            if (--depth == 0)
                lastClose = i;
        } else if (depth == 0 && text[i] != ' ') {
            // Text outside parentheses ends the run, so that a later remark is left to the gloss:
            // "(n) dog (animal)" gives 0, 2.
            break;
        }
    }
    return lastClose < 0 ? IntPair { -1, -1 } : IntPair { start, lastClose };
}

// Cuts "K [r] /(n) school/" into headword "K", reading "r", posGroup "(n)" and, in reserved, the
// glosses "school/". Any out pointer may be null. Returns 2 with a headword, 1 with a reading
// alone, and 0 for a line without a slash, which stays uncut with all outputs null.
int splitEdictLine(char* line, char** headword, char** reading, char** reserved, char** posGroup)
{
    for (char** out : { headword, reading, reserved, posGroup }) {
        if (out)
            *out = nullptr;
    }
    char* slash = std::strchr(line, '/');
    if (!slash)
        return 0;
    *slash = 0;
    char* glosses = slash + 1;
    // The line already ends at the slash, so brackets in the glosses are not found. Without both
    // marks, all the text before the slash is the reading.
    char* open = std::strstr(line, " [");
    char* close = open ? std::strstr(open + 2, "] ") : nullptr;
    char* head = nullptr;
    char* read = line;
    if (open && close) {
        *open = 0;
        *close = 0;
        head = line;
        read = open + 2;
    }
    const IntPair groups = leadingParenRange(glosses);
    if (groups.first >= 0) {
        char* group = glosses + groups.first;
        char* groupEnd = glosses + groups.second; // its last ')'
        if (posGroup)
            *posGroup = group;
        // A space behind the group takes the NUL and the ')' survives. Without one, the next byte
        // already belongs to the glosses, so the ')' is given up: "(n)school" becomes "(n" and
        // "school".
        if (groupEnd[1] == ' ') {
            groupEnd[1] = 0;
            glosses = groupEnd + 2;
        } else {
            groupEnd[0] = 0;
            glosses = groupEnd + 1;
        }
    }
    if (headword)
        *headword = head;
    if (reading)
        *reading = read;
    if (reserved)
        *reserved = glosses;
    return (head ? 1 : 0) + 1;
}

// --- CDictIndex ---

int32_t CDictIndex::ExportWordList(const char* mark)
{
    if (!mark || !*mark)
        return kNoMark;
    const std::string path = makeEdictListPath(mark);
    if (path.empty())
        return kListNotCreated;
    std::unique_ptr<std::FILE, FileCloser> list(std::fopen(path.c_str(), "w"));
    if (!list)
        return kListNotCreated;
    CFileOpener opener(*this);
    if (opener.Open(kDictionaryBufferSize) < 0) {
        // An empty list would pass for a built one.
        list.reset();
        std::remove(path.c_str());
        return kDictionaryUnreadable;
    }
    Rewind();
    int32_t written = 0;
    char line[kLineBufferSize];
    while (ReadLine(line, sizeof line) >= 0) {
        // The mark is tested while the line is whole; the cuts below would end it at the slash.
        if (isSJISKatakana(line) || !edictHasPosMark(line, mark))
            continue;
        char* slash = std::strchr(line, '/');
        if (!slash)
            continue;
        *slash = 0;
        char* glosses = slash + 1;
        if (*glosses == ' ')
            ++glosses;
        const char* headword = "";
        char* reading = line;
        char* open = std::strstr(line, " [");
        char* close = open ? std::strstr(open + 2, "] ") : nullptr;
        if (open && close) {
            *open = 0;
            *close = 0;
            headword = line;
            reading = open + 2;
        }
        // Only the text up to the first ')' is dropped here, whereas splitEdictLine takes off the
        // whole run of groups.
        if (*glosses == '(') {
            if (char* groupEnd = std::strchr(glosses, ')'))
                glosses = groupEnd + 1;
        }
        // The slash overwritten above is put back by the format; an entry without a headword keeps
        // an empty first column.
        std::fprintf(list.get(), "%s\t%s\t/%s\n", headword, reading, glosses);
        ++written;
    }
    return written;
}

// Drops the start that headword and reading share, then accepts a run of kanji followed by nothing
// or by exactly one hiragana. The pointers set lead into the caller's strings.
void CDictIndex::ClassifyWord(ClassifiedWord& word, const char* headword, const char* reading)
{
    word = ClassifiedWord {};
    const int shared = commonPrefixWidth(headword, reading);
    const char* kanji = headword + shared;
    const char* p = kanji;
    while (*p && p[1] && isSJISKanji(p))
        p += 2;
    if (p == kanji)
        return;
    word.kanjiStart = kanji;
    word.readingStart = reading + shared;
    if (isSJISHiragana(p) && p[1] && isBlankOrEnd(p[2])) {
        word.okurigana = true;
        p += 2;
    } else if (!isBlankOrEnd(*p)) {
        // Other text follows the kanji, such as a second kana: the pointers set above are taken
        // back, so that they don't pass for a match.
        word.kanjiStart = nullptr;
        word.readingStart = nullptr;
        return;
    }
    word.kanjiLength = static_cast<int32_t>(p - kanji);
    // Lengths are in bytes, two per character, so plain words get even indexes and those with
    // okurigana odd ones: one kanji 2 - 0 - 2 = 0, one with okurigana 4 - 1 - 2 = 1, two kanji 4 -
    // 0 - 2 = 2.
    word.listIndex = word.kanjiLength - (word.okurigana ? 1 : 0) - 2;
}

// The counts go to the log only; the result is 0 or kDictionaryUnreadable.
int32_t CDictIndex::ReportUniqueWords()
{
    WordSorter sorter;
    {
        CFileOpener opener(*this);
        if (opener.Open(kDictionaryBufferSize) < 0)
            return kDictionaryUnreadable;
        Rewind();
        char line[kLineBufferSize];
        while (ReadLine(line, sizeof line) >= 0) {
            if (isSJISKatakana(line))
                continue;
            char* headword = nullptr;
            char* reading = nullptr;
            char* group = nullptr;
            splitEdictLine(line, &headword, &reading, nullptr, &group);
            // The group holds the whole leading run, so "(ok" is also found behind another group,
            // as in "(n) (ok)".
            if (!headword || !reading || isSJISKatakana(reading)
                || (group && std::strstr(group, "(ok")))
                continue;
            ClassifiedWord word;
            ClassifyWord(word, headword, reading);
            if (word.listIndex < 0 || word.listIndex >= WordSorter::kListCount)
                continue;
            // Copied by length, since the headword may go on after a blank. The key includes the
            // okurigana.
            const std::string key(word.kanjiStart, static_cast<size_t>(word.kanjiLength));
            sorter.List(word.listIndex).SetKeyValue(key.c_str(), word.readingStart, 0);
        }
    }
    if (gDataFolder.empty())
        return 0; // nowhere to write the lists
    std::error_code error;
    std::filesystem::create_directories(joinedPath(gDataFolder, "list"), error);
    int32_t total = 0;
    for (int i = 0; i < WordSorter::kListCount; ++i) {
        LExtArray& list = sorter.List(i);
        if (list.GetCount() == 0)
            continue;
        list.WriteMergedFile(edictSubListPath(i).c_str());
        qCInfo(lcKeyIndex, "%s    Uniques=%d Dups=%d ", edictSubListName(i), list.GetUniqueCount(),
            list.GetMergedCount());
        total += list.GetUniqueCount() + list.GetMergedCount();
    }
    qCInfo(lcKeyIndex, "total=%d", total);
    return 0;
}

// Returns the object passed in. If the dictionary can't be opened, only the file length and the
// entry count are filled in.
EdictStatistics& CDictIndex::DumpKanjiStatistics(EdictStatistics& statistics)
{
    statistics = EdictStatistics {};
    statistics.fileLength = GetDataSize();
    statistics.entries = GetCount();
    CFileOpener opener(*this);
    if (opener.Open(kDefaultBuffer) < 0)
        return statistics;
    Rewind();
    const auto kanjiData = KanjiIndexService::current();
    char line[kStatisticsLineSize];
    while (ReadLine(line, sizeof line) >= 0) {
        if (!isSJISKanji(line)) {
            if (isSJISHiragana(line))
                ++statistics.hiraganaLines;
            else if (isSJISKatakana(line))
                ++statistics.katakanaLines;
            else
                ++statistics.otherLines;
            continue;
        }
        ++statistics.kanjiLines;
        int taken = 0;
        int level = kNoGrade;
        for (const char* p = line; taken < kMaxLeadingKanji && p[0] && p[1] && isSJISKanji(p);
             p += 2) {
            // Through uint8_t, because a signed char would extend its sign into the upper bits;
            // 0x88 and 0x9F must give 0x889F.
            const auto code = static_cast<uint16_t>(
                (static_cast<uint8_t>(p[0]) << 8) | static_cast<uint8_t>(p[1]));
            const int index = kanjiData->kanjiIndexOfSjisCode(code);
            if (index < 0)
                break;
            ++taken;
            const int16_t grade = kanjiData->kanjiGrade(index);
            // The lowest positive grade wins: kanji of grades 5 and 3 count the line under grade
            // 3, thus level 4.
            if (grade > 0 && grade < level)
                level = grade;
        }
        // Indexed by taken, which the loop holds within 0 .. kMaxLeadingKanji; raising that limit
        // needs a further entry here.
        static constexpr StatisticsField kByCount[]
            = { &EdictStatistics::kanjiMore, &EdictStatistics::kanji1, &EdictStatistics::kanji2,
                  &EdictStatistics::kanji3, &EdictStatistics::kanji4 };
        ++(statistics.*kByCount[taken]);
        ++(statistics.*levelField(level));
    }
    return statistics;
}
