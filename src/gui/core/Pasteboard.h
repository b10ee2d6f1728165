#pragma once

// Deciding whether selected, copied or dropped text is one word worth looking up, or web
// addresses to open: the text views, the clipboard monitor, the browser, the main window and
// the downloads window call these on the main thread.

#include <optional>

#include <QList>
#include <QString>
#include <QUrl>

class QMimeData;

// The lower-cased word to look up, or nothing: nothing for text longer than 63 units (before
// or after trimming delimiters), with '@' or '.', starting with a URL scheme ("http:/",
// "https:/", "ftp:/", "file:/"), of separators only, or across lines. Punctuation, symbols and
// word edges (quotes, brackets, 『 』 ...) are trimmed: "Hello," gives "hello", "『本』" gives
// "本", "a.b" and "!!!" nothing.
std::optional<QString> lookupWordFromText(const QString& text);
// lookupWordFromText of the clipboard's plain text.
std::optional<QString> lookupWordFromPasteboard();

// The data's URL when it holds one; otherwise its plain text, trimmed, when it begins with
// "http://" (case-sensitive; other schemes give nothing), percent-escaped: "http://x y" gives
// http://x%20y.
std::optional<QUrl> urlFromPasteboard(const QMimeData* data);
// urlFromPasteboard of data holding only the string.
std::optional<QUrl> urlFromPasteboardString(const QString& string);
// The web addresses (http and https; other schemes are refused) of text split at CRs, else at
// LFs, else at "<br>", parts that give none left out: "http://a\nftp://b\nhttps://c" gives
// http://a and https://c. With fewer than two parts, the web addresses of the data's URLs when
// it has URLs, else the text's; nothing when that gives none.
std::optional<QList<QUrl>> urlsFromPasteboard(const QMimeData* data);
