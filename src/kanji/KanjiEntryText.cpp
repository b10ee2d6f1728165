/*
 * Turns the raw Shift-JIS parts of a dictionary line into display text, builds the entry's text
 * styles and looks up the text for a radical. The append functions walk their input by character
 * and add to whatever the caller's string already holds. The radical text comes from a table that
 * is read once and shared between threads; it is UTF-8, while readings and labels are Shift-JIS,
 * so it needs a style of its own.
 */
#include "kanji/KanjiEntryText.h"

#include "engine/prefs/EngineGlobals.h"
#include "japanese/EncodingConversion.h"
#include "japanese/EncodingTable.h"
#include "kanji/KanjiResources.h"
#include "kanji/KanjiTables.h"
#include "util/text/CStrings.h"
#include "util/text/YomiraText.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include <QFile>

namespace {

constexpr int16_t kSmallestStyleSize = 6;
constexpr RGBColor kLabelColor { 0, 0x5555, 0x5555 };
constexpr qint64 kLongestMultiradLine = 1000;
constexpr size_t kMultiradNumberPrefix = 200;
constexpr size_t kMultiradTextSize = 256;
constexpr size_t kClassicalRadicals = 214;

// A lead byte directly before the NUL counts as a single byte, so no walk steps past the end of
// the text.
bool isDoubleByte(const char* at)
{
    return static_cast<uint8_t>(*at) > 0x80 && at[1] != '\0';
}

bool isSeparator(char byte)
{
    return isSeparatorChar(static_cast<uint8_t>(byte));
}

const char* firstDoubleByte(const char* text)
{
    while (*text && !isDoubleByte(text))
        ++text;
    return text;
}

// The end of the text with its trailing separator bytes dropped (never inside a double-byte
// character: the bytes above 0x80 are no separators).
const char* endWithoutSeparators(const char* start)
{
    const char* end = start + std::strlen(start);
    while (end > start && isSeparator(end[-1]))
        --end;
    return end;
}

// The length of the longest prefix that ends on a UTF-8 character boundary.
size_t utf8Prefix(std::string_view text, size_t limit)
{
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back past them: "aé" is 61
    // C3 A9, and a limit of 2 gives 1.
    size_t end = std::min(limit, text.size());
    while (end > 0 && end < text.size() && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

} // namespace

// Separators are not merged: a comma and a blank between ア and イ give "ア, , イ". appendNameReadings
// merges such runs.
void appendReadingList(std::string& out, const char* text)
{
    for (const char* at = firstDoubleByte(text); *at;) {
        if (isDoubleByte(at)) {
            out.append(at, 2);
            at += 2;
            continue;
        }
        if (*at == ' ' || *at == ',')
            out += ", ";
        else
            out += *at;
        ++at;
    }
}

void appendKunReadings(std::string& out, const char* text)
{
    while (*text && isSeparator(*text))
        ++text;
    const char* end = endWithoutSeparators(text);
    // "つ.ぐ,き" gives "つ<>ぐ</>, き": the dot opens the markers, the comma closes them and is written
    // as ", ".
    for (const char* at = text; at < end;) {
        if (isDoubleByte(at)) {
            out.append(at, 2);
            at += 2;
        } else if (*at == '.') {
            out += kOkuriganaStart;
            ++at;
            while (at < end && (isDoubleByte(at) || !isSeparator(*at))) {
                const int step = isDoubleByte(at) ? 2 : 1;
                out.append(at, static_cast<size_t>(step));
                at += step;
            }
            out += kOkuriganaEnd;
            if (at + 1 >= end)
                break;
            out += ", ";
            ++at;
            // Takes the blank of a comma and blank pair, which would otherwise add a second
            // separator.
            if (*at == ' ' || *at == ',')
                ++at;
        } else {
            if (*at == ' ' || *at == ',')
                out += ", ";
            else
                out += *at;
            ++at;
        }
    }
}

void appendNameReadings(std::string& out, const char* text)
{
    text = firstDoubleByte(text);
    const char* end = endWithoutSeparators(text);
    for (const char* at = text; at < end;) {
        if (isDoubleByte(at)) {
            out.append(at, 2);
            at += 2;
        } else if (*at == ' ' || *at == ',') {
            out += ", ";
            while (at < end && (*at == ' ' || *at == ','))
                ++at;
        } else {
            out += *at++;
        }
    }
}

std::string translatedLabel(const char* english)
{
    const QString text = yomiraText(english);
    int64_t length = 0;
    // The first call has no buffer and just measures; the second fills bytes, and its length sets
    // the final size.
    cfStringToBytes(text, nullptr, 0, Encoding::ShiftJISX0213, &length);
    std::string bytes(static_cast<size_t>(length), '\0');
    cfStringToBytes(text, bytes.data(), length, Encoding::ShiftJISX0213, &length);
    bytes.resize(static_cast<size_t>(length));
    return bytes;
}

TextStyle plainTextStyle(int16_t size)
{
    TextStyle style;
    style.font = kFontCodeSans;
    style.size = size < kSmallestStyleSize ? gTextSize : size;
    return style;
}

TextStyle labelTextStyle(int16_t size)
{
    TextStyle style = plainTextStyle(size);
    style.face = 3;
    style.color = kLabelColor;
    return style;
}

void loadMultiradTable(MultiradTable& table, const QString& path)
{
    // Cleared first, so a file that does not open leaves an absent, empty table and not the old
    // content.
    table = MultiradTable();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    table.present = true;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            break;
        const std::string_view text(line.constData(), static_cast<size_t>(line.size()));
        table.lines.emplace_back(text.substr(0, utf8Prefix(text, kLongestMultiradLine)));
    }
}

// An empty optional means not yet loaded. A missing file still stores a table, with present false,
// so the next entry does not look for it again.
std::optional<MultiradTable> gMultiradTable;

namespace {

std::mutex gMultiradMutex;

} // namespace

const MultiradTable& multiradTable()
{
    // Entries are written on search threads too.
    const std::lock_guard lock(gMultiradMutex);
    if (!gMultiradTable) {
        MultiradTable loaded;
        loadMultiradTable(loaded, QString::fromStdString(kanjiResourcePath("multirad.txt")));
        gMultiradTable = std::move(loaded);
    }
    // The reference is used after the lock is released, so the global must not be replaced while
    // another thread may still read the table.
    return *gMultiradTable;
}

std::optional<std::string> multiradText(const MultiradTable& table, int32_t kanji)
{
    if (!table.present || !isKanjiTableIndex(kanji))
        return std::nullopt;
    const int radical = kRadical[static_cast<size_t>(kanji)];
    // Gives -1 without a leading digit; "12 x" goes from -1 to 1 to 12. Stopping once the number
    // reaches 10000 keeps it below 100000 and so clear of overflow.
    const auto leadingNumber = [](std::string_view line) {
        line = line.substr(0, kMultiradNumberPrefix);
        int number = -1;
        for (size_t i = 0; i < line.size() && line[i] >= '0' && line[i] <= '9' && number < 10000;
             ++i)
            number = std::max(number, 0) * 10 + (line[i] - '0');
        return number;
    };
    const std::string* candidate = nullptr;
    // A table of full length is indexed directly, radical 1 being lines[0]; another length is
    // searched by number.
    if (table.lines.size() == kClassicalRadicals) {
        if (radical < 1 || radical > static_cast<int>(kClassicalRadicals))
            return std::nullopt;
        candidate = &table.lines[static_cast<size_t>(radical - 1)];
    } else {
        const auto found = std::find_if(table.lines.begin(), table.lines.end(),
            [&](const std::string& line) { return leadingNumber(line) == radical; });
        candidate = found == table.lines.end() ? nullptr : &*found;
    }
    // For the indexed case this catches a table whose lines are out of order.
    if (!candidate || leadingNumber(*candidate) != radical)
        return std::nullopt;
    size_t start = 0;
    // Drops the number and the separators behind it; digits at the start of the text itself would
    // go too.
    while (start < candidate->size()
        && (isSeparator((*candidate)[start])
            || ((*candidate)[start] >= '0' && (*candidate)[start] <= '9')))
        ++start;
    const std::string_view rest = std::string_view(*candidate).substr(start);
    return std::string(rest.substr(0, utf8Prefix(rest, kMultiradTextSize - 1)));
}
