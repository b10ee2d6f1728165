#include "app/PluginRequest.h"

#include <array>

#include <QTextDocument>

#include "dictset/DictCenter.h"
#include "documents/StyleConverter.h"
#include "engine/EngineGlobals.h"
#include "engine/PreferenceGlobals.h"
#include "engine/StyleTextHandler.h"
#include "formats/epwing/EBookContainer.h"
#include "util/process/Defaults.h"

namespace {

constexpr int64_t kResultsCapacity = 0x20000;
constexpr int64_t kResultsRuns = 10000;
// A reply travels inside the caller's window: a short list is enough there.
constexpr int16_t kReplyEntryLimit = 20;

// The search state a request changes, put back when the request is done.
class SavedSearchState {
public:
    explicit SavedSearchState(DictCenter& center)
        : mCenter(center)
        , mMaxReturnedEntries(gMaxReturnedEntries)
        , mUseLanguage(gUseLanguage)
        , mSearchTillSuccess(center.searchTillSuccess())
    {
        mCenter.dictStatus(mActive);
    }
    ~SavedSearchState()
    {
        mCenter.setDictStatus(mActive);
        gMaxReturnedEntries = mMaxReturnedEntries;
        gUseLanguage = mUseLanguage;
        mCenter.setSearchTillSuccess(mSearchTillSuccess);
    }
    SavedSearchState(const SavedSearchState&) = delete;
    SavedSearchState& operator=(const SavedSearchState&) = delete;

private:
    DictCenter& mCenter;
    std::array<int16_t, CDictOwner::kMaxDicts> mActive {};
    int16_t mMaxReturnedEntries;
    bool mUseLanguage;
    bool mSearchTillSuccess;
};

class EBookPlainText {
public:
    EBookPlainText()
        : mSaved(gEBPlainText.exchange(true))
    {
    }
    ~EBookPlainText() { gEBPlainText = mSaved; }
    EBookPlainText(const EBookPlainText&) = delete;
    EBookPlainText& operator=(const EBookPlainText&) = delete;

private:
    bool mSaved;
};

} // namespace

PluginRequestHandler::PluginRequestHandler(DictCenter& center, Search search)
    : mCenter(center)
    , mSearch(std::move(search))
{
    if (!mSearch) {
        mSearch = [this](const QString& word, CStyleTextHandler& output) {
            return mCenter.doSearch(word, output, nullptr);
        };
    }
}

std::optional<QString> PluginRequestHandler::searchResults(const QString& word)
{
    CStyleTextHandler output(kResultsCapacity, kResultsRuns);
    if (mSearch(word, output) <= 0 || output.GetLength() == 0)
        return std::nullopt;
    return StyleConverter::convertScrap(nullptr, output)->toHtml();
}

QVariantMap PluginRequestHandler::handle(const QVariantMap& userInfo)
{
    const QString word = userInfo.value(QLatin1String(kRequestWordKey)).toString();
    if (word.isEmpty())
        return {};
    const QVariant parentWindow = userInfo.value(QLatin1String(kRequestParentWindowKey));
    const auto mode
        = static_cast<PluginMode>(defaultsIntegerForKey(QStringLiteral("plugin:translateIn")));

    const SavedSearchState saved(mCenter);
    if (mode == PluginMode::ReplyToCaller && gMaxReturnedEntries > kReplyEntryLimit)
        gMaxReturnedEntries = kReplyEntryLimit;
    gUseLanguage = true;
    mCenter.setSearchTillSuccess(false);

    QVariantMap reply;
    switch (mode) {
    case PluginMode::ShowInMainWindow:
        if (showInMainWindow)
            showInMainWindow(word);
        break;
    case PluginMode::ReplyToCaller: {
        const EBookPlainText plainText;
        if (const std::optional<QString> html = searchResults(word)) {
            reply.insert(QLatin1String(kReplyResultsKey), *html);
            if (parentWindow.isValid())
                reply.insert(QLatin1String(kRequestParentWindowKey), parentWindow.toString());
        }
        break;
    }
    case PluginMode::ShowInTranslator:
        if (const std::optional<QString> html = searchResults(word); html && showInTranslator)
            showInTranslator(*html);
        break;
    }
    return reply;
}
