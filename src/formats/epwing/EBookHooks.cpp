#include "formats/epwing/EBookHooks.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <iterator>
#include <mutex>
#include <optional>
#include <vector>

#include <eb/binary.h>
#include <eb/error.h>

#include "formats/epwing/EBook.h"
#include "formats/epwing/EBookContainer.h"
#include "formats/epwing/EBookLogging.h"
#include "japanese/EncodingConversion.h"
#include "japanese/TextConverter.h"

namespace {

using Argv = const unsigned int*;

EBookContainer& containerOf(void* container)
{
    return *static_cast<EBookContainer*>(container);
}

// What a hook that appends answers: an error once the text is full stops the library's read,
// which would otherwise go on to the end of a book whose entries lost their stop codes.
EB_Error_Code readOn(const EBookContainer& container)
{
    return container.isFull() ? EB_ERR_NO_STOPCODE : EB_SUCCESS;
}

// Narrow JIS X 0208 characters of rows 1 and 3 that have a Latin-1 form, by second byte
// minus 0xA0; 0 where the character keeps its JIS form.
constexpr std::array<char16_t, 96> narrowRowTable(int row)
{
    std::array<char16_t, 96> table {};
    if (row == 1) {
        const std::pair<int, char16_t> pairs[] = { { 0xA1, u' ' }, { 0xA4, u',' }, { 0xA5, u'.' },
            { 0xA6, u'\u00B7' }, { 0xA7, u':' }, { 0xA8, u';' }, { 0xA9, u'?' }, { 0xAA, u'!' },
            { 0xAE, u'`' }, { 0xB0, u'^' }, { 0xB1, u'~' }, { 0xB2, u'_' }, { 0xBE, u'-' },
            { 0xBF, u'/' }, { 0xC0, u'\\' }, { 0xC3, u'|' }, { 0xC7, u'\'' }, { 0xC9, u'"' },
            { 0xCA, u'(' }, { 0xCB, u')' }, { 0xCE, u'[' }, { 0xCF, u']' }, { 0xD0, u'{' },
            { 0xD1, u'}' }, { 0xDC, u'+' }, { 0xDD, u'-' }, { 0xE1, u'=' }, { 0xE3, u'<' },
            { 0xE4, u'>' }, { 0xEF, u'\\' }, { 0xF0, u'$' }, { 0xF3, u'%' }, { 0xF4, u'#' },
            { 0xF5, u'&' }, { 0xF6, u'*' }, { 0xF7, u'@' } };
        for (const auto& [byte, character] : pairs)
            table[size_t(byte - 0xA0)] = character;
    } else {
        for (int digit = 0; digit < 10; ++digit)
            table[size_t(0xB0 + digit - 0xA0)] = char16_t(u'0' + digit);
        for (int letter = 0; letter < 26; ++letter) {
            table[size_t(0xC1 + letter - 0xA0)] = char16_t(u'A' + letter);
            table[size_t(0xE1 + letter - 0xA0)] = char16_t(u'a' + letter);
        }
    }
    return table;
}
constexpr std::array<char16_t, 96> kNarrowRow1 = narrowRowTable(1);
constexpr std::array<char16_t, 96> kNarrowRow3 = narrowRowTable(3);

// The characters of a two-byte code, decoded into units (room for a surrogate pair and
// more); none when the encoding has no character for it.
using PairUnits = std::array<char16_t, 4>;
struct DecodedPair {
    PairUnits units {};
    qsizetype length = 0;
};
// A result of no units counts as none.
std::optional<DecodedPair> decodePairUncached(unsigned int code, CFStringEncoding encoding)
{
    TextDecoder* decoder = TextDecoder::forThisThread(encoding);
    if (!decoder)
        return std::nullopt;
    const char bytes[2] = { char((code >> 8) & 0xFF), char(code & 0xFF) };
    DecodedPair pair;
    const ConversionResult result
        = decoder->decode(bytes, 2, pair.units.data(), static_cast<int64_t>(pair.units.size()));
    if (result.status != kConversionOK || result.consumed != 2 || result.produced <= 0)
        return std::nullopt;
    pair.length = static_cast<qsizetype>(result.produced);
    return pair;
}

// A narrow character of rows 1 and 3 that has a Latin-1 form; 0 for any other code.
char16_t narrowLatinForm(unsigned int first, unsigned int second)
{
    if (second < 0xA0)
        return 0;
    if (first == 0xA1)
        return kNarrowRow1[second - 0xA0];
    if (first == 0xA3)
        return kNarrowRow3[second - 0xA0];
    return 0;
}

// The characters of every code of two bytes from 0xA1 to 0xFE (the EUC planes) in one
// encoding, decoded once: a book's text is read one character at a time, and each decode runs
// the codec chain (which keeps no state from one call to the next, so the answer for a code
// never changes). The table is built whole, once per process, at the first code that finds
// its slot empty, and only read after; a slot is indexed by the code's low 16 bits, so a
// lookup is one load and one comparison. A table of narrow characters holds the Latin-1 forms
// where there are some. Codes outside the planes, which books hardly hold, and characters of
// more than one unit are decoded each time.
class PairTable {
public:
    enum class Width { Wide, Narrow };
    // What a slot holds when it holds no character: the table is not built yet, or the code is
    // decoded each time (0); the encoding has no character for the code (1). A code that
    // decodes to one of these two units (none of the planes does) is decoded each time.
    static constexpr char16_t kDecodedEachTime = 0;
    static constexpr char16_t kNoCharacter = 1;

