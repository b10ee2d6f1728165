#include "formats/udict/DslLayout.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "util/files/ReplacementFile.h"

namespace {

enum class LineKind { Header, Headword, Article };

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
        last = kind;
    }
    return out;
}

bool normaliseDslLayoutFile(const std::string& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot be read";
        return false;
    }
    const std::string text { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    if (in.bad()) {
        if (error)
            *error = "cannot be read";
        return false;
    }
    return replaceFileWith(path, normalisedDslLayout(text), error);
}
