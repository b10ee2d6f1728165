#include "app/PluginRequest.h"

#include <algorithm>
#include <array>

#include <QTextDocument>

#include "dictset/DictCenter.h"
#include "documents/StyleConverter.h"
#include "engine/StyleTextHandler.h"
#include "util/process/Defaults.h"

namespace {

constexpr int64_t kResultsCapacity = 0x20000;
constexpr int64_t kResultsRuns = 10000;
// A reply travels inside the caller's window: a short list is enough there.
constexpr int16_t kReplyEntryLimit = 20;

// The active flags, put back when the request is done: the main window's search may switch on
// the dictionaries that found something.
class KeptActivation {
public:
    explicit KeptActivation(DictCenter& center)
        : mCenter(center)
    {
        mCenter.dictStatus(mActive);
    }
    ~KeptActivation() { mCenter.setDictStatus(mActive); }
    KeptActivation(const KeptActivation&) = delete;
    KeptActivation& operator=(const KeptActivation&) = delete;

private:
    DictCenter& mCenter;
    std::array<int16_t, CDictOwner::kMaxDicts> mActive {};
};

} // namespace

PluginRequestHandler::PluginRequestHandler(DictCenter& center, Search search)
    : mCenter(center)
    , mSearch(std::move(search))
{
    if (!mSearch) {
        mSearch = [this](const SearchRequest& request, CStyleTextHandler& output) {
            return mCenter.doSearch(request, output, nullptr);
        };
    }
}

std::optional<QString> PluginRequestHandler::searchResults(const SearchRequest& request)
{
    CStyleTextHandler output(kResultsCapacity, kResultsRuns);
    if (mSearch(request, output) <= 0 || output.GetLength() == 0)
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

    const KeptActivation kept(mCenter);
    // Plug-in look-ups always keep to the dictionaries of the word's language.
    SearchRequest request = SearchRequest::fromUser(word, true);

    QVariantMap reply;
    switch (mode) {
    case PluginMode::ShowInMainWindow:
        if (showInMainWindow)
            showInMainWindow(word);
        break;
    case PluginMode::ReplyToCaller: {
        request.settings.maxEntries = std::min(request.settings.maxEntries, kReplyEntryLimit);
        request.settings.format.plainBookText = true;
        if (const std::optional<QString> html = searchResults(request)) {
            reply.insert(QLatin1String(kReplyResultsKey), *html);
            if (parentWindow.isValid())
                reply.insert(QLatin1String(kRequestParentWindowKey), parentWindow.toString());
        }
        break;
    }
    case PluginMode::ShowInTranslator:
        if (const std::optional<QString> html = searchResults(request); html && showInTranslator)
            showInTranslator(*html);
        break;
    }
    return reply;
}
