#include "documents/viewer/ViewerDictionaries.h"

#include <QFileInfo>

#include "dictset/DictCenter.h"
#include "formats/cdic/CDictionary.h"
#include "formats/epwing/EPWINGDict.h"
#include "formats/stardict/StarDict.h"

bool isDictIndexed(const CZDict* dict)
{
    return dict && dict->IsIndexed();
}

bool readsViewerRanges(const CZDict& dict)
{
    return dynamic_cast<const StarDict*>(&dict) || dynamic_cast<const CDictionary*>(&dict)
        || dynamic_cast<const EPWINGDict*>(&dict);
}

ViewerDictionaries::ViewerDictionaries(DictCenter* center)
    : mCenter(center)
{
}

ViewerDictionaries::~ViewerDictionaries() = default;

CZDict* ViewerDictionaries::dictForPath(const std::string& path) const
{
    return mCenter && !path.empty() ? mCenter->dictAtPath(QString::fromStdString(path)) : nullptr;
}

std::optional<LineIndexDict> ViewerDictionaries::dictAtPath(const std::string& path) const
{
    CZDict* dict = dictForPath(path);
    if (!dict)
        return std::nullopt;
    LineIndexDict about;
    about.kind = dict->GetKind();
    about.name = dict->GetName();
    about.encoding = dict->GetEncoding();
    if (auto* epwing = dynamic_cast<EPWINGDict*>(dict)) {
        about.kind = DictKind::Epwing;
        about.headwordListPath = epwingHeadwordListPath(epwing->GetEBook()).toStdString();
    } else if (auto* starDict = dynamic_cast<StarDict*>(dict)) {
        about.kind = DictKind::StarDict;
        about.lineCount = starDict->CountEntries();
    } else if (auto* dictd = dynamic_cast<CDictionary*>(dict)) {
        about.firstRecordOffset = dictd->DataStart();
        const auto stored = mDictdCounts.find(path);
        about.lineCount = stored != mDictdCounts.end() ? stored->second : 0;
    }
    // Line dictionaries report no count of their own: their files are indexed as text.
    return about;
}

void ViewerDictionaries::setDictLineCount(const std::string& path, int64_t count)
{
    mDictdCounts[path] = count;
}

CFStringEncoding ViewerDictionaries::rangeEncoding(const CZDict& dict)
{
    if (dynamic_cast<const CDictionary*>(&dict))
        return dict.GetEncoding();
    return Encoding::UTF8;
}

std::optional<QByteArray> ViewerDictionaries::readRange(
    CZDict& dict, const CFileBlock& block, int64_t first, int64_t count, bool formatted)
{
    QByteArray text(static_cast<qsizetype>(CFileBlock::kBlockSize), '\0');
    int64_t length = 0;
    if (auto* starDict = dynamic_cast<StarDict*>(&dict)) {
        length = starDict->ReadEntryLines(static_cast<int32_t>(first), static_cast<int32_t>(count),
            text.data(), text.size(), formatted);
    } else if (auto* dictd = dynamic_cast<CDictionary*>(&dict)) {
        // count + 1 records come back; the page asks for count.
        if (first >= block.lineCount() || count <= 0)
            return QByteArray();
        length
            = dictd->ReadViewerLines(block.lineOffset(first), count - 1, text.data(), text.size());
    } else if (auto* epwing = dynamic_cast<EPWINGDict*>(&dict)) {
        const std::span<const EntryOffset> entries = block.entryOffsets();
        if (mHeadwordsOf != entries.data() || mHeadwords.size() != entries.size()) {
            mHeadwords.clear();
            for (const EntryOffset& entry : entries)
                mHeadwords.push_back({ entry.page, entry.offset });
            mHeadwordsOf = entries.data();
        }
        length = epwing->ReadViewerLines(mHeadwords, first, count, text.data(), text.size());
    } else {
        return std::nullopt;
    }
    text.truncate(static_cast<qsizetype>(std::max<int64_t>(length, 0)));
    return text;
}
