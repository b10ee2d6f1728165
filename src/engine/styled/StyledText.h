#pragma once

// The records of styled result text: a byte string plus a run table laid out like the classic
// text style scrap (a 16-bit run count and 20-byte runs in host byte order). A run's font is a
// font number for Shift-JIS text, or one of the font codes below that says how its bytes are
// encoded. Also the process-wide table of result marks and the part-of-speech marks of EDICT
// entries.

#include <array>
#include <cstddef>
#include <cstdint>

#include <QString>

#include "util/text/RGBColor.h"

struct TextStyle {
    int16_t font = 0; // font number or font code
    uint8_t face = 0; // 1 bold, 2 italic, exactly 16 shadow
    uint8_t filler = 0;
    int16_t size = 0; // points
    RGBColor color;
};
static_assert(sizeof(TextStyle) == 12);

// One style run; starts are byte offsets into the text.
struct ScrpSTElement {
    int32_t scrpStartChar = 0;
    int16_t scrpHeight = 0; // unused, 0
    int16_t scrpAscent = 0; // unused, 0
    int16_t scrpFont = 0;
    uint8_t scrpFace = 0;
    uint8_t scrpFiller = 0;
    int16_t scrpSize = 0;
    RGBColor scrpColor;

    TextStyle style() const { return { scrpFont, scrpFace, 0, scrpSize, scrpColor }; }
};
static_assert(sizeof(ScrpSTElement) == 20);

// The run table: a 16-bit run count, then the runs in ascending order of start from byte 4 on
// (where their alignment puts them). Run i covers its start up to the next run's start; the last
// run reaches the end of the text. Its block has room for a fixed number of runs.
struct StScrpRec {
    int16_t scrpNStyles = 0;

    static constexpr size_t kRunsOffset = 4;
    static constexpr size_t blockSize(int64_t maxRuns)
    {
        return kRunsOffset + static_cast<size_t>(maxRuns) * sizeof(ScrpSTElement);
    }
    ScrpSTElement* runs()
    {
        return reinterpret_cast<ScrpSTElement*>(reinterpret_cast<std::byte*>(this) + kRunsOffset);
    }
    const ScrpSTElement* runs() const
    {
        return reinterpret_cast<const ScrpSTElement*>(
            reinterpret_cast<const std::byte*>(this) + kRunsOffset);
    }
};

// Font codes: a run in one of these fonts holds bytes that are not Shift-JIS text.
inline constexpr int16_t kFontCodeUTF8 = 592;
inline constexpr int16_t kFontCodeLatin1 = 593;
inline constexpr int16_t kFontCodeEUCJP = 594;
inline constexpr int16_t kFontCodeMacCyrillic = 595;
// HTML fragments in UTF-8 laid out against the folder of the dictionary of the last result.
inline constexpr int16_t kFontCodeHtmlFirst = 596;
inline constexpr int16_t kFontCodeHtmlSecond = 597;
inline constexpr int16_t kFontCodeHtml = 598; // highlighting tags and the common-word mark
inline constexpr int16_t kFontCodeUTF16 = 599;
inline constexpr int16_t kFontCodeUTF16Second = 600;
inline constexpr int16_t kFontCodeUTF16Html = 601;
inline constexpr int16_t kFontCodeCyrillicHtml = 602; // Windows Cyrillic, base given by reader
inline constexpr int16_t kFontCodeHtmlOwnBase = 603; // UTF-8, base given by the reader
// A record reference: the run's first 4 bytes hold, big-endian, the index of an attributed
// string in the handler's record array.
inline constexpr int16_t kFontCodeRecord = 604;
inline constexpr int64_t kRecordIndexSize = 4;

// 592..604.
bool isFontCode(int16_t font);

// Font code of text in an encoding: 592 UTF-8 (0x08000100), 593 ISO Latin-1 (0x201),
// 594 EUC-JP (0x920), 0 for any other.
int16_t fontCodeOfEncoding(uint32_t encoding);

// The record index that a font-604 run's bytes carry; -1 when fewer than 4 bytes are given.
// The bytes 00 00 01 2C give 300.
int32_t recordIndexOfRun(const char* runBytes, int64_t runLength);
// Writes the 4 bytes of a record index.
void writeRecordIndex(int32_t index, char* destination);

// Font, face, size and colour equal; the filler is ignored. A record reference (font 604) is
// never equal to any style, itself included, so each one opens its own run.
bool sameTextStyle(const TextStyle& a, const TextStyle& b);

// The byte c equals a or b.
bool isEitherChar(uint8_t c, uint8_t a, uint8_t b);

// The current result text size (gTextSize).
int16_t currentTextSize();

// --- Part-of-speech marks of EDICT entries ---

// A code is two ASCII letters, the first in the high byte ('n ', 'aj', 'v1' ...).
struct PosMarkTable {
    struct Row {
        uint16_t mark = 0; // Shift-JIS code (or two ASCII letters)
        uint16_t code = 0;
    };
    std::array<Row, 9> rows {};
    int32_t count = 0;
};

// ◆ 'n ', ▲ 'aj' and 'an', the letters v1 and v5, ❹ for the ideographic space, ★ 'av', ○ 'v ',
// ※ 'ex'.
void initPosMarkTable(PosMarkTable& table);
// The mark of the first row with the code; the ideographic space 0x8140 when none.
uint16_t posMarkForCode(const PosMarkTable& table, uint16_t code);
