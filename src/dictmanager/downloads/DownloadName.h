#pragma once

// The names a download is written under. A name a server or an address suggests goes into a
// path, so only its last component is kept, without control characters; "", "." and ".."
// become "download". A ".dz.gz" name is stored as the ".dz" its decoded content is.
//
//   storedDownloadName("../../x")          // "x"
//   storedDownloadName("x.dict.dz.gz")     // "x.dict.dz"
//   isInDownloadWrapper("/dl/x.download/x") // true

#include <QString>

QString storedDownloadName(const QString& suggestedName);

// The suggested name's last component without control characters, trimmed; it may be "", "."
// or "..", which callers refuse or replace.
QString suggestedBaseName(const QString& suggestedName);

// The file lies directly inside a folder whose extension is "download".
bool isInDownloadWrapper(const QString& path);
