/*
 * Finds the stroke letters of a kanji in one text held in memory. Loading checks the section
 * markers and notes where each section starts; GetStrokes then tries sections near the kanji's
 * stroke count, and FindStrokes walks one section record by record. MarkKanji scans the whole text
 * instead and leaves its result in the global gHasStrokeOrder, which stays unfilled until it is
 * called. An object whose load failed answers every lookup with false.
 */
#include "kanji/StrokeInfo.h"

#include "engine/prefs/KanjiIndexService.h"
#include "kanji/KvgLog.h"
#include "util/files/ByteOrder.h"
#include "util/files/FileManagerUtils.h"
#include "util/text/CharClasses.h"
#include "util/text/StrokeRecords.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

KanjiTable<uint8_t> gHasStrokeOrder {};

namespace {

// The order in which GetStrokes tries sections around the stroke count (s + 3, not s + 2).
constexpr std::array<int, 5> kSectionTries { 0, -1, 1, -2, 3 };

bool readWholeFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

void fillBytes(void* block, std::size_t count, int value)
{
    std::memset(block, value & 0xFF, count);
}

StrokeInfo::StrokeInfo()
{
    const QString resources = resourcesPath();
    if (!resources.isEmpty())
        load((resources + QStringLiteral("stroke_order")).toStdString());
}

StrokeInfo::StrokeInfo(const std::string& path)
{
    load(path);
}

StrokeInfo::~StrokeInfo() = default;

void StrokeInfo::load(const std::string& path)
{
    std::string text;
    if (!readWholeFile(path, text) || text.empty())
        return;
    std::size_t position = 0;
    for (int k = 1; k <= kStrokeSections; ++k) {
        char marker[8];
        const int length = std::snprintf(marker, sizeof marker, "\r%d\r", k);
        // The search resumes behind the previous marker, so the markers have to follow each other
        // in ascending order.
        const std::size_t found = text.find(marker, position, static_cast<std::size_t>(length));
        if (found == std::string::npos) {
            // A damaged text must not end the program: it only has no stroke order.
            qCWarning(lcStrokeOrder, "Stroke resource is damaged.");
            // mText and mSize are still unset here, so IsLoaded stays false even though some
            // section offsets are already filled in.
            return;
        }
        // The NULs end the preceding section: FindStrokes stops at them instead of reading on into
        // the next one.
        fillBytes(text.data() + found, 3, 0);
        position = found + static_cast<std::size_t>(length);
        mSectionOffsets[static_cast<std::size_t>(k - 1)] = static_cast<int64_t>(position);
    }
    // The sections are kept as offsets, not pointers, so they remain valid when the text is moved.
    mText = std::move(text);
    mSize = static_cast<int64_t>(mText.size());
}

void StrokeInfo::MarkKanji()
{
    if (!IsLoaded())
        return;
    const char* text = mText.c_str(); // NUL after the last byte: two-byte reads stay inside
    const char* end = text + mSize;
    for (const char* at = text + mSectionOffsets[0]; at < end;) {
        if (isSJISKanji(at)) {
            const int kanji = kanjiIndexOfSjisCode(readBigEndian16(at));
            if (isKanjiTableIndex(kanji))
                gHasStrokeOrder[static_cast<std::size_t>(kanji)] = 1;
        }
        // A double-byte character is stepped over whole; otherwise its second byte could be taken
        // for the start of another character.
        at += isDoubleByteLead(at) ? 2 : 1;
    }
    // Counting the table rather than the hits makes a kanji that occurs twice in the text count
    // once.
    mKanjiCount = 0;
    for (uint8_t& entry : gHasStrokeOrder) {
        entry = entry != 0 ? 1 : 0;
        mKanjiCount += entry;
    }
}

// A kanji of 9 strokes is looked for in sections 9, 8, 10, 7 and 12, and the first hit wins. Near
// the ends of the range some tries fall outside 1..24; FindStrokes refuses those and the loop goes
// on. On failure letters is left untouched.
bool StrokeInfo::GetStrokes(int16_t kanji, char* letters) const
{
    if (kanji < 0 || !isKanjiTableIndex(kanji))
        return false;
    const int strokes = kStrokes[static_cast<std::size_t>(kanji)];
    for (const int offset : kSectionTries) {
        if (FindStrokes(kanji, static_cast<int16_t>(strokes + offset), letters))
            return true;
    }
    return false;
}

bool StrokeInfo::FindStrokes(int16_t kanji, int16_t section, char* letters) const
{
    if (kanji < 0 || !isKanjiTableIndex(kanji) || section < 1 || section > kStrokeSections
        || !IsLoaded())
        return false;
    const uint16_t code = kSjisCode[static_cast<std::size_t>(kanji)];
    // One byte more than the caller's buffer: letters that fill it are more than it can hold.
    char scratch[kStrokeLettersSize + 1];
    const char* at = mText.c_str() + mSectionOffsets[static_cast<std::size_t>(section - 1)];
    while (at[0] != '\0' && at[1] != '\0') {
        const uint16_t recordCode = readBigEndian16(at);
        // Records vary in length, so even one that does not match must be parsed to learn where
        // the next begins.
        const char* next = parseStrokeRecord(at, section, scratch, sizeof scratch);
        if (recordCode == code) {
            const std::size_t length = std::strlen(scratch);
            // 511 letters and their NUL just fit the caller's buffer.
            if (length >= kStrokeLettersSize) {
                qCWarning(lcStrokeOrder)
                    << "stroke letters of kanji" << kanji << "too long:" << length;
                return false;
            }
            std::memcpy(letters, scratch, length + 1);
            return true;
        }
        at = next;
    }
    return false;
}

StrokeData::StrokeData()
    : mStrokeInfo(std::make_unique<StrokeInfo>())
{
}

StrokeData& StrokeData::sharedInstance()
{
    static StrokeData instance;
    return instance;
}
