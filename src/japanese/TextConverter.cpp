/*
 * Converts text between encoded bytes and UTF-16. decodeCompletely and encodeCompletely take the
 * calling thread's cached TextDecoder or TextEncoder, which runs a CodecChain: a primary iconv or
 * ICU converter, then a fallback for a character the primary refuses, then a loss byte if one is
 * given. Decoding of the Japanese double-byte encodings goes through a table shared by the
 * process, which is filled by means of a chain of its own. At each level the cursors or counts
 * stop at the first character not converted, and the level above relies on that to go on from
 * there.
 */
#include "japanese/TextConverter.h"

#include "japanese/DoubleByteTable.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include <iconv.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

static_assert(std::endian::native == std::endian::little,
    "plain Unicode (0x100) is read and written as UTF-16LE");

namespace {

// The byte order is spelled out because under the plain name "UTF-16" iconv may write a byte order
// mark of its own and interpret one in the input.
constexpr const char* kHostUtf16 = "UTF-16LE";
constexpr const char* kSwappedUtf16 = "UTF-16BE";
constexpr const char* kEngineJapanese = "SHIFT_JISX0213";

// Illegal covers malformed input as well as a character the target lacks; it is the one outcome
// for which the chain tries its fallback. Incomplete means that the input ends inside a character,
// Full that the output has no room for the next one.
enum class Outcome { Done, Incomplete, Illegal, Full };

int32_t statusOf(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Done:
        return kConversionOK;
    case Outcome::Incomplete:
        return kTECPartialCharErr;
    case Outcome::Illegal:
        return kTextMalformedInputErr;
    case Outcome::Full:
        return kTECOutputBufferFullStatus;
    }
    return kTextMalformedInputErr;
}

// One converter in one direction. run() starts from a reset state, converts what it can and
// flushes, advancing the cursors past what it consumed and produced.
class Codec {
public:
    virtual ~Codec() = default;
    virtual Outcome run(const char*& in, size_t& inLeft, char*& out, size_t& outLeft) = 0;
};

class IconvCodec final : public Codec {
public:
    static std::unique_ptr<Codec> open(const char* to, const char* from)
    {
        // iconv_open reports failure as -1 and not as null. Once opened, the descriptor belongs to
        // the codec, which closes it in its destructor.
        iconv_t cd = iconv_open(to, from);
        if (cd == reinterpret_cast<iconv_t>(-1))
            return nullptr;
        return std::unique_ptr<Codec>(new IconvCodec(cd));
    }
    ~IconvCodec() override { iconv_close(mCd); }

    Outcome run(const char*& in, size_t& inLeft, char*& out, size_t& outLeft) override
    {
        // With null arguments throughout, iconv only returns to its initial state, so nothing left
        // over from a failed earlier run reaches this one.
        iconv(mCd, nullptr, nullptr, nullptr, nullptr);
        char* cursor = const_cast<char*>(in);
        Outcome outcome = Outcome::Done;
        // On failure iconv leaves the cursor at the start of the sequence it could not convert,
        // which is where the chain needs it. The flush below runs after Illegal and Incomplete
        // too: a converter may hold back a character to see whether a combining one follows, and
        // it must come out before the fallback or the loss byte writes anything.
        if (iconv(mCd, &cursor, &inLeft, &out, &outLeft) == static_cast<size_t>(-1))
            outcome = errno == E2BIG ? Outcome::Full
                : errno == EINVAL    ? Outcome::Incomplete
                                     : Outcome::Illegal;
        in = cursor;
        // The flush emits a held-back character; it fails only for want of room.
        if (outcome != Outcome::Full
            && iconv(mCd, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1))
            outcome = Outcome::Full;
        return outcome;
    }

private:
    explicit IconvCodec(iconv_t cd)
        : mCd(cd)
    {
    }
    iconv_t mCd;
};

