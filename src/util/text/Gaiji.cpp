#include "util/text/Gaiji.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string_view>

namespace {

struct GaijiRecord {
    uint16_t code;
    std::string_view utf8; // at most 9 bytes
};

// Each book kind has a table of its half-width characters and one of its full-width ones. Only
// the rows below are known here; every other code gives null, and the EPWING layer shows its
// own placeholder for it.
constexpr GaijiRecord kDaijisenFullWidth[] = {
    { 0xC455, "[\xE6\x96\x87]" }, // [文]
};
constexpr GaijiRecord kDaijirinFullWidth[] = {
    { 0xA121, "\xE4\xBB\xBF" }, // 仿
};
constexpr GaijiRecord kKojienFullWidth[] = {
    { 0xA422, "\xEF\xBC\xBB\xE6\x96\x87\xEF\xBC\xBD" }, // ［文］
};
constexpr GaijiRecord kDaijitenHalfWidth[] = {
    { 0xA129, "\xEF\xBD\x9E\xCC\x81" }, // ～ with a combining acute accent
};
constexpr GaijiRecord kMeikyoJJHalfWidth[] = {
    { 0xA36B, "\xE2\x85\xA0" }, // Ⅰ
};

struct GaijiTables {
    std::span<const GaijiRecord> halfWidth;
    std::span<const GaijiRecord> fullWidth;
};

// Indexed by kind - 1.
constexpr std::array<GaijiTables, 8> kTablesOfKind { {
    { {}, kDaijisenFullWidth },
    { {}, kDaijirinFullWidth },
    { {}, {} },
    { {}, {} },
    { {}, kKojienFullWidth },
    { kDaijitenHalfWidth, {} },
    { {}, {} },
    { kMeikyoJJHalfWidth, {} },
} };

constexpr size_t kMaxTextBytes = 9;

consteval bool textsFitTheirRecords()
{
    for (const GaijiTables& tables : kTablesOfKind) {
        for (const auto table : { tables.halfWidth, tables.fullWidth }) {
            for (const GaijiRecord& record : table) {
                if (record.utf8.size() > kMaxTextBytes)
                    return false;
            }
        }
    }
    return true;
}
static_assert(textsFitTheirRecords());

const GaijiRecord* findRecord(std::span<const GaijiRecord> table, uint16_t code)
{
    const auto found = std::find_if(table.begin(), table.end(),
        [code](const GaijiRecord& record) { return record.code == code; });
    return found == table.end() ? nullptr : &*found;
}

} // namespace

const char* gaijiToUTF8(uint16_t code, int kind)
{
    if (kind < 1 || kind > static_cast<int>(kTablesOfKind.size()))
        return nullptr;
    const GaijiTables& tables = kTablesOfKind[kind - 1];
    const GaijiRecord* record = findRecord(tables.halfWidth, code);
    if (!record)
        record = findRecord(tables.fullWidth, code);
    if (!record)
        return nullptr;
    thread_local char text[kMaxTextBytes + 1];
    std::memcpy(text, record->utf8.data(), record->utf8.size());
    text[record->utf8.size()] = '\0';
    return text;
}
