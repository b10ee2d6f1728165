/*
 * Takes a dictionary line apart inside the caller's buffer. splitEntry scans once from the end of
 * the index fields for the starts of the parts, then ends them with NULs. The results point into
 * that buffer and last as long as it does; since markers and braces are overwritten, a line cannot
 * be split twice.
 */
#include "kanji/KanjiEntrySplit.h"

#include <cstring>

#include <QLoggingCategory>

#include "japanese/EncodingConversion.h"
#include "japanese/EncodingTable.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjidicFormat.h"
#include "util/text/CharClasses.h"

Q_LOGGING_CATEGORY(lcKanjiEntry, "yomira.kanji.entry")

namespace {

bool startsMarker(const char* at, char digit)
{
    return at[0] == 'T' && at[1] == digit;
}

char* startBefore(char* line, char* at, bool ontoDash)
{
    return ontoDash && at > line && at[-1] == '-' ? at - 1 : at;
}

} // namespace

char* readEntryLine(TKanjiDict& dict, int32_t kanji, KanjiLineBuffer& buffer)
{
    if (dict.ReadKanjiLine(kanji, buffer.data(), kKanjiLineBufferSize) < 0)
        return nullptr;
    return buffer.data();
}

QString decoded(std::string_view bytes)
{
    return createCFStringFromBytes(
        bytes.data(), static_cast<int64_t>(bytes.size()), Encoding::ShiftJISX0213)
        .value_or(QString());
}

EntrySplit splitEntry(TKanjiDict& dict, int32_t kanji, char* line, bool startOnDash)
{
    EntrySplit split;
    split.line = line;
    char* end = line + std::strlen(line);
    const char* fieldsEnd = dict.SkipIndexFields(line);
    // Without an end of the index fields the scan starts at the end of the line, so no part is
    // found.
    char* q = fieldsEnd ? line + (fieldsEnd - line) : end;
    char *on = nullptr, *kun = nullptr, *names = nullptr, *meaningStart = nullptr;
    while (q < end) {
        if (q[0] == ' ' && q[1] == '{') {
            meaningStart = q;
            break;
        }
        // A double-byte character is stepped over whole, because its second byte can look like
        // ASCII: サ is 0x83 0x54, and 0x54 is "T".
        const bool wholeChar = static_cast<uint8_t>(q[0]) > 0x80 && q + 1 < end;
        if (wholeChar && !on && !kun && isSJISKatakana(q))
            on = startBefore(line, q, startOnDash);
        if (wholeChar && !kun && isSJISHiragana(q))
            kun = startBefore(line, q, startOnDash);
        bool marker = false;
        for (const char digit : { '1', '2' }) {
            if (q + 1 < end && startsMarker(q, digit)) {
                // The first marker sets the start; a later one is just blanked, so the T1 and T2
                // readings form one list.
                if (!names)
                    names = q + 1;
                q[0] = q[1] = ' ';
                q += 2;
                marker = true;
            }
        }
        if (!marker)
            q += wholeChar ? 2 : 1;
    }
    // Hiragana first met after a marker belongs to the name readings.
    if (kun && names && kun >= names)
        kun = nullptr;
    if (!meaningStart) {
        // The line as readable text; its Shift-JIS bytes would garble the log.
        const QString text = decoded(line);
        qCWarning(
            lcKanjiEntry, "NO eng #%ld -> %s", static_cast<long>(kanji), qUtf8Printable(text));
    } else {
        // " {one} {two}" becomes "  one,  two,", and the trim below drops the last comma.
        for (char* at = meaningStart; at<end; at += static_cast<uint8_t>(*at)> 0x80 ? 2 : 1) {
            if (*at == '{')
                *at = ' ';
            else if (*at == '}')
                *at = ',';
        }
    }
    while (end > line && (end[-1] == ' ' || end[-1] == ',' || end[-1] == '\r' || end[-1] == '\n'))
        *--end = '\0';
    // With empty braces the trim has passed meaningStart, and the meaning counts as missing.
    char* meaning = meaningStart && meaningStart + 1 < end ? meaningStart + 1 : nullptr;
    const auto endBefore = [line](char* next) {
        if (next)
            trimTrailingSeparators(line, next);
    };
    // A part ends before the next one present; the last ends at the trimmed end of the line.
    if (on)
        endBefore(kun ? kun : names ? names : meaning ? meaning : nullptr);
    if (kun)
        endBefore(names ? names : meaning);
    if (names)
        endBefore(meaning);
    if (meaning)
        *meaningStart = '\0';
    split.on = on;
    split.kun = kun;
    split.names = names;
    split.meaning = meaning;
    return split;
}
