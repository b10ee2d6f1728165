#include "japanese/HtmlToText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <QByteArray>
#include <QXmlStreamReader>

#include "japanese/EncodingConversion.h"

namespace {

enum class TagAction { BreakTag, Break, BreakOutsideList, ListItem, ListStart, Space, Tab };

struct TagRule {
    std::string_view name; // the bytes after '<'
    bool exactCase;
    TagAction action;
};

// Tested in this order. A rule ending in '>' leaves that '>' to close the tag.
constexpr std::array kTagRules = {
    TagRule { "br", true, TagAction::BreakTag },
    TagRule { "pa", true, TagAction::Break },
    TagRule { "p>", true, TagAction::BreakOutsideList },
    TagRule { "li>", false, TagAction::ListItem },
    TagRule { "ol", false, TagAction::ListStart },
    TagRule { "div", false, TagAction::Space },
    TagRule { "/div", false, TagAction::Space },
    TagRule { "table", false, TagAction::Break },
    TagRule { "/table", false, TagAction::Break },
    TagRule { "/ol", false, TagAction::Break },
    TagRule { "/td", false, TagAction::Tab },
    TagRule { "/th", false, TagAction::Tab },
    TagRule { "/tr", false, TagAction::Break },
};

struct EntityRule {
    std::string_view entity;
    std::string_view written;
};

// Compared byte for byte, in this order.
constexpr std::array kEntityRules = {
    EntityRule { "&quot;", "\"" },
    EntityRule { "&apos;", "'" },
    EntityRule { "&#032;", " " },
    EntityRule { "&#039;", "'" },
    EntityRule { "&nbsp;", " " },
    EntityRule { "&#160;", " " },
    EntityRule { "&#32;", " " },
    EntityRule { "&amp;", "&" },
    EntityRule { "&gt;", ">" },
    EntityRule { "&lt;", "<" },
    EntityRule { "&#8211;", "-" },
    EntityRule { "&#8212;", "-" },
    EntityRule { "&#8217;", "'" },
    EntityRule { "&#8220;", "\"" },
    EntityRule { "&#8221;", "\"" },
    EntityRule { "&#8222;", "\"" },
    EntityRule { "&#8230;", "..." },
};

// The longest distance from '&' to the ';' of an entity we drop unread.
constexpr qsizetype kUnknownEntityReach = 7;

// The value of a hex digit, -1 for any other byte.
int hexValue(char byte)
{
    if (byte >= '0' && byte <= '9')
        return byte - '0';
    if (byte >= 'a' && byte <= 'f')
        return byte - 'a' + 10;
    if (byte >= 'A' && byte <= 'F')
        return byte - 'A' + 10;
    return -1;
}

bool isDigit(char byte)
{
    return byte >= '0' && byte <= '9';
}

char lowerAscii(char byte)
{
    return (byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte - 'A' + 'a') : byte;
}

class HtmlScanner {
public:
    HtmlScanner(std::string_view input, const HtmlPlainTextOptions& options)
        : mIn(input)
        , mOptions(options)
        , mBrText(options.brText)
    {
        mOut.reserve(input.size() + 16);
    }

    std::string run()
    {
        while (mPos < size()) {
            // A blank line ends the br text: later br tags write plain line breaks.
            if (at(0) == '\n' && mPos + 1 < size() && at(1) == '\n')
                mBrText = nullptr;
            if (ordinaryStretch() || hexUnit() || tag() || entity())
                continue;
            plainOrLineEnd();
        }
        return std::move(mOut);
    }

private:
    qsizetype size() const { return static_cast<qsizetype>(mIn.size()); }

    bool matches(qsizetype at, std::string_view pattern, bool exactCase) const
    {
        if (at + static_cast<qsizetype>(pattern.size()) > size())
            return false;
        for (size_t i = 0; i < pattern.size(); ++i) {
            const char byte = mIn[static_cast<size_t>(at) + i];
            if (exactCase ? byte != pattern[i] : lowerAscii(byte) != pattern[i])
                return false;
        }
        return true;
    }

    char at(qsizetype offset) const { return mIn[static_cast<size_t>(mPos + offset)]; }

