#pragma once

// Look-up requests of the contextual-menu plug-in and of other programs, arriving over D-Bus.
// A request names the word under "NSStringPboardType" and may name the asking window under
// "yomiraYomiraParentWindowID"; the setting "plugin:translateIn" decides what happens:
//   0  the main window searches and shows the word,
//   1  the results go back to the caller as HTML, in the method's reply,
//   2  the results are shown in the translator window (through the hook).
// The search's request has the language filter on and, in mode 1, at most 20 entries and the
// e-books' text as plain text. When the user saved a dictionary set named "plugin", the
// request searches those dictionaries (in mode 0 the main window is asked to, loadTempSet);
// no process-wide setting or active flag changes, so the user's choice stays as it was. Each
// request searches off the main thread on its own, so two callers at once each get their own
// answer.
//
//   PluginRequestHandler handler(DictCenter::sharedInstance());
//   handler.handle(userInfo, [](const QVariantMap& reply) { ... });

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>
#include <QVariantMap>

#include "engine/dict/SearchRequest.h"

class CStyleTextHandler;
class DictCenter;
class SearchService;

inline constexpr char kRequestWordKey[] = "NSStringPboardType";
inline constexpr char kRequestParentWindowKey[] = "yomiraYomiraParentWindowID";
inline constexpr char kReplyResultsKey[] = "yomiraMutableAttributedString";

// The name of the dictionary set the plug-in's look-ups search.
inline constexpr char kPluginSetName[] = "plugin";

// The plug-in's modes ("plugin:translateIn").
enum class PluginMode { ShowInMainWindow = 0, ReplyToCaller = 1, ShowInTranslator = 2 };

class PluginRequestHandler {
public:
    // The results' text and the number of entries in it, once the search is done.
    using Done = std::function<void(int64_t entries, const CStyleTextHandler& text)>;
    // Starts the request's search; done runs on the calling thread when it is over.
    using Search = std::function<void(const SearchRequest& request, Done done)>;
    using Reply = std::function<void(const QVariantMap& reply)>;

    // Searches the centre's dictionaries on a search service of the request's own unless
    // another search is given (tests).
    explicit PluginRequestHandler(DictCenter& center, Search search = {});
    // Drops the searches still running: their replies never come.
    ~PluginRequestHandler();
    PluginRequestHandler(const PluginRequestHandler&) = delete;
    PluginRequestHandler& operator=(const PluginRequestHandler&) = delete;

    // Starts the request and returns at once (while the set loads, the request waits for its
    // end); reply gets, when the request is done, in mode 1 with results the HTML under
    // kReplyResultsKey and the parent window when the request named one; otherwise an empty
    // map.
    void handle(const QVariantMap& userInfo, Reply reply);

    // Mode 0 and 2 hooks, set by the windows that show results; unset hooks do nothing. In
    // mode 0 loadTempSet comes first, with the set's name, for the main window's next search.
    std::function<void(const QString& setName)> loadTempSet;
    std::function<void(const QString& word)> showInMainWindow;
    std::function<void(const QString& html)> showInTranslator;

private:
    // handle once the set is loaded.
    void handleLoaded(const QVariantMap& userInfo, Reply reply);
    // The default search: a service of its own for each request, gone once it answered.
    void searchOnService(const SearchRequest& request, Done done);

    DictCenter& mCenter;
    Search mSearch;
    std::vector<std::unique_ptr<SearchService>> mServices;
    // The context of the services' connections and clean-ups: gone first, with the handler.
    std::unique_ptr<QObject> mContext = std::make_unique<QObject>();
};
