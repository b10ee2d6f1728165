/*
 * Filters a dictionary in EUC-JP line by line and returns the kept lines in Shift_JIS X0213. A
 * line that fails a test or a conversion is dropped and the rest go on; only a file that does not
 * open gives nothing.
 */
#include "ExampleWords.h"

#include "japanese/EncodingConversion.h"
#include "japanese/EncodingTable.h"

#include <fstream>

#include <QString>

namespace {

constexpr int kLeadingCharacters = 3;

bool isKanji(QChar c)
{
    return (c >= QChar(0x4E00) && c <= QChar(0x9FFF)) || (c >= QChar(0x3400) && c <= QChar(0x4DBF));
}

} // namespace

std::optional<std::string> exampleWordsFromEdict(const std::filesystem::path& edict)
{
    std::ifstream in(edict, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string out;
    std::string sjis;
    for (std::string line; std::getline(in, line);) {
        if (line.find("(P)") == std::string::npos)
            continue;
        const auto text = createCFStringFromBytes(
            line.data(), static_cast<int64_t>(line.size()), Encoding::EUCJP);
        if (!text)
            continue;
        // Looking past the first character lets in words that begin with kana, such as "お茶", whose
        // kanji comes second.
        const QStringView head = QStringView(*text).left(kLeadingCharacters);
        if (std::none_of(head.begin(), head.end(), isKanji))
            continue;
        int64_t bytes = 0;
        sjis.resize(static_cast<size_t>(line.size()) * 2 + 2);
        const int64_t converted = cfStringToBytes(
            *text, sjis.data(), static_cast<int64_t>(sjis.size()), Encoding::ShiftJISX0213, &bytes);
        // A line that converts only in part is left out whole, not cut short.
        if (converted < text->size())
            continue;
        out.append(sjis.data(), static_cast<size_t>(bytes));
        out += '\n';
    }
    return out;
}
