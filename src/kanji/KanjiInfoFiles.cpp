/*
 * Serialises radical and component records into the byte strings of the kanji_info files. Each
 * encoder fills one string front to back in field order and sends its 16-bit values through put16,
 * so the calls share no state and may run in any order. The strings open with a record count,
 * except that of encodeCompounds, which is bare records.
 */
#include "kanji/KanjiInfoFiles.h"

namespace {

// High byte first whatever the host order: 0x1234 is written as 12 34, and -1 as FF FF. Bits above
// the low 16 are dropped.
void put16(std::string& out, int value)
{
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

} // namespace

std::string encodeRadTab(std::span<const RadicalRecord> radicals)
{
    std::string out;
    put16(out, static_cast<int>(radicals.size()));
    for (const RadicalRecord& radical : radicals) {
        out.append(reinterpret_cast<const char*>(radical.reading.data()), radical.reading.size());
        put16(out, radical.unused);
        put16(out, radical.strokes);
        put16(out, radical.forms);
    }
    return out;
}

std::string encodePatTab(std::span<const PatternRecord> patterns)
{
    std::string out;
    put16(out, static_cast<int>(patterns.size()));
    put16(out, kMaxPatterns);
    for (const PatternRecord& pattern : patterns) {
        put16(out, pattern.ownKanji);
        put16(out, pattern.radical);
        put16(out, pattern.group);
        out += static_cast<char>(pattern.strokes);
        out += static_cast<char>(pattern.flags);
        put16(out, pattern.usage);
        for (const int16_t part : pattern.parts)
            put16(out, part);
    }
    return out;
}

std::string encodeCompounds(std::span<const KanjiComponents> lists)
{
    std::string out;
    for (const KanjiComponents& list : lists) {
        // The count takes one byte and a zero pads it to a word; every component slot follows,
        // used or not.
        out += static_cast<char>(list.count);
        out += '\0';
        for (const int16_t component : list.components)
            put16(out, component);
        out.append(2, '\0');
    }
    return out;
}

std::string encodePatNums(std::span<const int16_t> order)
{
    std::string out;
    put16(out, static_cast<int>(order.size()));
    for (const int16_t number : order)
        put16(out, number);
    return out;
}
