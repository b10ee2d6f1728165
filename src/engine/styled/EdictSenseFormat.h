#pragma once

// An EDICT gloss line ("犬 [いぬ] /(n) (1) dog/(2) (col) chap/") as display text: the senses
// apart, their marks set off from the translation, sense numbers as circled digits, a loan
// word's source note after the body and the searched word highlighted. Two forms share the
// rules: formattedTranslation builds attributed text, formatEdictGloss writes styled runs.
//
//   formattedTranslation(u"犬 [いぬ] /(n) (1) dog/", u"dog")
//   // -> "犬 [いぬ]  " "n"(mark) " " "①"(sense number) "  " "dog"(highlight) " \r"

#include <cstdint>

#include <QString>

#include "util/text/AttributedText.h"

class CStyleTextHandler;

// Custom attribute keys of formattedTranslation's runs; the views map them to their formats.
inline constexpr const char* kGlossHighlightKey = "highlight";
inline constexpr const char* kGlossMarkKey = "mark";
inline constexpr const char* kGlossSenseNumberKey = "senseNumber";

// The font a view shows the text in. An empty family or a size of 0 leaves it to the view.
struct GlossFont {
    QString family;
    double pointSize = 0;
};

// The attributes of formattedTranslation: plain text has the font only (none: the view's text
// font); the highlight is the selection colour (gSelectionColor); a mark is green
// (0, 0.467, 0); a sense number is bold in brown (0.5, 0.2, 0.1).
TextAttributes glossPlainAttributes(const GlossFont* font);
TextAttributes glossHighlightAttributes(const GlossFont* font);
TextAttributes glossMarkAttributes();
TextAttributes glossSenseNumberAttributes(const GlossFont* font);

// The gloss split at '/': the headword part and a blank, then each sense that has a body: " • "
// before all but the first sense, its marks (sense numbers as their symbols, other marks as
// their text, each with a blank), the body and a blank, the source note and a blank. The first
// occurrence of the word (with case) is highlighted; the text ends with CR.
AttributedText formattedTranslation(
    const QString& gloss, const QString& word, const GlossFont* font = nullptr);

// The gloss bytes (length; 0 takes the C length) written into output: parts end at '/' (and at
// the byte 0xA5 where a character starts); the headword part with the query highlighted, each
// sense as its marks in style 21 and a blank, the body (the '/' before it kept when it has no
// marks) with the query highlighted in style 2, a blank, the source note in style 20 and a
// blank. Only sense numbers (1 to 25) and notes with ':' count as marks here: any other group
// ends the marks, and "handleMark unknown" with the rest of the gloss goes to standard output.
// doubleByte: Shift-JIS text in the styles' own fonts; otherwise UTF-8 in font 598. The
// number of parts written.
int formatEdictGloss(const char* gloss, int64_t length, bool doubleByte, const char* query,
    CStyleTextHandler& output);