    // Bytes that are read as themselves and start nothing (no tag, entity, hex unit, line end
    // or run of blanks), taken at once: most of an article. A blank after a byte of the
    // stretch is one too: written as the first of a run is, and the run it starts goes on
    // after the stretch. False when the next byte is no such byte.
    bool ordinaryStretch()
    {
        const qsizetype stop = hexUnitStop();
        if (mPos >= stop || startsSomething(at(0)))
            return false;
        const qsizetype end = stretchEnd(mPos + 1, stop);
        if (mDepth == 0) {
            mOut.append(mIn.substr(static_cast<size_t>(mPos), static_cast<size_t>(end - mPos)));
            mSpaceRun = mIn[static_cast<size_t>(end) - 1] == ' ' ? 1 : 0;
        }
        mPos = end;
        return true;
    }

    static bool startsSomething(char byte)
    {
        static constexpr auto kStarts = [] {
            std::array<bool, 256> starts {};
            for (const unsigned char start : { '<', '>', '&', '\n', '\r', '\t', ' ' })
                starts[start] = true;
            return starts;
        }();
        return kStarts[static_cast<unsigned char>(byte)];
    }

    // The first byte from `from` on (before stop, from past the stretch's first byte) that ends
    // the stretch: one that starts something, a blank only after a blank. Sixteen bytes are
    // looked at at once where the processor can: the stretches are most of an article.
    qsizetype stretchEnd(qsizetype from, qsizetype stop) const
    {
        const char* const bytes = mIn.data();
#if defined(__SSE2__)
        const auto each = [](char byte) { return _mm_set1_epi8(byte); };
        const __m128i lessThan = each('<'), greaterThan = each('>'), ampersand = each('&'),
                      lineFeed = each('\n'), carriageReturn = each('\r'), tab = each('\t'),
                      blank = each(' ');
        for (; from + 16 <= stop; from += 16) {
            const auto load = [&](qsizetype offset) {
                return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + offset));
            };
            const __m128i here = load(from);
            const __m128i ends = _mm_or_si128(
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(here, lessThan),
                                 _mm_cmpeq_epi8(here, greaterThan)),
                    _mm_or_si128(_mm_cmpeq_epi8(here, ampersand), _mm_cmpeq_epi8(here, tab))),
                _mm_or_si128(
                    _mm_or_si128(_mm_cmpeq_epi8(here, lineFeed),
                        _mm_cmpeq_epi8(here, carriageReturn)),
                    _mm_and_si128(
                        _mm_cmpeq_epi8(here, blank), _mm_cmpeq_epi8(load(from - 1), blank))));
            if (const int found = _mm_movemask_epi8(ends))
                return from + std::countr_zero(static_cast<unsigned>(found));
        }
