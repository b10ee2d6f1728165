/*
 * Answers dictionary searches from the shared UserDictList, in two forms: Search has the rows
 * written to the output, while FindEntries only counts them and returns one summary row. Searches
 * may run at the same time, so the state the object itself changes, the stamp and the remembered
 * paths, has a lock for each.
 */
#include "formats/userdict/UserDict.h"

#include "engine/names/DictKinds.h"
#include "engine/dict/Results.h"
#include "engine/prefs/UserDictList.h"
#include "japanese/EncodingTable.h"

#include <QFileInfo>

#include <cstring>

namespace {

// The engine's language number of the user dictionary.
constexpr int16_t kUserDictLanguage = 133;
// A row's fit and a query's character count are kept in one byte.
constexpr int kMaxFitCharacters = 255;

} // namespace

CUserDict::CUserDict()
{
    SetEncoding(Encoding::UTF8);
    SetKind(DictKind::User);
    SetLanguages(kUserDictLanguage, kUserDictLanguage);
    mEntryCount = UserDictList::sharedInstance()->count();
    SetIndexed(true);
    std::strncpy(mName, "UserDict", kNameSize - 1);
}

CUserDict::~CUserDict() = default;

int32_t CUserDict::Search(const unsigned char* query, CStyleTextHandler& output, CProgressT*,
    int16_t* fit, int64_t* total, const SearchSettings& settings, bool*)
{
    // The query's first byte is its length and the text follows, so it holds at most 255 bytes.
    const QString word = QString::fromUtf8(reinterpret_cast<const char*>(query + 1), query[0]);
    const int32_t found = UserDictList::sharedInstance()->findWord(word, &output, settings.mode);
    if (fit)
        *fit = query[0];
    if (total)
        *total = found;
    return found;
}

SearchResult CUserDict::FindEntries(
    const QString& query, CProgressT*, int16_t*, const SearchSettings& settings)
{
    SearchResult result = SearchResult::emptyList();
    Result row;
    // Fields not set below must read as zero.
    std::memset(&row, 0, sizeof row);
    row.dictID = GetStamp();
    // Only the low byte is kept: a query of 300 characters gives 44.
    row.fitLen = static_cast<int16_t>(query.size() & 0xFF);
    row.root = true;
    const int32_t found = UserDictList::sharedInstance()->findWord(query, nullptr, settings.mode);
    // Capped so that a large count cannot turn negative in 16 bits: 40000 becomes 32767.
    row.items = static_cast<int16_t>(std::min<int32_t>(found, INT16_MAX));
    // The fit and the level are set even when no row is added.
    result.fit = countFitCharacters(query, kMaxFitCharacters);
    result.rows->SetLevel(result.fit);
    if (found > 0)
        result.rows->AddRow(row);
    return result;
}

bool CUserDict::HasWord(const QString& word, const SearchSettings&)
{
    return UserDictList::sharedInstance()->hasWord(word);
}

int32_t CUserDict::GetStamp()
{
    // The mutex is not recursive, so nothing reached from the base call may call this override
    // again.
    const std::lock_guard lock(mStampLock);
    return CZDict::GetStamp();
}

const char* CUserDict::GetDataPath() const
{
    const std::string path = UserDictList::sharedInstance()->pathToDict().toStdString();
    if (path.empty())
        return nullptr;
    const std::lock_guard lock(mModelPathsLock);
    // A set never moves its elements, and a path already present is returned as it is, so the
    // pointer lasts as long as this object.
    return mModelPaths.insert(path).first->c_str();
}

int64_t CUserDict::GetDataSize()
{
    const char* path = GetDataPath();
    return path ? QFileInfo(QString::fromUtf8(path)).size() : 0;
}

std::vector<std::string> CUserDict::ExportFiles()
{
    return PresentDataFiles({ "" });
}

int CUserDict::MakeIndex(CProgressT*)
{
    return 1;
}

const char* CUserDict::GetText(int64_t& length)
{
    length = 0;
    return "";
}

int32_t CUserDict::SearchUnicode(
    const QString&, CProgressT*, CUniBuffer&, int16_t*, const SearchSettings&)
{
    return 0;
}
