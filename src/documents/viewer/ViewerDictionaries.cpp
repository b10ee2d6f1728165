#include "documents/viewer/ViewerDictionaries.h"

#include <QFileInfo>

#include "dictset/DictCenter.h"

bool isDictIndexed(const CZDict* dict)
{
    return dict && dict->IsIndexed();
}

bool readsViewerRanges(const CZDict& dict)
{
    return dict.ReadsViewerRanges();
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
    LineIndexDict about = dict->LineIndexFacts();
    // A dictd-form build stores the count it found, which the dictionary does not report.
    if (about.firstRecordOffset) {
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
    return dict.ViewerRangeEncoding();
}

std::optional<QByteArray> ViewerDictionaries::readRange(
    CZDict& dict, const CFileBlock& block, int64_t first, int64_t count, bool formatted)
{
    QByteArray text(static_cast<qsizetype>(CFileBlock::kBlockSize), '\0');
    const std::optional<int64_t> length
        = dict.ReadViewerRange(block, first, count, formatted, text.data(), text.size());
    if (!length)
        return std::nullopt;
    text.truncate(static_cast<qsizetype>(std::max<int64_t>(*length, 0)));
    return text;
}
