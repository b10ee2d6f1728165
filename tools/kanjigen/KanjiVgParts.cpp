/*
 * Looks up a character's KanjiVG file and streams through its XML, so no document tree is built.
 * The reader passes over groups until it meets the one whose id is the character's own, then
 * follows the nesting depth to pick out its direct children and stops when that group closes. An
 * empty folder or a file that cannot be opened gives an empty list.
 */
#include "KanjiVgParts.h"

#include "KanjiVgFiles.h"

#include <cstdio>

#include <QFile>
#include <QXmlStreamReader>

namespace {

char32_t firstCharacter(QStringView text)
{
    const QList<uint> characters = text.toString().toUcs4();
    return characters.isEmpty() ? 0 : characters.front();
}

} // namespace

KanjiVgParts::KanjiVgParts(std::filesystem::path folder)
    : mFolder(std::move(folder))
{
}

std::vector<KanjiVgElement> KanjiVgParts::elementsOf(char32_t character) const
{
    if (mFolder.empty())
        return {};
    QFile file(QString::fromStdString(kanjiVgFile(mFolder, character).string()));
    if (!file.open(QIODevice::ReadOnly))
        return {};

    // The kvg prefix is declared only in the document type: names are read as written.
    QXmlStreamReader xml(&file);
    xml.setNamespaceProcessing(false);
    char idText[16];
    // The id is padded to five lowercase hex digits, so 暗 (U+6697) looks for "kvg:06697".
    std::snprintf(idText, sizeof idText, "kvg:%05x", static_cast<unsigned>(character));
    const QString ownId = QString::fromLatin1(idText);
    std::vector<KanjiVgElement> elements;
    int depth = 0; // groups open below the character's own group; -1 outside it
    bool inside = false;
    // A parse error also makes atEnd() true, so broken XML ends the loop with the elements found
    // up to there.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.qualifiedName() == u"g") {
            const QXmlStreamAttributes attributes = xml.attributes();
            if (!inside) {
                inside = attributes.value(QLatin1StringView("id")) == ownId;
                depth = 0;
                continue;
            }
            // ++depth stands left of && so that it runs for deeper groups too; otherwise their end
            // tags would unbalance the count. A missing kvg:part converts to 0 and passes like
            // part 1.
            if (++depth == 1 && attributes.value(QLatin1StringView("kvg:part")).toInt() < 2) {
                const char32_t element
                    = firstCharacter(attributes.value(QLatin1StringView("kvg:element")));
                if (element)
                    elements.push_back({ element,
                        firstCharacter(attributes.value(QLatin1StringView("kvg:original"))) });
            }
        } else if (token == QXmlStreamReader::EndElement && inside && xml.qualifiedName() == u"g") {
            // At depth 0 the closing tag belongs to the character's own group; a child's tag only
            // takes the depth from 1 back to 0.
            if (depth-- == 0)
                break;
        }
    }
    return elements;
}
