#include "documents/viewer/ViewerDictionaries.h"

#include <QFileInfo>

#include "dictset/DictCenter.h"
#include "study/jlpt/JLPT.h"
#include "study/jlpt/JLPTResources.h"

namespace {

// The JLPT vocabulary when it has words; only once a viewer asks for it is it read.
CZDict* viewableJLPT()
{
    JLPT& jlpt = sharedJLPT();
    return jlpt.WordCount() > 0 ? &jlpt : nullptr;
}

bool isJLPTDataFile(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).fileName() == QLatin1String(kJLPTDataFileName);
}

} // namespace

bool isDictIndexed(const CZDict* dict)
{
    return dict && dict->IsIndexed();
}

ViewerDictionaries::ViewerDictionaries(DictCenter* center)
    : mCenter(center)
{
}

ViewerDictionaries::~ViewerDictionaries() = default;

CZDict* ViewerDictionaries::dictForPath(const std::string& path) const
{
    if (!mCenter || path.empty())
        return nullptr;
    if (CZDict* dict = mCenter->dictAtPath(QString::fromStdString(path)))
        return dict;
    CZDict* jlpt = isJLPTDataFile(path) ? viewableJLPT() : nullptr;
    return jlpt && jlpt->GetPath() == path ? jlpt : nullptr;
}

CZDict* ViewerDictionaries::dictByShortName(const QString& name) const
{
    if (!mCenter || name.isEmpty())
        return nullptr;
    if (CZDict* dict = mCenter->getDictByShortName(name.toUtf8().constData()))
        return dict;
    return name.compare(QLatin1String("JLPT"), Qt::CaseInsensitive) == 0 ? viewableJLPT() : nullptr;
}

std::shared_ptr<CZDict> ViewerDictionaries::sharedDictForPath(const std::string& path) const
{
    CZDict* dict = dictForPath(path);
    if (!dict)
        return nullptr;
    if (const int index = mCenter->owner().IndexOf(dict); index >= 0)
        return mCenter->owner().SharedDict(index);
    // The JLPT vocabulary, outside the set, lives as long as the process.
    return std::shared_ptr<CZDict>(std::shared_ptr<CZDict>(), dict);
}

std::vector<CZDict*> ViewerDictionaries::viewableDicts() const
{
    std::vector<CZDict*> dicts;
    if (!mCenter)
        return dicts;
    for (int index = 0; index < mCenter->countDicts(); ++index)
        if (CZDict* dict = mCenter->getDict(index); isDictIndexed(dict))
            dicts.push_back(dict);
    if (CZDict* jlpt = viewableJLPT(); isDictIndexed(jlpt))
        dicts.push_back(jlpt);
    return dicts;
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
