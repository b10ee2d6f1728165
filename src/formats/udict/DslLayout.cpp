/*
 * Turns the bytes of a DSL file into UTF-8 text with LF line ends and its cards set apart.
 * writeReadableDslFile reads the source whole, gives the bytes to dslTextInUtf8 and the text it
 * returns to normalisedDslLayout, then hands the result to replaceFileWith. Decoding has to come
 * first, because the layout step compares single bytes with CR, LF, blank, tab and '#'. A step
 * that fails ends the chain and leaves its reason in error.
 */
#include "formats/udict/DslLayout.h"

#include <fstream>
#include <iterator>
#include <optional>

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include "util/files/ReplacementFile.h"
#include "util/text/Utf8Validity.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// Enough of a file for the zero bytes of its first lines.
constexpr size_t kZeroByteSample = 4096;

enum class DslEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian };

// The encoding of the bytes, whose byte-order mark it removes.
DslEncoding takeEncoding(std::string_view& bytes)
{
    if (bytes.starts_with("\xFF\xFE")) {
        bytes.remove_prefix(2);
        return DslEncoding::Utf16LittleEndian;
    }
    if (bytes.starts_with("\xFE\xFF")) {
        bytes.remove_prefix(2);
        return DslEncoding::Utf16BigEndian;
    }
    if (bytes.starts_with(kUtf8Mark)) {
        bytes.remove_prefix(kUtf8Mark.size());
        return DslEncoding::Utf8;
    }
    // The ASCII of UTF-16 has its zero byte second in little-endian order, first in big-endian.
    size_t evenZeros = 0;
    // For "a\0b\0" the zeros stand at offsets 1 and 3, so oddZeros is 2 and evenZeros 0, which
    // means little-endian. A tie also goes to little-endian.
    size_t oddZeros = 0;
    const std::string_view sample = bytes.substr(0, kZeroByteSample);
    for (size_t at = 0; at < sample.size(); ++at) {
        if (sample[at] == '\0')
            ++(at % 2 == 0 ? evenZeros : oddZeros);
    }
    if (evenZeros + oddZeros == 0)
        return DslEncoding::Utf8;
    return oddZeros >= evenZeros ? DslEncoding::Utf16LittleEndian : DslEncoding::Utf16BigEndian;
}

// Returns nullopt so that a function giving an optional can set the reason and leave in one
// statement; a null error is skipped.
std::nullopt_t refused(std::string* error, const char* reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

enum class LineKind { Header, Headword, Article };

// The line must not be empty, since front() is read at once; the caller drops blank lines first. A
// '#' marks a header line only while no card has begun, and later it starts a headword.
LineKind kindOf(std::string_view line, bool inHeader)
{
    if (line.front() == ' ' || line.front() == '\t')
        return LineKind::Article;
    return inHeader && line.front() == '#' ? LineKind::Header : LineKind::Headword;
}

} // namespace

std::string normalisedDslLayout(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    // A byte-order mark stays in front of the first line, which is read after it.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) {
        out.append(kByteOrderMark);
        text.remove_prefix(kByteOrderMark.size());
    }
    std::optional<LineKind> last;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        // A last line without a line end runs to text.size(). substr may still be called there,
        // and start then passes the size, which ends the loop.
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // CR LF is one line end.
        start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
        if (line.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        const LineKind kind = kindOf(line, !last || last == LineKind::Header);
        // A blank line before each card; headwords in a row share theirs.
        if (kind == LineKind::Headword && last && last != LineKind::Headword)
            out += '\n';
        out.append(line);
        out += '\n';
        // Blank lines skip this, so last is the kind of the last line written, and a blank line
        // between two headwords does not part them.
        last = kind;
    }
    return out;
}

std::optional<std::string> dslTextInUtf8(std::string_view bytes, std::string* error)
{
    constexpr const char* kNoText = "Its text is neither UTF-16 nor UTF-8.";
    const DslEncoding encoding = takeEncoding(bytes);
    if (encoding == DslEncoding::Utf8) {
        if (!isWellFormedUtf8(bytes))
            return refused(error, kNoText);
        return std::string(bytes);
    }
    if (bytes.size() % 2 != 0)
        return refused(error, "Its UTF-16 text ends inside a character.");
    // Stateless, as the whole text is decoded in one call and nothing may wait for a next one.
    QStringDecoder decoder(encoding == DslEncoding::Utf16LittleEndian ? QStringConverter::Utf16LE
                                                                      : QStringConverter::Utf16BE,
        QStringConverter::Flag::Stateless);
    const QString text
        = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (decoder.hasError())
        return refused(error, kNoText);
    return text.toStdString();
}

bool writeReadableDslFile(
    const std::string& source, const std::string& destination, std::string* error)
{
    // Binary mode keeps CR LF and the two-byte units of UTF-16 as they are in the file.
    std::ifstream in(source, std::ios::binary);
    const std::string bytes { std::istreambuf_iterator<char>(in),
        std::istreambuf_iterator<char>() };
    if (!in.is_open() || in.bad()) {
        refused(error, "It cannot be read.");
        return false;
    }
    const std::optional<std::string> text = dslTextInUtf8(bytes, error);
    return text && replaceFileWith(destination, normalisedDslLayout(*text), error);
}
