// The default gloss source, kept apart: the dictionary index's script constants clash with
// those of the Japanese script classes the look-ups use.

#include "documents/pdf/PdfLookup.h"

#include "engine/index/DictIndex.h"
#include "engine/prefs/WordListServices.h"

namespace {
CDictIndex* edictIndex()
{
    return dynamic_cast<CDictIndex*>(getDictByShortName("edict"));
}
} // namespace

EdictGlossSource::~EdictGlossSource() = default;

bool EdictGlossSource::isAvailable() const
{
    return edictIndex() != nullptr;
}

std::optional<QString> EdictGlossSource::firstGloss(const QString& word) const
{
    CDictIndex* index = edictIndex();
    return index ? index->FindFirstGloss(word, QString()) : std::nullopt;
}

std::optional<QString> EdictGlossSource::commonEntry(const QString& word) const
{
    CDictIndex* index = edictIndex();
    return index ? index->FindCommonEntry(word) : std::nullopt;
}