Outcome outcomeOf(UErrorCode error)
{
    // ICU warnings count as success here, since U_SUCCESS is false for errors only.
    if (U_SUCCESS(error))
        return Outcome::Done;
    if (error == U_BUFFER_OVERFLOW_ERROR)
        return Outcome::Full;
    if (error == U_TRUNCATED_CHAR_FOUND)
        return Outcome::Incomplete;
    return Outcome::Illegal;
}

class IcuCodec final : public Codec {
public:
    static std::unique_ptr<Codec> open(const char* name, bool toUnicode)
    {
        UErrorCode error = U_ZERO_ERROR;
        UConverter* converter = ucnv_open(name, &error);
        if (U_FAILURE(error))
            return nullptr;
        // By default ICU puts a substitute character in place of what it cannot convert and
        // carries on. The stop callbacks make it return an error instead, so that the chain sees
        // the refused character and can try its fallback.
        ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
        ucnv_setFromUCallBack(
            converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
        return std::unique_ptr<Codec>(new IcuCodec(converter, toUnicode));
    }
    ~IcuCodec() override { ucnv_close(mConverter); }

    // Unlike iconv, ICU moves the source pointer past the characters it stopped on. They are asked
    // for afterwards and given back, so that both codecs leave the cursor in the same place.
    Outcome run(const char*& in, size_t& inLeft, char*& out, size_t& outLeft) override
    {
        ucnv_reset(mConverter);
        UErrorCode error = U_ZERO_ERROR;
        const char* start = in;
        const char* outStart = out;
        size_t refused = 0; // bytes the converter took in but stopped on
        if (mToUnicode) {
            auto* target = reinterpret_cast<UChar*>(out);
            // The flush argument is true because each run gets its whole input at once; without
            // it, a character cut off at the end would be kept inside the converter and not
            // reported. The output is counted in units, so an odd last byte of room stays unused.
            ucnv_toUnicode(
                mConverter, &target, target + outLeft / 2, &in, in + inLeft, nullptr, true, &error);
            if (U_FAILURE(error) && error != U_BUFFER_OVERFLOW_ERROR) {
                char invalid[32];
                int8_t length = sizeof invalid;
                // A fresh code is needed: ICU functions return at once when they are handed one
                // that already holds an error.
                UErrorCode ignored = U_ZERO_ERROR;
                ucnv_getInvalidChars(mConverter, invalid, &length, &ignored);
                refused = U_SUCCESS(ignored) ? static_cast<size_t>(length) : 0;
            }
            out = reinterpret_cast<char*>(target);
        } else {
            auto* source = reinterpret_cast<const UChar*>(in);
            ucnv_fromUnicode(mConverter, &out, out + outLeft, &source, source + inLeft / 2, nullptr,
                true, &error);
            if (U_FAILURE(error) && error != U_BUFFER_OVERFLOW_ERROR) {
                UChar invalid[32];
                int8_t length = 32;
                UErrorCode ignored = U_ZERO_ERROR;
                ucnv_getInvalidUChars(mConverter, invalid, &length, &ignored);
                refused = U_SUCCESS(ignored) ? static_cast<size_t>(length) * 2 : 0;
            }
            in = reinterpret_cast<const char*>(source);
        }
        outLeft -= static_cast<size_t>(out - outStart);
        const size_t taken = static_cast<size_t>(in - start);
        // For 41 followed by a refused two-byte character, taken is 3 and refused is 2, so the
        // cursor ends up one byte in and inLeft falls by 1. The minimum keeps the cursor from
        // moving back before its start.
        refused = std::min(refused, taken);
        in -= refused;
        inLeft -= taken - refused;
        return outcomeOf(error);
    }

private:
    IcuCodec(UConverter* converter, bool toUnicode)
        : mConverter(converter)
        , mToUnicode(toUnicode)
    {
    }
    UConverter* mConverter;
    bool mToUnicode;
};

} // namespace