    constexpr PairTable(CFStringEncoding encoding, Width width)
        : mEncoding(encoding)
        , mWidth(width)
    {
    }

    // The code's character when the table holds it as one unit; otherwise kDecodedEachTime or
    // kNoCharacter, for charactersOf.
    char16_t unitOf(unsigned int code) const
    {
        return mUnits[code & 0xFFFF].load(std::memory_order_relaxed);
    }

    // The characters of any code, building the table at its first use; none when the encoding
    // has none for it.
    std::optional<DecodedPair> charactersOf(unsigned int code)
    {
        std::call_once(mBuilt, [this] { build(); });
        const char16_t unit = unitOf(code);
        if (unit == kNoCharacter)
            return std::nullopt;
        if (unit != kDecodedEachTime)
            return DecodedPair { { unit }, 1 };
        return decoded(code);
    }

private:
    static constexpr unsigned int kFirstByte = 0xA1;
    static constexpr unsigned int kLastByte = 0xFE;

    void build()
    {
        for (unsigned int first = kFirstByte; first <= kLastByte; ++first) {
            for (unsigned int second = kFirstByte; second <= kLastByte; ++second) {
                const unsigned int code = first << 8 | second;
                const std::optional<DecodedPair> pair = decoded(code);
                const bool oneUnit = pair && pair->length == 1 && pair->units[0] > kNoCharacter;
                mUnits[code].store(!pair ? kNoCharacter
                        : oneUnit        ? pair->units[0]
                                         : kDecodedEachTime,
                    std::memory_order_relaxed);
            }
        }
    }

    std::optional<DecodedPair> decoded(unsigned int code) const
    {
        if (mWidth == Width::Narrow) {
            if (const char16_t latin = narrowLatinForm((code >> 8) & 0xFF, code & 0xFF))
                return DecodedPair { { latin }, 1 };
        }
        return decodePairUncached(code & 0xFFFF, mEncoding);
    }

