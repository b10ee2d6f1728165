#pragma once

// Addresses the user types or pastes, made into URL strings.

#include <optional>

#include <QByteArray>
#include <QString>

// A typed address as a URL string: trimmed; used as it is when it holds "://"; otherwise,
// when it holds ".", prefixed with "http://" when it begins with "www", else "http://www.";
// nothing without "://" and ".". Percent-escaped: "a.b" gives "http://www.a.b", "a b.c"
// "http://www.a%20b.c".
std::optional<QString> urlStringFromUserText(const QString& text);

// The UTF-8 of the text with every byte that may not stand in a URL escaped as %XX; the
// reserved characters (":/?#[]@!$&'()*+,;=") stay, and so do escapes already there ("%20"),
// while a '%' that starts none becomes "%25".
QByteArray percentEscapedURLString(const QString& text);