// A converter and the one it falls back on for a character it refuses.
struct CodecChain {
    std::unique_ptr<Codec> primary;
    std::unique_ptr<Codec> fallback;
    size_t unitSize = 1; // bytes per input unit: 1 for bytes, 2 for UTF-16
    // Shift-JIS bytes whose characters the fallback reads first: glibc's CP932 takes the lead
    // bytes 0xED-0xEE (IBM extensions chosen by NEC) and 0xF0-0xF9 (the user area), where
    // Shift_JIS X0213 has characters of its own (and every cell of those rows is one).
    bool fallbackFirstForX0213Leads = false;

    // The bytes from in up to the first character the fallback reads first; all without one.
    size_t primaryShare(const char* in, size_t inLeft) const
    {
        if (!fallbackFirstForX0213Leads)
            return inLeft;
        // The walk goes by characters because a second byte may have the value of one of these
        // lead bytes. In 88 F0 ED 40 the F0 belongs to 88 and is stepped over, and the result is
        // 2.
        for (size_t at = 0; at < inLeft;) {
            const auto byte = static_cast<unsigned char>(in[at]);
            if ((byte >= 0xED && byte <= 0xEE) || (byte >= 0xF0 && byte <= 0xF9))
                return at;
            const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
            at += lead ? 2 : 1;
        }
        return inLeft;
    }

    // Length in bytes of the input character at in, for skipping it.
    size_t characterLength(const char* in, size_t inLeft) const
    {
        // This decides how much one loss byte stands for: a single byte when decoding, one unit or
        // a surrogate pair when encoding. Near the end of the input it does not reach past inLeft.
        if (unitSize == 1 || inLeft < 4)
            return std::min(unitSize, inLeft);
        char16_t unit;
        std::memcpy(&unit, in, 2);
        return unit >= 0xD800 && unit < 0xDC00 ? 4 : 2;
    }

    // Converts one character with the codec; true when it did, with the cursors advanced.
    // outcome becomes Full when the character converts but does not fit.
    bool convertOneWith(Codec& codec, const char*& in, size_t& inLeft, char*& out, size_t& outLeft,
        Outcome& outcome) const
    {
        // Tries ever longer pieces, 1 to 4 bytes or one and then two UTF-16 units, and takes the
        // shortest that converts whole. For ED 40 the first byte alone is incomplete and the two
        // together succeed. The trials work on copies, so a failed one leaves the caller's cursors
        // alone. If nothing fits the codec, outcome keeps the value it came with.
        for (size_t n = unitSize; n <= std::min<size_t>(4, inLeft); n += unitSize) {
            const char* trialIn = in;
            size_t trialLeft = n;
            char* trialOut = out;
            size_t trialOutLeft = outLeft;
            const Outcome trial = codec.run(trialIn, trialLeft, trialOut, trialOutLeft);
            if (trial == Outcome::Full) {
                outcome = Outcome::Full;
                return false;
            }
            // Output is required as well, so that input which only changes the codec's state does
            // not pass for a character.
            if (trial == Outcome::Done && trialLeft == 0 && trialOut != out) {
                in = trialIn;
                inLeft -= n;
                out = trialOut;
                outLeft = trialOutLeft;
                return true;
            }
        }
        return false;
    }

    Outcome run(const char*& in, size_t& inLeft, char*& out, size_t& outLeft, char lossByte) const
    {
        for (;;) {
            // Take 41 ED 40 42 with the fallback reading ED first. The share is 1 and the primary
            // writes "A"; input remains, so the outcome turns to Illegal and the fallback takes ED
            // 40. The next round has a share of 1, writes "B" and ends with Done, as no input is
            // left.
            const size_t share = primaryShare(in, inLeft);
            size_t shareLeft = share;
            Outcome outcome = primary->run(in, shareLeft, out, outLeft);
            inLeft -= share - shareLeft;
            if (outcome == Outcome::Done && inLeft > 0)
                outcome = Outcome::Illegal; // stopped before a character the fallback reads first
            // Full and Incomplete go straight back to the caller, because neither another
            // converter nor a loss byte can supply room or missing bytes.
            if (outcome != Outcome::Illegal)
                return outcome;
            if (fallback && convertOneWith(*fallback, in, inLeft, out, outLeft, outcome))
                continue;
            // Full can appear here only from convertOneWith: the fallback knows the character but
            // has no room for it, so a loss byte would be wrong. A lossByte of 0 means no
            // replacement, and the run stops with the cursor on the refused character.
            if (outcome == Outcome::Full || lossByte == 0)
                return outcome;
            if (outLeft == 0)
                return Outcome::Full;
            *out++ = lossByte;
            --outLeft;
            const size_t skipped = characterLength(in, inLeft);
            in += skipped;
            inLeft -= skipped;
        }
    }
};