#endif
        for (; from < stop; ++from) {
            const char byte = bytes[from];
            if (startsSomething(byte) && (byte != ' ' || bytes[from - 1] == ' '))
                return from;
        }
        return stop;
    }

    // Where the next hex unit could begin (four bytes before a ';' that hexUnit looks at), or
    // the end. The ';' is searched once for all the stretches before it.
    qsizetype hexUnitStop()
    {
        if (mSemicolon < mPos + 4) {
            const size_t from = static_cast<size_t>(mPos) + 4;
            const size_t found = from < mIn.size() ? mIn.find(';', from) : std::string_view::npos;
            mSemicolon = found == std::string_view::npos ? size() : static_cast<qsizetype>(found);
        }
        // hexUnit looks only below size() - 5: a ';' in the last two bytes starts none.
        return mSemicolon < size() - 1 ? mSemicolon - 4 : size();
    }

    // Four hex digits and ';', anywhere: one UTF-16 unit.
    bool hexUnit()
    {
        if (mPos >= size() - 5 || at(4) != ';')
            return false;
        char16_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexValue(at(i));
            if (digit < 0)
                return false;
            unit = static_cast<char16_t>(unit * 16 + digit);
        }
        char utf8[8];
        const int64_t length = uniCharsToUTF8(&unit, 1, utf8, sizeof utf8);
        writeDecoded(std::string_view(utf8, static_cast<size_t>(length)));
        mPos += 5;
        return true;
    }

    bool tag()
    {
        if (at(0) != '<')
            return false;
        ++mDepth;
        const qsizetype next = mPos + 1;
        for (const TagRule& rule : kTagRules) {
            if (matches(next, rule.name, rule.exactCase)) {
                apply(rule.action);
                mPos += 1 + static_cast<qsizetype>(rule.name.size())
                    - (rule.name.back() == '>' ? 1 : 0);
                return true;
            }
        }
        const bool closing = next < size() && mIn[static_cast<size_t>(next)] == '/';
        const qsizetype heading = closing ? next + 1 : next;
        if (heading + 1 < size() && lowerAscii(mIn[static_cast<size_t>(heading)]) == 'h'
            && isDigit(mIn[static_cast<size_t>(heading) + 1])
            && (closing || mOptions.breakBeforeFirstHeading || !mOut.empty())) {
            mOut += mOptions.lineBreak;
            mPos = heading + 2;
            return true;
        }
        return false; // the '<' itself is read as a plain byte inside the tag
    }

    void apply(TagAction action)
    {
        switch (action) {
        case TagAction::BreakTag:
            if (mBrText)
                mOut += mBrText;
            else
                mOut += mOptions.lineBreak;
            break;
        case TagAction::Break:
            mOut += mOptions.lineBreak;
            break;
        case TagAction::BreakOutsideList:
            if (mListCounter == 0)
                mOut += mOptions.lineBreak;
            break;
        case TagAction::ListItem:
            ++mListCounter;
            mOut += mOptions.lineBreak;
            mOut += std::to_string(mListCounter);
            mOut += ". ";
            break;
        case TagAction::ListStart:
            mListCounter = 0;
            break;
        case TagAction::Space:
            mOut += ' ';
            break;
        case TagAction::Tab:
            mOut += '\t';
            break;
        }
    }

    bool entity()
    {
        if (at(0) != '&')
            return false;
        for (const EntityRule& rule : kEntityRules) {
            if (matches(mPos, rule.entity, true)) {
                writeDecoded(rule.written);
                mPos += static_cast<qsizetype>(rule.entity.size());
                return true;
            }
        }
        const qsizetype reach = std::min(mPos + kUnknownEntityReach, size() - 1);
        for (qsizetype end = mPos + 1; end <= reach; ++end) {
            if (mIn[static_cast<size_t>(end)] == ';') {
                // An unknown entity vanishes; the byte after it is read as plain text at once.
                if (mOptions.onUnknownEntity)
                    mOptions.onUnknownEntity(
                        mIn.substr(static_cast<size_t>(mPos), static_cast<size_t>(end - mPos + 1)));
                mPos = end + 1;
                if (mPos < size())
                    plainOrLineEnd();
                return true;
            }
        }
        return false;
    }

    // A decoded character takes part in the space run like a plain one, so that the spaces
    // around "&amp;" both stay.
    void writeDecoded(std::string_view bytes)
    {
        mOut += bytes;
        if (mDepth == 0)
            mSpaceRun = bytes == " " ? mSpaceRun + 1 : 0;
    }

    void plainOrLineEnd()
    {
        const char byte = at(0);
        if (byte == '\n' || byte == '\r') {
            // The line ends and the blanks between them make one break; blanks after the
            // last line end stay.
            qsizetype lastEnd = mPos;
            for (qsizetype next = mPos + 1; next < size(); ++next) {
                const char following = mIn[static_cast<size_t>(next)];
                if (following == '\n' || following == '\r')
                    lastEnd = next;
                else if (following != ' ')
                    break;
            }
            mOut += mOptions.lineBreak;
            mPos = lastEnd + 1;
            return;
        }
        if (mDepth == 0) {
            mSpaceRun = byte == ' ' ? mSpaceRun + 1 : 0;
            if (byte != '\t' && !(byte == ' ' && mSpaceRun > 1))
                mOut += byte;
        }
        // A '>' in running text is written and closes nothing: the text after it stays.
        if (byte == '>' && mDepth > 0)
            --mDepth;
        ++mPos;
    }

    std::string_view mIn;
    const HtmlPlainTextOptions& mOptions;
    const char* mBrText;
    std::string mOut;
    qsizetype mPos = 0;
    int mDepth = 0;
    int mListCounter = 0;
    int mSpaceRun = 0;
    qsizetype mSemicolon = -1; // the first ';' at or after mPos + 4 when last looked, or size()
};

} // namespace

std::string htmlBytesToPlainText(std::string_view html, const HtmlPlainTextOptions& options)
{
    return HtmlScanner(html, options).run();
}

namespace Utils {

std::optional<QString> htmlToText(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QByteArray utf8 = text.toUtf8();
    // The scan ends at the first NUL, as over a C string.
    const std::string plain = htmlBytesToPlainText(utf8.constData(), HtmlPlainTextOptions {});
    return createCFStringFromBytes(
        plain.data(), static_cast<int64_t>(plain.size()), Encoding::UTF8);
}

} // namespace Utils

namespace stripHtml {

QString stripHtml(const QString& text)
{
    QXmlStreamReader reader(QStringLiteral("<root>") + text + QStringLiteral("</root>"));
    QString found;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::Characters)
            found += reader.text();
    }
    return found;
}

} // namespace stripHtml
