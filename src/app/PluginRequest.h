#pragma once

// Look-up requests of the contextual-menu plug-in and of other programs, arriving over D-Bus.
// A request names the word under "NSStringPboardType" and may name the asking window under
// "yomiraYomiraParentWindowID"; the setting "plugin:translateIn" decides what happens:
//   0  the main window searches and shows the word (waits for the main window: nothing yet),
//   1  the results go back to the caller as HTML, in the method's reply,
//   2  the results are shown in the translator window (through the hook).
// The search's request has the language filter on and, in mode 1, at most 20 entries and the
// e-books' text as plain text; no process-wide setting changes. The active flags are put back
// afterwards on every path.
//
//   PluginRequestHandler handler(DictCenter::sharedInstance());
//   const QVariantMap reply = handler.handle(userInfo);

#include <functional>
#include <optional>

#include <QString>
#include <QVariantMap>

#include "engine/SearchRequest.h"

class CStyleTextHandler;
class DictCenter;

inline constexpr char kRequestWordKey[] = "NSStringPboardType";
inline constexpr char kRequestParentWindowKey[] = "yomiraYomiraParentWindowID";
inline constexpr char kReplyResultsKey[] = "yomiraMutableAttributedString";

// The plug-in's modes ("plugin:translateIn").
enum class PluginMode { ShowInMainWindow = 0, ReplyToCaller = 1, ShowInTranslator = 2 };

class PluginRequestHandler {
public:
    // Writes the results of the request into the handler; the number of entries found.
    using Search = std::function<int64_t(const SearchRequest& request, CStyleTextHandler& output)>;

    // Searches through the centre unless another search is given (tests).
    explicit PluginRequestHandler(DictCenter& center, Search search = {});

    // The reply: in mode 1 with results, the HTML under kReplyResultsKey and the parent window
    // when the request named one; otherwise empty.
    QVariantMap handle(const QVariantMap& userInfo);

    // Mode 0 and 2 hooks, set by the windows that show results; unset hooks do nothing.
    std::function<void(const QString& word)> showInMainWindow;
    std::function<void(const QString& html)> showInTranslator;

private:
    // The results of the request as HTML, or nothing when no dictionary knows the word.
    std::optional<QString> searchResults(const SearchRequest& request);

    DictCenter& mCenter;
    Search mSearch;
};