namespace {

// The converter between an encoding's bytes and host UTF-16, in either direction.
std::unique_ptr<CodecChain> openChain(CFStringEncoding encoding, bool toUnicode)
{
    const EncodingInfo* info = findEncoding(encoding);
    if (!info || info->kind == ConverterKind::None)
        return nullptr;
    auto chain = std::make_unique<CodecChain>();
    chain->unitSize = toUnicode ? 1 : 2;
    auto openIconv = [toUnicode](const char* name) {
        return toUnicode ? IconvCodec::open(kHostUtf16, name) : IconvCodec::open(name, kHostUtf16);
    };
    chain->primary = info->kind == ConverterKind::Icu
        ? IcuCodec::open(info->converterName, toUnicode)
        : openIconv(info->converterName);
    if (!chain->primary)
        return nullptr;
    // The lead-byte rule is set for decoding only, since primaryShare reads its input as Shift-JIS
    // bytes and an encoder's input is UTF-16.
    if (encoding == Encoding::MacJapanese) {
        chain->fallback = openIconv(kEngineJapanese);
        chain->fallbackFirstForX0213Leads = toUnicode;
    }
    return chain;
}

// One converter per encoding for the calling thread; every conversion starts from a reset
// state, so reusing one is the same as opening a new one.
template <typename Converter> Converter* cachedForThisThread(CFStringEncoding encoding)
{
    // Converters carry state during a run, so each thread has its own and no lock is needed. A
    // null from create is stored too, and a failing encoding is not opened again. The pointer
    // returned belongs to the cache: it is valid until the thread ends and must not be passed to
    // another thread.
    thread_local std::unordered_map<CFStringEncoding, std::unique_ptr<Converter>> cache;
    auto found = cache.find(encoding);
    if (found == cache.end())
        found = cache.emplace(encoding, Converter::create(encoding)).first;
    return found->second.get();
}

ConversionResult runChain(const CodecChain& chain, const char* in, size_t inLeft, char* out,
    size_t outLeft, char lossByte)
{
    // The chain advances the by-value cursors, so the starts are kept to work out the counts. Both
    // counts are in bytes; callers halve the one on the UTF-16 side.
    const char* const inStart = in;
    const char* const outStart = out;
    const Outcome outcome = chain.run(in, inLeft, out, outLeft, lossByte);
    return ConversionResult { statusOf(outcome), in - inStart, out - outStart };
}

} // namespace

TextDecoder::TextDecoder(std::unique_ptr<CodecChain> chain, std::unique_ptr<CodecChain> swapped)
    : mChain(std::move(chain))
    , mSwappedChain(std::move(swapped))
{
}

// The destructor is defined here, where CodecChain is complete, because unique_ptr needs the full
// type to delete it.
TextDecoder::~TextDecoder() = default;

