/*
 * Builds the table of result marks and looks up their encoded forms by id. Init resets the table
 * and fills it through SetEntry, which derives both byte forms from the character; the Find
 * methods scan the slots below count and return pointers into the table itself. Those from
 * gResultMarks stay valid because its table is static and const.
 */
#include "japanese/ResultMarks.h"

#include <cstring>

#include "japanese/EncodingConversion.h"

void ResultMarkTable::Init()
{
    static constexpr struct {
        uint16_t id;
        char16_t character;
    } kMarks[] = {
        { 2, u'\u25CF' }, // ●
        { 1, u'\u25CB' }, // ○
        { 3, u'\u25CE' }, // ◎
        { 4, u'\u25EF' }, // ◯
        { 5, u'\u3007' }, // 〇
        { 6, u'\u25C9' }, // ◉
        { 7, u'\u29BF' }, // ⦿
        { 8, u'\uFF0A' }, // ＊
        { 9, u'\u2606' }, // ☆
        { 10, u'\u2605' }, // ★
    };
    count = 0;
    entries = {};
    int entry = 0;
    for (const auto& mark : kMarks)
        SetEntry(entry++, mark.id, QString(QChar(mark.character)));
}

void ResultMarkTable::SetEntry(int entry, uint16_t id, const QString& character)
{
    if (entry < 0 || entry >= kCapacity || character.size() != 1)
        return;
    ResultMark mark;
    mark.character = character.at(0).unicode();
    mark.id = id;
    // A single UTF-16 unit needs at most three UTF-8 bytes, so the copy fits and the zeros already
    // in the field terminate it.
    const QByteArray utf8 = character.toUtf8();
    std::memcpy(mark.utf8, utf8.constData(), static_cast<size_t>(utf8.size()));

    // The converter writes '?' for a character the encoding lacks: that is no Shift-JIS form.
    char sjis[3] {};
    int64_t bytes = 0;
    cfStringToBytes(character, sjis, 2, Encoding::ShiftJISX0213, &bytes);
    if (bytes > 0 && !(bytes == 1 && sjis[0] == '?'))
        std::memcpy(mark.shiftJIS, sjis, static_cast<size_t>(bytes));

    entries[static_cast<size_t>(entry)] = mark;
    // Filling slot 5 of an empty table makes count 6; the skipped slots keep id 0 and empty
    // strings.
    if (entry >= count)
        count = entry + 1;
}

const char* ResultMarkTable::FindUTF8(uint16_t id) const
{
    for (int i = 0; i < count; ++i) {
        if (entries[static_cast<size_t>(i)].id == id)
            return entries[static_cast<size_t>(i)].utf8;
    }
    return nullptr;
}

// A mark that has no Shift-JIS form gives an empty string, not null.
const char* ResultMarkTable::FindShiftJIS(uint16_t id) const
{
    for (int i = 0; i < count; ++i) {
        if (entries[static_cast<size_t>(i)].id == id)
            return entries[static_cast<size_t>(i)].shiftJIS;
    }
    return nullptr;
}

const ResultMarkTable& gResultMarks()
{
    static const ResultMarkTable table = [] {
        ResultMarkTable marks;
        marks.Init();
        return marks;
    }();
    return table;
}

const char* commonMarkString()
{
    return gResultMarks().FindUTF8(8);
}
