#include "dictset/ReverseFileBuild.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "dictset/DictSetLogging.h"
#include "dictset/TranslationText.h"
#include "japanese/EncodingConversion.h"
#include "japanese/SjisConversions.h"
#include "util/files/CZFile.h"
#include "util/files/PosixIO.h"
#include "util/files/ReplacementFile.h"
#include "util/text/CharClasses.h"

namespace {

constexpr int64_t kReadBufferSize = 64000;
constexpr int64_t kSourceLineCapacity = 8192;

// Sorted by unsigned bytes (std::string compares as memcmp does, the shorter first on a common
// prefix), identical lines once, each ended by CR, replacing the file only once all is on disk.
bool writeSortedLines(const std::string& path, std::vector<std::string>& lines)
{
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\r';
    }
    ReplacementFile replacement(path);
    if (!replacement.IsValid())
        return false;
    const int fd = ::open(replacement.TemporaryPath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return false;
    const auto size = static_cast<int64_t>(text.size());
    const int64_t written = transferFully(size, [&](int64_t done) {
        return ::write(fd, text.data() + done, static_cast<size_t>(size - done));
    });
    const bool closed = ::close(fd) == 0;
    return written == size && closed && replacement.Commit();
}

bool isAsciiAlnumUnit(QChar c)
{
    return c.unicode() < 0x80 && isASCIIAlnum(static_cast<uint8_t>(c.unicode()));
}

// Where the gloss of a formatted line lies, scanning from `from`: between the first two
// slashes; without a second slash, from the first ASCII letter or digit to the first comma (or
// to the line's last character, which is left out). A second comma ends the scan.
std::optional<std::pair<qsizetype, qsizetype>> glossRange(const QString& text, qsizetype from)
{
    qsizetype afterFirstSlash = -1;
    qsizetype secondSlash = -1;
    qsizetype firstComma = -1;
    qsizetype firstAlnum = -1;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'/') {
            if (afterFirstSlash >= 0) {
                secondSlash = i;
                break;
            }
            afterFirstSlash = i + 1;
        } else if (c == u',') {
            if (firstComma >= 0)
                break;
            firstComma = i;
        } else if (firstAlnum < 0 && isAsciiAlnumUnit(c)) {
            firstAlnum = i;
        }
    }
    if (secondSlash >= 0)
        return std::make_pair(afterFirstSlash, secondSlash);
    if (firstAlnum < 0)
        return std::nullopt;
    return std::make_pair(firstAlnum, firstComma > 0 ? firstComma : text.size() - 1);
}

// The reverse line of one source line, without its CR; nothing for a line that has no
// Japanese headword.
std::optional<std::string> reverseLine(char* line, int64_t length)
{
    length = stripParenthesizedText(line, length, line, length + 1);
    char formatted[kSourceLineCapacity];
    const int64_t formattedLength
        = formatEdictLineForTranslation(line, length, formatted, sizeof formatted, false);
    const std::optional<QString> text
        = createCFStringFromBytes(formatted, formattedLength, Encoding::ShiftJISX0213);
    if (!text)
        return std::nullopt;
    const std::optional<EdictHeadwordParts> parts = edictHeadwordParts(*text);
    if (!parts)
        return std::nullopt;

    QString result = text->left(parts->headwordLength) + u'\t';
    result += parts->reading.isEmpty() ? QStringLiteral(" ") : parts->reading;
    result += u'\t';
    const auto range = glossRange(*text, parts->glossFrom);
    const QString gloss = range ? trimmedGloss(*text, range->first, range->second) : QString();
    if (gloss.isEmpty()) {
        qCInfo(lcDictSet).noquote() << "createTranslDict" << *text;
        result += u'\t';
    } else {
        result += gloss;
    }
    char bytes[kSourceLineCapacity];
    return std::string(stringToSjisBuffer(result, bytes, sizeof bytes));
}

} // namespace

int64_t stripParenthesizedText(
    const char* source, int64_t length, char* destination, int64_t capacity)
{
    if (!source || !destination || capacity < 1)
        return 0;
    int64_t depth = 0;
    int64_t copied = 0;
    for (int64_t i = 0; i < length && source[i] != '\0';) {
        const int64_t width = isDoubleByteLead(source + i) && i + 1 < length ? 2 : 1;
        if (source[i] == '(')
            ++depth;
        if (depth == 0) {
            if (copied + width > capacity - 1)
                break;
            // Forward copy: in place, the destination never passes the source.
            for (int64_t b = 0; b < width; ++b)
                destination[copied++] = source[i + b];
        }
        if (source[i] == ')')
            --depth;
        i += width;
    }
    destination[copied] = '\0';
    return copied;
}

bool createTranslDict(const std::string& sourcePath, const std::string& targetPath)
{
    CZFile source(sourcePath.c_str());
    if (source.OpenRead(kReadBufferSize) < 0) {
        qCWarning(lcDictSet) << "createTranslDict: cannot read" << sourcePath.c_str();
        return false;
    }
    std::vector<std::string> lines;
    char line[kSourceLineCapacity];
    for (int64_t length; (length = source.ReadLine(line, sizeof line)) >= 0;) {
        if (length < 2)
            continue;
        if (std::optional<std::string> reverse = reverseLine(line, length))
            lines.push_back(std::move(*reverse));
    }
    source.Close();
    if (!writeSortedLines(targetPath, lines)) {
        qCWarning(lcDictSet) << "createTranslDict: cannot write" << targetPath.c_str();
        return false;
    }
    return true;
}

int64_t FileSorter::Sort(const std::string& path)
{
    CZFile file(path.c_str());
    if (file.OpenRead(kReadBufferSize) < 0)
        return -1;
    std::vector<std::string> lines;
    int64_t count = 0;
    std::vector<char> line(kLineCapacity);
    for (int64_t length; (length = file.ReadLine(line.data(), kLineCapacity)) >= 0;) {
        // Skipped, not the end: a CR LF pair reads as a line and an empty one.
        if (length == 0)
            continue;
        lines.emplace_back(line.data(), static_cast<size_t>(length));
        ++count;
    }
    file.Close();
    return writeSortedLines(path, lines) ? count : -1;
}