namespace {

// The chain's decoding of the bytes, counted in UTF-16 units as a double-byte table calls it.
ConversionResult decodedByChain(
    const CodecChain& chain, const char* bytes, int64_t length, char16_t* out, int64_t capacity)
{
    ConversionResult result = runChain(chain, bytes, static_cast<size_t>(length),
        reinterpret_cast<char*>(out), static_cast<size_t>(capacity) * 2, 0);
    result.produced /= 2;
    return result;
}

// The table of a Japanese double-byte encoding, one for the process: learning a row costs more
// than most conversions, and every thread would learn the same rows. Null for other encodings
// and when the encoding has no converter.
DoubleByteTable* sharedDoubleByteTable(CFStringEncoding encoding)
{
    const bool shiftJis = encoding == Encoding::ShiftJISX0213 || encoding == Encoding::MacJapanese;
    if (!shiftJis && encoding != Encoding::EUCJP)
        return nullptr;
    // The lock guards the lookup and creation of a table, not its later use. Entries are not
    // removed, so the plain pointer stays valid after the lock is released and decoders can keep
    // it.
    static std::mutex lock;
    static std::unordered_map<CFStringEncoding, std::unique_ptr<DoubleByteTable>> tables;
    const std::lock_guard hold(lock);
    auto found = tables.find(encoding);
    if (found == tables.end()) {
        // A shared_ptr lets the lambda that captures it be copied, and it keeps the chain alive
        // for as long as the table holds that lambda.
        std::shared_ptr<CodecChain> chain = openChain(encoding, true);
        std::unique_ptr<DoubleByteTable> table;
        if (chain)
            table = std::make_unique<DoubleByteTable>(
                shiftJis ? DoubleByteTable::Layout::ShiftJis : DoubleByteTable::Layout::EucJp,
                [chain](const char* bytes, int64_t length, char16_t* out, int64_t capacity) {
                    return decodedByChain(*chain, bytes, length, out, capacity);
                });
        found = tables.emplace(encoding, std::move(table)).first;
    }
    return found->second.get();
}

} // namespace

std::unique_ptr<TextDecoder> TextDecoder::create(CFStringEncoding encoding)
{
    auto chain = openChain(encoding, true);
    if (!chain)
        return nullptr;
    if (DoubleByteTable* table = sharedDoubleByteTable(encoding)) {
        std::unique_ptr<TextDecoder> decoder(new TextDecoder(std::move(chain), nullptr));
        decoder->mTable = table;
        // This lambda uses the decoder's own chain, not the one inside the shared table. The raw
        // pointer is good as long as the decoder lives, since the decoder owns the chain.
        decoder->mTableRest = [chain = decoder->mChain.get()](const char* bytes, int64_t length,
                                  char16_t* out, int64_t capacity) {
            return decodedByChain(*chain, bytes, length, out, capacity);
        };
        return decoder;
    }
    std::unique_ptr<CodecChain> swapped;
    // Plain Unicode text may announce the opposite byte order, so a second chain stands ready for
    // it. If that one cannot be opened, there is no decoder at all.
    if (encoding == Encoding::Unicode) {
        swapped = std::make_unique<CodecChain>();
        swapped->primary = IconvCodec::open(kHostUtf16, kSwappedUtf16);
        if (!swapped->primary)
            return nullptr;
    }
    return std::unique_ptr<TextDecoder>(new TextDecoder(std::move(chain), std::move(swapped)));
}

TextDecoder* TextDecoder::forThisThread(CFStringEncoding encoding)
{
    return cachedForThisThread<TextDecoder>(encoding);
}

ConversionResult TextDecoder::decode(
    const char* bytes, int64_t length, char16_t* out, int64_t capacity, bool startOfText)
{
    if (!bytes || length <= 0)
        return {};
    if (mTable)
        return mTable->decode(bytes, length, out, std::max<int64_t>(capacity, 0), &mTableRest);
    const CodecChain* chain = mChain.get();
    int64_t markLength = 0;
    // A mark is looked for only at the start of a text; further on, the same bytes are ordinary
    // content. FF FE is skipped and the normal chain stays, FE FF selects the swapped one, and
    // without a mark the text is read as little-endian.
    if (mSwappedChain && startOfText && length >= 2) {
        const auto first = static_cast<unsigned char>(bytes[0]);
        const auto second = static_cast<unsigned char>(bytes[1]);
        if ((first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF)) {
            markLength = 2;
            if (first == 0xFE)
                chain = mSwappedChain.get();
        }
    }
    ConversionResult result = runChain(*chain, bytes + markLength,
        static_cast<size_t>(length - markLength), reinterpret_cast<char*>(out),
        static_cast<size_t>(std::max<int64_t>(capacity, 0)) * 2, 0);
    // The skipped mark counts as consumed: FE FF 00 41 gives 4 bytes consumed and 1 unit produced.
    result.consumed += markLength;
    result.produced /= 2;
    return result;
}

