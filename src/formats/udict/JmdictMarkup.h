#pragma once

// The HTML of a JMdict XML entry, read as bytes: headwords and readings joined by bullets,
// senses on their own lines with their labels (part of speech, field, usage) in green, glosses
// of the languages the user chose with a language label where the language changes, source
// languages, antonyms, cross-reference links and notes. Reads at most `length` bytes, writes at
// most capacity - 1 bytes and a NUL.
//
//   <entry><k_ele><keb>猫</keb></k_ele><r_ele><reb>ねこ</reb></r_ele>
//   <sense><pos>&n;</pos><gloss>cat</gloss></sense></entry>
//   -> " 猫  &bull;  [ねこ] " + label "n" + "<br>" + label "eng" + " cat " + "<br><br>"

#include <cstdint>
#include <string_view>

class MarkupWriter;

// Colours of appendColored.
namespace JmdictColour {
inline constexpr int kWhite = 1; // keeps the alignment of a label without showing it
inline constexpr int kSourceLanguage = 2;
inline constexpr int kSelection = 3; // the user's highlight colour
} // namespace JmdictColour

// Faces of appendColored; they combine.
namespace JmdictFace {
inline constexpr int kBold = 1;
inline constexpr int kItalic = 2;
} // namespace JmdictFace

// The entry's HTML; occurrences of the query (UTF-8, may be null) in headwords, readings and
// glosses are highlighted. Ends with "<br><br>". The length written.
int64_t convertJMDIC(
    const char* entry, int64_t length, char* output, int64_t capacity, const char* query);

// The text in a font of the colour (any other kind: "#0080FF"), italic and bold by the faces.
bool appendColored(MarkupWriter& out, std::string_view text, int colour, int faces);

// The text with the first occurrence of the query (ASCII and Cyrillic case ignored; a view of
// a NUL-terminated text) in the selection colour.
bool appendHighlighted(MarkupWriter& out, std::string_view text, std::string_view query);

// "<br>" (not for kind kSourceLanguage) and the language code in bold italics, white for kind
// kWhite, "#006677" for kind kSourceLanguage, else "#0080FF"; then a blank.
bool appendGlossLanguage(MarkupWriter& out, std::string_view language, int kind);

// 2 for "a) x", "1. x" (a digit or ASCII letter, '.' or ')', a blank); 3 for "12) x" or a
// Cyrillic letter before ". " or ") "; else 0.
int isNumberedItemStart(std::string_view text);

// D0 80-BF or D1 80-8F: the UTF-8 of a Russian letter.
bool isCyrillicUtf8Pair(uint8_t first, uint8_t second);
