/*
 * Turns one JMdict entry into HTML in a single forward pass, without building an XML tree.
 * JmdictScanner::Run walks the bytes, and at a '<' HandleElement picks a handler by the opening
 * tag; the handler writes the element's HTML and returns the position to go on from. Tags without
 * a handler vanish while the text between them is copied. Headwords, senses and glosses leave
 * state in the scanner that shapes what later elements write, so the output depends on their order
 * in the entry. The functions after the scanner write the coloured and highlighted pieces that the
 * handlers share.
 */
#include "formats/udict/JmdictMarkup.h"

#include "engine/prefs/EngineGlobals.h"
#include "engine/names/GlossLanguages.h"
#include "formats/udict/MarkupWriter.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr std::string_view kBullet = " &bull; ";
constexpr std::string_view kFontEnd = "</font>";
constexpr std::string_view kDefaultGlossLanguage = "eng";
constexpr std::string_view kLanguageAttribute = "xml:lang=\"";
constexpr size_t kLanguageCodeLength = 3;

struct Element {
    std::string_view opening;
    std::string_view closing;
};

// The opening tag is enough here, since a label's text runs to the next tag. The dropped elements
// below need their closing tag too, as everything up to it is skipped.
constexpr std::array<std::string_view, 4> kLabelElements { "<pos>", "<misc>", "<field>",
    "<ke_inf>" };
constexpr std::array<Element, 5> kDroppedElements { {
    { "<ent_seq>", "</ent_seq>" },
    { "<upd_date>", "</upd_date>" },
    { "<upd_detl>", "</upd_detl>" },
    { "<ke_pri>", "</ke_pri>" },
    { "<re_pri>", "</re_pri>" },
} };
constexpr Element kKanjiHeadword { "<keb>", "</keb>" };
constexpr Element kReading { "<reb>", "</reb>" };

std::string fontStart(int colour)
{
    switch (colour) {
    case JmdictColour::kWhite:
        return "<font color=\"#FFFFFF\">";
    case JmdictColour::kSourceLanguage:
        return "<font color=\"#006677\">";
    case JmdictColour::kSelection: {
        // Brings a 16-bit component down to 8 bits: 65535 gives 255, and 32768 gives 127, written
        // as 7f. The product is computed in int, so it does not overflow 16 bits.
        const auto scaled = [](uint16_t component) { return component * 255 / 65535; };
        char text[32];
        std::snprintf(text, sizeof text, "<font color=\"#%02x%02x%02x\">",
            scaled(gSelectionColor.red), scaled(gSelectionColor.green),
            scaled(gSelectionColor.blue));
        return text;
    }
    // Any number not listed above, such as the 0 that appendGlossLanguage passes on, gets this
    // colour.
    default:
        return "<font color=\"#0080FF\">";
    }
}

void reportParseError(std::string_view rest)
{
    // The view need not end in a NUL, so its length goes along as the precision, which printf
    // takes as an int.
    std::printf("convertJMDIC:: parse error %.*s\n", static_cast<int>(rest.size()), rest.data());
}

// Takes the entity signs off a label as well as the blanks: "&adj-na;" becomes "adj-na".
std::string_view trimLabel(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '&'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == ';'))
        text.remove_suffix(1);
    return text;
}

// One pass over an entry.
class JmdictScanner {
public:
    // The entry and the query are kept as views and the writer as a reference, so all three must
    // outlive the scanner.
    JmdictScanner(std::string_view entry, MarkupWriter& out, std::string_view query)
        : mEntry(entry)
        , mOut(out)
        , mQuery(query)
    {
    }