TextEncoder::TextEncoder(std::unique_ptr<CodecChain> chain)
    : mChain(std::move(chain))
{
}

TextEncoder::~TextEncoder() = default;

std::unique_ptr<TextEncoder> TextEncoder::create(CFStringEncoding encoding)
{
    auto chain = openChain(encoding, false);
    if (!chain)
        return nullptr;
    return std::unique_ptr<TextEncoder>(new TextEncoder(std::move(chain)));
}

TextEncoder* TextEncoder::forThisThread(CFStringEncoding encoding)
{
    return cachedForThisThread<TextEncoder>(encoding);
}

ConversionResult TextEncoder::encode(
    const char16_t* chars, int64_t count, char* out, int64_t capacity, char lossByte)
{
    if (!chars || count <= 0)
        return {};
    // Going in, units become bytes, and only the consumed count is turned back, as the output is
    // already measured in bytes.
    ConversionResult result
        = runChain(*mChain, reinterpret_cast<const char*>(chars), static_cast<size_t>(count) * 2,
            out, static_cast<size_t>(std::max<int64_t>(capacity, 0)), lossByte);
    result.consumed /= 2;
    return result;
}

std::optional<QString> decodeCompletely(
    const char* bytes, int64_t length, CFStringEncoding encoding)
{
    if (!bytes || length < 0)
        return std::nullopt;
    // Empty input succeeds for any encoding, even one without a converter, and gives an empty but
    // not null string. Failure is nullopt, so the two stay distinct.
    if (length == 0)
        return QString(QLatin1String(""));
    TextDecoder* decoder = TextDecoder::forThisThread(encoding);
    if (!decoder)
        return std::nullopt;
    // No encoding we convert yields more UTF-16 units than bytes; the retry is a safeguard.
    for (int64_t capacity = length + 2;; capacity *= 2) {
        QString text(capacity, Qt::Uninitialized);
        const ConversionResult result
            = decoder->decode(bytes, length, reinterpret_cast<char16_t*>(text.data()), capacity);
        // A retry starts again from the first byte with a new string of twice the size; nothing of
        // the partial result is reused.
        if (result.status == kTECOutputBufferFullStatus)
            continue;
        if (result.status != kConversionOK || result.consumed != length)
            return std::nullopt;
        text.truncate(result.produced);
        return text;
    }
}

std::optional<QByteArray> encodeCompletely(const QString& text, CFStringEncoding encoding)
{
    if (text.isEmpty())
        return QByteArray("");
    TextEncoder* encoder = TextEncoder::forThisThread(encoding);
    if (!encoder)
        return std::nullopt;
    const auto* chars = reinterpret_cast<const char16_t*>(text.utf16());
    const int64_t count = text.size();
    // Starts with four bytes a unit plus 8, so 3 units get 20 bytes, and doubles from there if
    // that is too little.
    for (int64_t capacity = count * 4 + 8;; capacity *= 2) {
        QByteArray bytes(capacity, Qt::Uninitialized);
        const ConversionResult result = encoder->encode(chars, count, bytes.data(), capacity);
        if (result.status == kTECOutputBufferFullStatus)
            continue;
        // A result that covers only part of the text is thrown away, so callers get the whole
        // conversion or nothing.
        if (result.status != kConversionOK || result.consumed != count)
            return std::nullopt;
        bytes.truncate(result.produced);
        return bytes;
    }
}
