#pragma once

// How the browser turns what the user typed into somewhere to go: addresses, the "kvg" pages
// of the stroke-order drawings, the web search and translation addresses, the list of recent
// addresses, and the open action a link click asks for with its modifier keys.

#include <optional>

#include <QString>
#include <QUrl>

class QComboBox;

namespace BrowserNavigation {

// At most this many recent addresses in the URL field ("web:recentURLs").
inline constexpr int kMaxRecentURLs = 20;

// Typed text as a URL, or an empty URL. Percent escapes are read first; text without "://"
// needs a '.' and gets "http://" (when it begins with "www") or "http://www." in front.
// `shown`, when given, receives the text the URL field should show.
//   "example.com" -> "http://www.example.com", "ftp://a.b" -> itself, "foo" -> empty.
QUrl stringToURL(const QString& text, QString* shown = nullptr);

// The page of the stroke-order index a "kvg" address names: nothing when the text does not
// begin with "kvg" in any case; else the number after "kvg" and one more character ("kvg 12"
// 12, "kvg12" 2 as the "1" is that character), 0 when there is none or "kvg" is not in
// lower case.
std::optional<int> kvgPageOfText(const QString& text);

// The template with every "%@" replaced by the value, fully percent-encoded, so '&', '#' and
// '+' in the value stay in it.
QUrl addressFromTemplate(const QString& urlTemplate, const QString& value);
// The web search and translation templates ("web:searchTemplate", "TranslatorPrefix").
QString searchTemplate();
QString translatorTemplate();

// Whether the address is a page on the public web: http or https to a host that is not this
// machine or its local network. A web service may be told such an address; a file, a
// loopback or private address, or a host name without a dot would leave the machine.
//   "https://example.com/a" -> true; "file:///home/me/a.html", "http://192.168.1.2/",
//   "http://localhost:8080/", "http://printer.local/", "http://nas/" -> false.
bool isPublicWebAddress(const QUrl& address);
// The web translation of the page at the address (the translator template), or nothing for
// an address that is not on the public web.
std::optional<QUrl> webTranslationOf(const QString& address);

// Puts the address (trimmed) at the top of the combo box's items, moving an equal one there
// and dropping the last when `limit` is reached; the top item becomes the field's text.
void insertRecentURL(QComboBox& combo, const QString& address, int limit = kMaxRecentURLs);
// Stores the combo box's items under the key.
void saveRecentURLs(const QComboBox& combo, const QString& key);

// What a link click does.
enum class OpenAction { ThisWindow = 0, NewWindow = 3, NewWindowShift = 4, Download = 5 };
// Ctrl (the command key of this platform) opens a new window, Alt alone downloads, anything
// else, Alt with Shift among it, loads here.
OpenAction openActionForModifiers(Qt::KeyboardModifiers modifiers);

} // namespace BrowserNavigation