    // Meant for one call per scanner, as the state from the entry is not reset. A handler has to
    // return a position after the one it was given, or the loop would not end.
    void Run()
    {
        size_t i = 0;
        while (i < mEntry.size()) {
            const char c = mEntry[i];
            if (c == '<') {
                if (const std::optional<size_t> next = HandleElement(i)) {
                    i = *next;
                    continue;
                }
                // A tag without a handler is counted as open until its '>', which keeps its name
                // and attributes out of the output. In "<x>a</x>" only the "a" is met at a count
                // of zero and copied.
                ++mOpenTags;
            } else if (c == '>') {
                // A stray '>' must not take the count below zero, or the text after it would no
                // longer be copied.
                if (mOpenTags > 0)
                    --mOpenTags;
            } else if (mOpenTags == 0 && c != '\n' && c != '\r') {
                mOut.Put(c);
            }
            ++i;
        }
        mOut.Write("<br><br>");
    }

private:
    // The position after a handled element starting at `at`; nothing for a tag handled like
    // any other.
    std::optional<size_t> HandleElement(size_t at)
    {
        const std::string_view rest = mEntry.substr(at);
        if (rest.starts_with("<lsource xml:lang=\""))
            return SourceLanguage(at, true);
        if (rest.starts_with("<lsource ls_wasei=\""))
            return SourceLanguage(at, false);
        if (rest.starts_with(kKanjiHeadword.opening))
            return Headword(at, kKanjiHeadword, false);
        if (rest.starts_with(kReading.opening))
            return Headword(at, kReading, true);
        if (rest.starts_with("<sense>")) {
            // The first sense follows the headwords on their line. From the second on a break is
            // due, but it is left to the next label to write.
            if (++mSenses > 1)
                mPendingBreak = true;
            return at + std::string_view("<sense>").size();
        }
        // The character after the name is checked so that a longer name beginning with "gloss" is
        // not taken for one; the size test comes first because rest[6] must exist.
        if (rest.starts_with("<gloss") && rest.size() > 6 && (rest[6] == '>' || rest[6] == ' '))
            return Gloss(at);
        if (rest.starts_with("<s_inf>"))
            return Note(at, "<s_inf>", "<font color=\"#8B4513\"> [", "]</font> ");
        if (rest.starts_with("<ant>"))
            return Note(at, "<ant>", "<font color=\"#883388\"> (Ant. ", ") </font> ");
        if (rest.starts_with("<xref>"))
            return CrossReference(at);
        for (const std::string_view opening : kLabelElements) {
            if (rest.starts_with(opening))
                return Label(at, opening);
        }
        for (const Element& element : kDroppedElements) {
            if (rest.starts_with(element.opening))
                return Dropped(at, element);
        }
        return std::nullopt;
    }

    // "(ger: text) " or "(wasei: text) " in the source-language colour.
    std::optional<size_t> SourceLanguage(size_t at, bool withLanguage)
    {
        constexpr std::string_view kName = "<lsource";
        const size_t tagEnd = mEntry.find('>', at);
        if (tagEnd == std::string_view::npos) {
            reportParseError(mEntry.substr(at));
            return at + kName.size();
        }
        std::string_view text;
        size_t next = tagEnd + 1;
        // A self-closing tag has no text and no closing tag to look for, so "ger" gives the note
        // "(ger: )" and the pass goes on right after the tag.
        if (mEntry[tagEnd - 1] != '/') {
            constexpr std::string_view kEnd = "</lsource>";
            const size_t end = mEntry.find(kEnd, next);
            if (end == std::string_view::npos) {
                reportParseError(mEntry.substr(at));
                return at + kName.size();
            }
            text = mEntry.substr(next, end - next);
            next = end + kEnd.size();
        }
        std::string note = " (";
        note += withLanguage ? LanguageOfTag(mEntry.substr(at, tagEnd - at)) : "wasei";
        note += ": ";
        note += text;
        note += ") ";
        appendColored(mOut, note, JmdictColour::kSourceLanguage, 0);
        mOut.Put(' ');
        return next;
    }

    // Writes a kanji form as " X " and a reading as " [Y] ". The text runs to the element's own
    // closing tag; without one the fault is reported and the pass goes on after the opening tag.
    std::optional<size_t> Headword(size_t at, const Element& element, bool reading)
    {
        const size_t start = at + element.opening.size();
        const size_t end = mEntry.find(element.closing, start);
        if (end == std::string_view::npos) {
            reportParseError(mEntry.substr(at));
            return start;
        }
        // Kanji forms and readings share the flag, so a bullet also stands between the last kanji
        // form and the first reading.
        if (!mFirstHeadword)
            mOut.Write(kBullet);
        mFirstHeadword = false;
        mOut.Write(reading ? " [" : " ");
        appendHighlighted(mOut, mEntry.substr(start, end - start), mQuery);
        mOut.Write(reading ? "] " : " ");
        return end + element.closing.size();
    }

    // The language of a gloss is its tag's xml:lang attribute; a gloss without one is English.
    static std::string LanguageOfTag(std::string_view tag)
    {
        const size_t attribute = tag.find(kLanguageAttribute);
        if (attribute == std::string_view::npos)
            return std::string(kDefaultGlossLanguage);
        std::string_view value = tag.substr(attribute + kLanguageAttribute.size());
        // Without a closing quote find gives npos, and min then picks the code length. A value
        // longer than three bytes is cut to three, and a shorter one ends at its quote.
        value = value.substr(0, std::min(value.find('"'), kLanguageCodeLength));
        return std::string(value);
    }

