#pragma once

// Installing one dictionary file the user chose, whatever its form: a plain text dictionary in
// some encoding, an EDICT-family file, a dictd file, an XDXF file, a StarDict dictionary, an
// EPWING book (its catalog file), or any of these packed as ".gz", ".zip", ".bz2", ".xz" or
// ".tar". The name, extension and content decide the installer; an archive's own name need not
// tell what it holds ("pack.zip" holding "edict-zipped" installs "edict-zipped"). A ".bz2" or
// ".xz" holding a tar is an archive; one holding a single file installs it as that file would
// install, under the name without the extension ("edict.bz2" as "edict"). Runs on a worker:
// questions and alerts wait on the main thread.
//
//   installDictionaryFile(center, { "/dl/edict.gz", 0xF000, {} });
//   // -> unpacked apart, installed as the EDICT dictionary; /dl holds only edict.gz

#include <optional>

#include <QByteArray>
#include <QString>

#include "dictmanager/install/UnpackedCopy.h"
#include "japanese/EncodingTable.h"

class DictCenter;

struct DictionaryFileChoice {
    QString path;
    // The panel's encoding: 0xF000 or 0xFFFF to detect it.
    CFStringEncoding encoding = Encoding::DetectAutomatically;
    // The first bytes of the file as the panel previewed them; read from the file when empty.
    QByteArray sample;
};

// False when nothing was installed (declined, refused, or failed; an alert says why).
bool installDictionaryFile(DictCenter& center, const DictionaryFileChoice& choice);

// The file to install from the chosen one, made apart (see UnpackedCopy) so that nothing is
// left beside the user's file: a "bjrd" file converted to UTF-8, a ".gz", ".bz2" or ".xz"
// unpacked, a ".zip"'s dictionary file; any other taken as it is. Nothing, after an alert for
// an archive, when unpacking failed.
std::optional<UnpackedCopy> unpackDictionaryFile(const QString& path);

// Copies the book folder into the Dicts folder's "epwing" folder and loads its subbooks; false
// when it holds no catalog, a book of that name is there already (after an alert), or the copy
// or the loading failed.
bool installEpwingBook(DictCenter& center, const QString& bookFolder);