    const CFStringEncoding mEncoding;
    const Width mWidth;
    std::once_flag mBuilt;
    std::atomic<char16_t> mUnits[0x10000] {};
};

constinit PairTable gEucJpWide(Encoding::EUCJP, PairTable::Width::Wide);
constinit PairTable gEucJpNarrow(Encoding::EUCJP, PairTable::Width::Narrow);
constexpr CFStringEncoding kEucCN = 0x630;
constinit PairTable gEucCn(kEucCN, PairTable::Width::Wide);

// Out of line: a code the table does not hold as one unit, or the table's first use.
[[gnu::noinline]] void appendRarePair(PairTable& table, EBookContainer& target, unsigned int code,
    void (*noCharacter)(EBookContainer&, unsigned int))
{
    if (const std::optional<DecodedPair> pair = table.charactersOf(code))
        target.appendText(QStringView(pair->units.data(), pair->length));
    else
        noCharacter(target, code);
}

// A character of two bytes: this runs for every character a book shows.
template <PairTable& table, void (*noCharacter)(EBookContainer&, unsigned int)>
EB_Error_Code hookPair(EB_Book*, EB_Appendix*, void* container, EB_Hook_Code, int, Argv argv)
{
    EBookContainer& target = containerOf(container);
    const unsigned int code = argv[0];
    if (const char16_t unit = table.unitOf(code); unit > PairTable::kNoCharacter)
        target.appendUnit(unit);
    else
        appendRarePair(table, target, code, noCharacter);
    return readOn(target);
}

// A damaged text holds thousands of codes without a character: counted, logged once per read.
void noteUndecodable(EBookContainer& target, unsigned int code)
{
    target.noteUndecodable(code);
}

void appendNoString(EBookContainer& target, unsigned int)
{
    target.appendString(std::nullopt);
}

constexpr auto hookEucJpWide = hookPair<gEucJpWide, noteUndecodable>;
constexpr auto hookEucJpNarrow = hookPair<gEucJpNarrow, noteUndecodable>;
constexpr auto hookGb2312 = hookPair<gEucCn, appendNoString>;

// A gaiji as the book shows it; with codes shown, a linked code marker follows.
void appendGaijiWithCode(EBookContainer& container, unsigned int code, bool narrow)
{
    appendGaiji(container, code, narrow);
    const EBookReadMode mode = container.mode();
    if (!container.showCode() || mode.noLinks || mode.plainText)
        return;
    container.setMarkerForKey(EBookContainer::kGaijiCodeMarker);
    container.appendString(
        QStringLiteral("%1:%2").arg(QChar(narrow ? u'N' : u'W')).arg(code, 0, 16));
    const TextRange range = container.markeredRangeForKey(EBookContainer::kGaijiCodeMarker);
    container.addReference(EBookAnchorReference(EBookReference::GaijiCode,
                               { container.ebookNumber(), narrow ? 0 : 1, int32_t(code) }),
        range);
    container.addAttributes(QStringLiteral("eb:subscript"), range);
}

EB_Error_Code hookNarrowFont(EB_Book*, EB_Appendix*, void* container, EB_Hook_Code, int, Argv argv)
{
    appendGaijiWithCode(containerOf(container), argv[0], true);
    return readOn(containerOf(container));
}

EB_Error_Code hookWideFont(EB_Book*, EB_Appendix*, void* container, EB_Hook_Code, int, Argv argv)
{
    appendGaijiWithCode(containerOf(container), argv[0], false);
    return readOn(containerOf(container));
}

EB_Error_Code hookNewline(EB_Book*, EB_Appendix*, void* container, EB_Hook_Code code, int, Argv)
{
    if (code == EB_HOOK_SET_INDENT)
        containerOf(container).appendString(QStringLiteral(" "));
    else if (code == EB_HOOK_NEWLINE)
        containerOf(container).appendString(QStringLiteral("\r"));
    return readOn(containerOf(container));
}

// Begin codes set the span's marker; end codes give its range the key's attributes.
EB_Error_Code markSpan(void* container, bool begin, int marker, const QString& key)
{
    EBookContainer& target = containerOf(container);
    if (target.mode().plainText)
        return EB_SUCCESS;
    if (begin)
        target.setMarkerForKey(marker);
    else
        target.addAttributes(key, target.markeredRangeForKey(marker));
    return EB_SUCCESS;
}

EB_Error_Code hookSuperscript(EB_Book*, EB_Appendix*, void* container, EB_Hook_Code code, int, Argv)
{
    return markSpan(container, code == EB_HOOK_BEGIN_SUPERSCRIPT,
        EBookContainer::kSuperscriptMarker, QStringLiteral("eb:superscript"));
}

EB_Error_Code hookSubscript(EB_Book*, EB_Appendix*, void* container, EB_Hook_Code code, int, Argv)
{
    return markSpan(container, code == EB_HOOK_BEGIN_SUBSCRIPT, EBookContainer::kSubscriptMarker,
        QStringLiteral("eb:subscript"));
}

EB_Error_Code hookEmphasis(EB_Book*, EB_Appendix*, void* container, EB_Hook_Code code, int, Argv)
{
    return markSpan(container, code == EB_HOOK_BEGIN_EMPHASIS, EBookContainer::kEmphasisMarker,
        QStringLiteral("eb:emphasis"));
}

EB_Error_Code hookKeyword(EB_Book*, EB_Appendix*, void* container, EB_Hook_Code code, int, Argv)
{
    return markSpan(container, code == EB_HOOK_BEGIN_KEYWORD, EBookContainer::kKeywordMarker,
        QStringLiteral("eb:keyword"));
}

EB_Error_Code hookReference(
    EB_Book*, EB_Appendix*, void* container, EB_Hook_Code code, int, Argv argv)
{
    EBookContainer& target = containerOf(container);
    if (target.mode().plainText)
        return EB_SUCCESS;
    if (code == EB_HOOK_BEGIN_REFERENCE) {
        target.setMarkerForKey(EBookContainer::kLinkMarker);
    } else if (!target.mode().noLinks) {
        target.addReference(EBookAnchorReference(EBookReference::Jump,
                                { target.ebookNumber(), int32_t(argv[1]), int32_t(argv[2]) }),
            target.markeredRangeForKey(EBookContainer::kLinkMarker));
    }
    return EB_SUCCESS;
}

EB_Error_Code hookWave(EB_Book*, EB_Appendix*, void* container, EB_Hook_Code code, int, Argv argv)
{
    EBookContainer& target = containerOf(container);
    if (target.mode().plainText)
        return EB_SUCCESS;
    if (code == EB_HOOK_BEGIN_WAVE) {
        target.setArgStock(int32_t(argv[2]), int32_t(argv[3]), EBookContainer::kSoundStartStock);
        target.setArgStock(int32_t(argv[4]), int32_t(argv[5]), EBookContainer::kSoundEndStock);
        target.setMarkerForKey(EBookContainer::kLinkMarker);
    } else if (!target.mode().noLinks) {
        const int32_t book = target.ebookNumber();
        const EBLocation from { book, target.arg1ForKey(EBookContainer::kSoundStartStock),
            target.arg2ForKey(EBookContainer::kSoundStartStock) };
        const EBLocation to { book, target.arg1ForKey(EBookContainer::kSoundEndStock),
            target.arg2ForKey(EBookContainer::kSoundEndStock) };
        target.addReference(EBookDataReference(EBookReference::Sound, from, to),
            target.markeredRangeForKey(EBookContainer::kLinkMarker));
    }
    return EB_SUCCESS;
}

EB_Error_Code hookMpeg(EB_Book*, EB_Appendix*, void* container, EB_Hook_Code, int argc, Argv argv)
{
    EBookContainer& target = containerOf(container);
    if (target.mode().plainText)
        return EB_SUCCESS;
    if (target.mode().noLinks) {
        qCInfo(lcEPWING, "compose_movie_file_name");
        return EB_SUCCESS;
    }
    // The movie's file name, encoded in the four argument words after the escape code.
    constexpr int kNameWords = 6;
    char name[EB_MAX_DIRECTORY_NAME_LENGTH + 1] = {};
    if (argc < kNameWords || eb_compose_movie_file_name(argv + 2, name) != EB_SUCCESS)
        qCWarning(lcEPWING, "compose_movie_file_name");
    target.setMarkerForKey(EBookContainer::kLinkMarker);
    target.appendString(QStringLiteral("[MPEG]"));
    target.addReference(
        EBookFileReference(EBookReference::Movie, QString::fromLatin1(name), target.ebookNumber()),
        target.markeredRangeForKey(EBookContainer::kLinkMarker));
    target.appendString(QStringLiteral("\r"));
    return EB_SUCCESS;
}

// The object character that stands for a graphic until its data replaces it.
void appendPlaceholder(EBookContainer& target, uint8_t type, EBLocation anchor, SSize size)
{
    const TextRange markered = target.markeredRangeForKey(EBookContainer::kGraphicMarker);
    const EBookImageReference reference(
        type, anchor, size, { markered.location, markered.length + 1 });
    TextAttributes attributes = target.attributedString().attributesAt(markered.location);
    attributes.custom.insert(QStringLiteral("ebImage"), reference.placeholderProperties());
    target.appendText(u"\uFFFC", attributes);
    target.addImageReference(reference);
    target.appendString(QStringLiteral("\r"));
}

EB_Error_Code hookColorGraphic(
    EB_Book*, EB_Appendix*, void* container, EB_Hook_Code, int, Argv argv)
{
    EBookContainer& target = containerOf(container);
    if (target.mode().plainText)
        return EB_SUCCESS;
    target.setMarkerForKey(EBookContainer::kGraphicMarker);
    appendPlaceholder(target, EBookReference::ColorGraphic,
        { target.ebookNumber(), int32_t(argv[2]), int32_t(argv[3]) }, {});
    return EB_SUCCESS;
}

EB_Error_Code hookMonoGraphic(
    EB_Book*, EB_Appendix*, void* container, EB_Hook_Code code, int, Argv argv)
{
    EBookContainer& target = containerOf(container);
    if (target.mode().plainText)
        return EB_SUCCESS;
    if (code == EB_HOOK_BEGIN_MONO_GRAPHIC) {
        target.setMarkerForKey(EBookContainer::kGraphicMarker);
        target.setArgStock(int32_t(argv[3]), int32_t(argv[2]), EBookContainer::kGraphicSizeStock);
        return EB_SUCCESS;
    }
    appendPlaceholder(target, EBookReference::MonoGraphic,
        { target.ebookNumber(), int32_t(argv[1]), int32_t(argv[2]) },
        { target.arg1ForKey(EBookContainer::kGraphicSizeStock),
            target.arg2ForKey(EBookContainer::kGraphicSizeStock) });
    return EB_SUCCESS;
}

// Characters, gaiji and line breaks: the hooks headings and entry text share.
constexpr EB_Hook kCharacterHooks[] = {
    { EB_HOOK_NARROW_JISX0208, hookEucJpNarrow },
    { EB_HOOK_WIDE_JISX0208, hookEucJpWide },
    { EB_HOOK_GB2312, hookGb2312 },
    { EB_HOOK_NARROW_FONT, hookNarrowFont },
    { EB_HOOK_WIDE_FONT, hookWideFont },
    { EB_HOOK_NEWLINE, hookNewline },
};

// The character hooks, then the others, then the end of the table.
template <size_t N> constexpr auto hookTable(const EB_Hook (&others)[N])
{
    constexpr size_t kShared = std::size(kCharacterHooks);
    std::array<EB_Hook, kShared + N + 1> table {};
    for (size_t i = 0; i < kShared; ++i)
        table[i] = kCharacterHooks[i];
    for (size_t i = 0; i < N; ++i)
        table[kShared + i] = others[i];
    table[kShared + N] = { EB_HOOK_NULL, nullptr };
    return table;
}

constexpr EB_Hook kTextOnlyHooks[] = {
    { EB_HOOK_BEGIN_MONO_GRAPHIC, hookMonoGraphic },
    { EB_HOOK_END_MONO_GRAPHIC, hookMonoGraphic },
    { EB_HOOK_BEGIN_GRAY_GRAPHIC, nullptr },
    { EB_HOOK_END_GRAY_GRAPHIC, nullptr },
    { EB_HOOK_BEGIN_COLOR_BMP, hookColorGraphic },
    { EB_HOOK_BEGIN_COLOR_JPEG, hookColorGraphic },
    { EB_HOOK_END_COLOR_GRAPHIC, nullptr },
    { EB_HOOK_END_IN_COLOR_GRAPHIC, nullptr },
    { EB_HOOK_BEGIN_WAVE, hookWave },
    { EB_HOOK_END_WAVE, hookWave },
    { EB_HOOK_BEGIN_MPEG, hookMpeg },
    { EB_HOOK_END_MPEG, nullptr },
    { EB_HOOK_SET_INDENT, hookNewline },
    { EB_HOOK_BEGIN_EMPHASIS, hookEmphasis },
    { EB_HOOK_END_EMPHASIS, hookEmphasis },
    { EB_HOOK_BEGIN_SUPERSCRIPT, hookSuperscript },
    { EB_HOOK_END_SUPERSCRIPT, hookSuperscript },
    { EB_HOOK_BEGIN_SUBSCRIPT, hookSubscript },
    { EB_HOOK_END_SUBSCRIPT, hookSubscript },
    { EB_HOOK_BEGIN_KEYWORD, hookKeyword },
    { EB_HOOK_END_KEYWORD, hookKeyword },
    { EB_HOOK_BEGIN_REFERENCE, hookReference },
    { EB_HOOK_END_REFERENCE, hookReference },
};

constexpr EB_Hook kHeadingOnlyHooks[] = {
    { EB_HOOK_BEGIN_SUPERSCRIPT, hookSuperscript },
    { EB_HOOK_END_SUPERSCRIPT, hookSuperscript },
    { EB_HOOK_BEGIN_SUBSCRIPT, hookSubscript },
    { EB_HOOK_END_SUBSCRIPT, hookSubscript },
};

constexpr auto kTextHooks = hookTable(kTextOnlyHooks);
constexpr auto kHeadingHooks = hookTable(kHeadingOnlyHooks);

} // namespace

const EB_Hook* textHooks()
{
    return kTextHooks.data();
}

const EB_Hook* headingHooks()
{
    return kHeadingHooks.data();
}

void runHook(const EB_Hook* table, EBookContainer& container, EB_Hook_Code code,
    std::span<const unsigned int> argv)
{
    for (const EB_Hook* hook = table; hook->code != EB_HOOK_NULL; ++hook) {
        if (hook->code == code && hook->function) {
            // The library always passes room for its largest argument list.
            std::vector<unsigned int> words(argv.begin(), argv.end());
            words.resize(std::max<size_t>(words.size(), 8), 0);
            hook->function(nullptr, nullptr, &container, code, int(argv.size()), words.data());
            return;
        }
    }
}