    // Returns nothing for a self-closing or cut gloss, which Run then treats as a tag without a
    // handler. Otherwise the next tag after the text is taken as the closing one, and the pass
    // goes on behind it.
    std::optional<size_t> Gloss(size_t at)
    {
        const size_t tagEnd = mEntry.find('>', at);
        if (tagEnd == std::string_view::npos || mEntry[tagEnd - 1] == '/')
            return std::nullopt;
        const size_t textStart = tagEnd + 1;
        const size_t textEnd = mEntry.find('<', textStart);
        if (textEnd == std::string_view::npos)
            return std::nullopt;
        const size_t elementEnd = mEntry.find('>', textEnd);
        if (elementEnd == std::string_view::npos)
            return std::nullopt;
        const std::string language = LanguageOfTag(mEntry.substr(at, tagEnd - at));
        // A gloss in a language that isValidLang refuses is stepped over without touching
        // mLastLanguage. With "ger" refused, the glosses "eng", "ger", "eng" read as two English
        // ones in a row, joined by a bullet.
        if (isValidLang(language)) {
            const std::string_view text = mEntry.substr(textStart, textEnd - textStart);
            const bool newLanguage = language != mLastLanguage;
            // A change of language starts a new line with the language's name. A numbered item
            // such as "2. cat" in the same language also gets a new line, with the name in white.
            // Other glosses follow on the line after a bullet.
            if (newLanguage || isNumberedItemStart(text) != 0) {
                appendGlossLanguage(mOut, language, newLanguage ? 0 : JmdictColour::kWhite);
                mLastLanguage = language;
            } else {
                mOut.Write(kBullet);
            }
            appendHighlighted(mOut, text, mQuery);
            mOut.Put(' ');
        }
        return elementEnd + 1;
    }

    // The text of an element up to the next tag; the position after that closing tag is put in
    // `next`. Nothing when no tag follows.
    std::optional<std::string_view> TextToNextTag(size_t start, size_t& next) const
    {
        const size_t end = mEntry.find('<', start);
        if (end == std::string_view::npos)
            return std::nullopt;
        const size_t closing = mEntry.find('>', end);
        // When the tag is cut before its '>', next is left at its '<', and Run meets that tag
        // itself.
        next = closing == std::string_view::npos ? end : closing + 1;
        return mEntry.substr(start, end - start);
    }

    // Writes the text up to the next tag between the two given pieces of HTML, without
    // highlighting the query. When no tag follows, nothing is written and only the opening tag is
    // skipped.
    std::optional<size_t> Note(
        size_t at, std::string_view opening, std::string_view before, std::string_view after)
    {
        size_t next = 0;
        const std::optional<std::string_view> text = TextToNextTag(at + opening.size(), next);
        if (!text) {
            reportParseError(mEntry.substr(at));
            return at + opening.size();
        }
        mOut.Write(before);
        mOut.Write(*text);
        mOut.Write(after);
        return next;
    }

    // A link that the result view follows to the word; the word is escaped, so that a quote in
    // it cannot end the attribute.
    std::optional<size_t> CrossReference(size_t at)
    {
        constexpr std::string_view kOpening = "<xref>";
        size_t next = 0;
        const std::optional<std::string_view> text = TextToNextTag(at + kOpening.size(), next);
        if (!text) {
            reportParseError(mEntry.substr(at));
            return at + kOpening.size();
        }
        mOut.Write(" \xE2\x98\x9E "); // ☞
        mOut.Write("<a href=\"JMDICT&");
        // The word is written twice, first as the link's target and then as the text the reader
        // sees.
        writeEscaped(mOut, *text);
        mOut.Write("\">");
        writeEscaped(mOut, *text);
        mOut.Write("</a>");
        return next;
    }

    std::optional<size_t> Label(size_t at, std::string_view opening)
    {
        const size_t start = at + opening.size();
        size_t next = 0;
        const std::optional<std::string_view> text = TextToNextTag(start, next);
        if (!text)
            return start;
        // The first label after the start of a sense uses up the break, so two "<pos>" labels of
        // one sense stay on one line. A sense without labels leaves the break waiting for a later
        // one.
        if (mPendingBreak) {
            mOut.Write("<br>");
            mPendingBreak = false;
        }
        mOut.Write(" <font color=\"#008800\"><smaller> <b> <i> ");
        mOut.Write(trimLabel(*text));
        mOut.Write("</i> </b> </smaller> </font>  ");
        return next;
    }

