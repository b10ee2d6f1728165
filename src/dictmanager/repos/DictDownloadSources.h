#pragma once

// Where the downloadable-dictionary pages come from. A key names a repository ("edict",
// "xdxf", "stardict1" to "stardict4"; "yomira://xdxf" gives "xdxf"); its index page is a
// setting with a default of ours, so a mirror or a test server can stand in:
//
//   "MonashURL"                        EDICT archive folder (its "00INDEX.html")
//   "downloads:xdxfListingURL"         XDXF dictionaries
//   "downloads:stardictFormListingURL" StarDict-form XDXF dictionaries (stardict1)
//   "downloads:stardictDataURL"        StarDict dictionary-data mirror (stardict2)
//   "downloads:stardictReleasesURL"    release listing of StarDict-form dictionaries (stardict3)
//   "downloads:stardictMirrorURL"      StarDict folder mirror (stardict4: no sub-pages)
//
//   pagesForKey("stardict1")  // -> the listing's "002e" ... "001" sub-folders, in order

#include <optional>

#include <QList>
#include <QString>
#include <QUrl>

// The key of what a caller passes: the last path component ("yomira://xdxf" gives "xdxf").
QString dictKeyFromString(const QString& keyOrUrl);

// The EDICT archive's folder: "MonashURL" when set, else ours.
QUrl edictArchiveFolderURL();
// The release listing of stardict3, whose pages have their own size cells.
QString stardictReleasesURL();

// The index page of the key; none for a key that names no repository.
std::optional<QUrl> dictIndexURLForKey(const QString& key);
// The pages fetched for the key, in order: the EDICT index page itself, or the key's
// sub-pages resolved against its index page. Empty when nothing is fetched ("stardict4").
QList<QUrl> pagesForKey(const QString& key);
