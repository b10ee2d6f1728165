#pragma once

// The page that lists scraped dictionary links, and the names of the files kept in the data
// folder's "www" folder. The page is ours: every value from a listing goes in HTML-escaped,
// only http(s) addresses become links, and the page forbids scripts. Flags are the images of
// flagImageForLang, referenced by their file addresses.
//
//   htmlForLinks({ "https://h/x/eng-rus.tar.bz2#0=7=1.2MB" }, "stardict1")
//   // -> "... <h1>1 STARDICT1 dictionaries </h1> ... <img src=\"file:///.../us.png\"> ..."

#include <QString>
#include <QStringList>
#include <QUrl>

// A link with its annotation "#<source>=<target>=<size>" read back.
struct DictLink {
    QUrl address; // without the annotation
    int source = -1;
    int target = -1;
    QString size;
};
DictLink parseDictLink(const QString& link);

// The list page of the links, titled with the key; empty for no links.
QString htmlForLinks(const QStringList& links, const QString& key);

// The name of a fetched page's copy: "<host>\<path>", ".html" added when the path's last part
// has no extension, every '/' a '\': one file name, never a path.
// "https://h/pub/nihongo/" -> "h\\pub\nihongo.html" (the host, a backslash, the path)
QString pageCopyFileName(const QUrl& url);