    // Looks for the element's own closing tag, not just the next tag, so that tags nested inside
    // are skipped with it.
    std::optional<size_t> Dropped(size_t at, const Element& element)
    {
        const size_t start = at + element.opening.size();
        const size_t end = mEntry.find(element.closing, start);
        if (end == std::string_view::npos) {
            reportParseError(mEntry.substr(at));
            return start;
        }
        return end + element.closing.size();
    }

    std::string_view mEntry;
    MarkupWriter& mOut;
    std::string_view mQuery;
    // The '<' met by Run and not yet closed by a '>'. Elements that a handler steps over do not
    // change it.
    int mOpenTags = 0;
    int mSenses = 0;
    bool mFirstHeadword = true;
    bool mPendingBreak = false;
    // Empty at first, so a first gloss in "eng" counts as a new language and gets its name. It is
    // not reset between senses, so the name is not repeated while the language stays the same.
    std::string mLastLanguage;
};

} // namespace

int64_t convertJMDIC(
    const char* entry, int64_t length, char* output, int64_t capacity, const char* query)
{
    MarkupWriter out(output, capacity);
    // The length is tested before the cast, because a negative one would become a huge size_t. An
    // empty or null entry gives the same closing breaks as a full one.
    if (entry && length > 0) {
        JmdictScanner scanner(
            std::string_view(entry, static_cast<size_t>(length)), out, query ? query : "");
        scanner.Run();
    } else {
        out.Write("<br><br>");
    }
    return out.Finish();
}

// The writes are chained with &&, so the first that returns false stops the rest and becomes the
// result. A face that is not asked for counts as true and leaves the chain going.
bool appendColored(MarkupWriter& out, std::string_view text, int colour, int faces)
{
    const bool italic = (faces & JmdictFace::kItalic) != 0;
    const bool bold = (faces & JmdictFace::kBold) != 0;
    return out.Write(fontStart(colour)) && (!italic || out.Write("<i>"))
        && (!bold || out.Write("<b>")) && out.Write(text) && (!italic || out.Write("</i>"))
        && (!bold || out.Write("</b>")) && out.Write(kFontEnd);
}

// Only the first occurrence is coloured. For "the cat sat" and the query "cat", found is 4 and the
// parts are "the ", "cat" and " sat". The match is cut by the query's size, so it must be as many
// bytes long as the query.
bool appendHighlighted(MarkupWriter& out, std::string_view text, std::string_view query)
{
    const int64_t found = findQueryNoCase(text.data(), static_cast<int64_t>(text.size()), query);
    if (found < 0)
        return out.Write(text);
    const auto at = static_cast<size_t>(found);
    return out.Write(text.substr(0, at))
        && appendColored(out, text.substr(at, query.size()), JmdictColour::kSelection, 0)
        && out.Write(text.substr(at + query.size()));
}

// Kinds other than white and source language take the default colour. The source-language kind
// stays on the current line, while the others begin with a break.
bool appendGlossLanguage(MarkupWriter& out, std::string_view language, int kind)
{
    const int colour
        = kind == JmdictColour::kWhite || kind == JmdictColour::kSourceLanguage ? kind : 0;
    return (kind == JmdictColour::kSourceLanguage || out.Write("<br>"))
        && out.Write(fontStart(colour)) && out.Write("<i><b>") && out.Write(language)
        && out.Write("</i></b>") && out.Write(kFontEnd) && out.Put(' ');
}

// The size in bytes of an item's mark without the blank after it, or 0 when there is none: "1.
// cat" and "a) cat" give 2, "12. cat" gives 3. The blank must be followed by at least one more
// byte, so "1. " alone gives 0.
int isNumberedItemStart(std::string_view text)
{
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const auto isDigit = [&](size_t i) { return std::isdigit(byte(i)) != 0; };
    const auto endsItem = [&](size_t i) { return text[i] == '.' || text[i] == ')'; };
    if (text.size() > 3 && endsItem(1) && text[2] == ' '
        && (isDigit(0) || (byte(0) < 0x80 && std::isalpha(byte(0)))))
        return 2;
    // A mark of two bytes is either two digits or one Cyrillic letter, which takes two bytes in
    // UTF-8.
    if (text.size() > 4 && endsItem(2) && text[3] == ' '
        && ((isDigit(0) && isDigit(1)) || isCyrillicUtf8Pair(byte(0), byte(1))))
        return 3;
    return 0;
}

// Covers U+0400 to U+043F with the lead byte D0 and U+0440 to U+044F with D1. For instance D0 B0,
// the letter "а", is accepted.
bool isCyrillicUtf8Pair(uint8_t first, uint8_t second)
{
    return (first == 0xD0 && second >= 0x80 && second <= 0xBF)
        || (first == 0xD1 && second >= 0x80 && second <= 0x8F);
}
