/*
 * Reads the radkfile line by line, decodes each line from EUC-JP and gathers the kanji under the
 * element line before them. The last element in the vector is the one being filled, so the order
 * of the lines matters.
 */
#include "Radkfile.h"

#include "japanese/EncodingConversion.h"
#include "japanese/EncodingTable.h"

#include <fstream>

#include <QString>
#include <QStringList>

namespace {

std::optional<QString> fromEucJp(const std::string& line)
{
    return createCFStringFromBytes(line.data(), static_cast<int64_t>(line.size()), Encoding::EUCJP);
}

} // namespace

std::optional<std::vector<RadkElement>> readRadkfile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<RadkElement> elements;
    for (std::string bytes; std::getline(in, bytes);) {
        // The markers can be tested on the raw bytes, because EUC-JP sets the high bit in the
        // bytes of its multi-byte characters.
        if (bytes.empty() || bytes[0] == '#')
            continue;
        const auto line = fromEucJp(bytes);
        if (!line)
            continue;
        const QList<uint> characters = line->toUcs4();
        if (bytes[0] == '$') {
            const QStringList parts = line->split(u' ', Qt::SkipEmptyParts);
            bool number = false;
            const int strokes = parts.size() >= 3 ? parts[2].toInt(&number) : 0;
            // number stays false with fewer than three parts, so parts[1] is read only when it
            // exists.
            if (!number || parts[1].toUcs4().size() != 1)
                continue;
            elements.push_back({ parts[1].toUcs4().front(), strokes, {} });
        } else if (!elements.empty()) {
            for (const uint character : characters) {
                // Leaves out blanks and control characters, such as the CR of a CRLF line end.
                if (character > u' ')
                    elements.back().kanji.push_back(character);
            }
        }
    }
    if (elements.empty())
        return std::nullopt;
    return elements;
}
