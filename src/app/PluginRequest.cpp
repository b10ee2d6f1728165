#include "app/PluginRequest.h"

#include <algorithm>

#include <QTextDocument>

#include "dictset/DictCenter.h"
#include "dictset/DictSets.h"
#include "dictset/SearchService.h"
#include "documents/StyleConverter.h"
#include "engine/styled/StyleTextHandler.h"
#include "util/process/Defaults.h"
#include "util/text/PlainText.h"

namespace {

// A reply travels inside the caller's window: a short list is enough there.
constexpr int16_t kReplyEntryLimit = 20;

// The results as HTML, or nothing when no dictionary knows the word.
std::optional<QString> htmlOf(int64_t entries, const CStyleTextHandler& text)
{
    if (entries <= 0 || text.GetLength() == 0)
        return std::nullopt;
    // The markup holds no control character; the engine's marks in the text are none.
    return plainText(StyleConverter::convertStyledText(
        nullptr, text.GetText(), text.GetLength(), &text.GetRuns(), &text)
                         ->toHtml());
}

} // namespace

PluginRequestHandler::PluginRequestHandler(DictCenter& center, Search search)
    : mCenter(center)
    , mSearch(std::move(search))
{
    if (!mSearch)
        mSearch = [this](const SearchRequest& request, Done done) {
            searchOnService(request, std::move(done));
        };
}

PluginRequestHandler::~PluginRequestHandler()
{
    // No answer may arrive while the services go.
    mContext.reset();
    mServices.clear();
}

void PluginRequestHandler::searchOnService(const SearchRequest& request, Done done)
{
    SearchService* service
        = mServices.emplace_back(std::make_unique<SearchService>(mCenter.owner())).get();
    QObject::connect(service, &SearchService::styledFinished, mContext.get(),
        [this, service, done = std::move(done)](
            uint64_t, int64_t entries, const SearchService::StyledText& text) {
            done(entries, *text);
            // The service is still sending its signal: it goes at the next turn.
            QMetaObject::invokeMethod(
                mContext.get(),
                [this, service] {
                    std::erase_if(mServices, [service](const auto& s) { return s.get() == service; });
                },
                Qt::QueuedConnection);
        });
    service->submitStyled(request);
}

void PluginRequestHandler::handle(const QVariantMap& userInfo, Reply reply)
{
    // The set's dictionaries are chosen once it is loaded: a request made meanwhile waits.
    mCenter.whenLoaded(mContext.get(), [this, userInfo, reply = std::move(reply)]() mutable {
        handleLoaded(userInfo, std::move(reply));
    });
}

void PluginRequestHandler::handleLoaded(const QVariantMap& userInfo, Reply reply)
{
    const QString word = userInfo.value(QLatin1String(kRequestWordKey)).toString();
    if (word.isEmpty()) {
        reply({});
        return;
    }
    const QVariant parentWindow = userInfo.value(QLatin1String(kRequestParentWindowKey));
    const auto mode
        = static_cast<PluginMode>(defaultsIntegerForKey(QStringLiteral("plugin:translateIn")));

    // Plug-in look-ups always keep to the dictionaries of the word's language.
    SearchRequest request = SearchRequest::fromUser(word, true);
    request.readFromStart = true;
    const QString setName = QString::fromLatin1(kPluginSetName);
    if (const std::optional<QByteArray> set = DictSets::data(setName))
        request.chosenDictionaries = DictSets::dictsOfSet(mCenter.owner(), *set);
    switch (mode) {
    case PluginMode::ShowInMainWindow:
        if (loadTempSet)
            loadTempSet(setName);
        if (showInMainWindow)
            showInMainWindow(word);
        break;
    case PluginMode::ReplyToCaller:
        request.settings.maxEntries = std::min(request.settings.maxEntries, kReplyEntryLimit);
        request.settings.format.plainBookText = true;
        mSearch(request,
            [reply = std::move(reply), parentWindow](
                int64_t entries, const CStyleTextHandler& text) {
                QVariantMap answer;
                if (const std::optional<QString> html = htmlOf(entries, text)) {
                    answer.insert(QLatin1String(kReplyResultsKey), *html);
                    if (parentWindow.isValid())
                        answer.insert(
                            QLatin1String(kRequestParentWindowKey), parentWindow.toString());
                }
                reply(answer);
            });
        return;
    case PluginMode::ShowInTranslator:
        mSearch(request,
            [this, reply = std::move(reply)](int64_t entries, const CStyleTextHandler& text) {
                if (const std::optional<QString> html = htmlOf(entries, text);
                    html && showInTranslator)
                    showInTranslator(*html);
                reply({});
            });
        return;
    }
    reply({});
}
