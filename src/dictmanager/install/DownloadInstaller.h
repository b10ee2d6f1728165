#pragma once

// Recognises the dictionaries that finished downloads bring (XDXF archives, dictd ".dic.dz"
// files, files of the EDICT family, StarDict archives) and installs them through the dictionary
// service; the files of the EDICT archive and StarDict archives install as the main window's
// install command installs the file, which uses the EDICT installer here too. A download counts
// as coming from the EDICT archive or the XDXF repository only when its URL's host is one of
// the hosts in the settings ("downloads:edictHosts", "downloads:xdxfHosts", plus the host of
// "MonashURL"). Any thread: questions and alerts run on the main thread.
//
//   DownloadInstaller downloads(DictCenter::sharedInstance());
//   downloads.handleDictionary(QUrl("http://ftp.edrdg.org/pub/Nihongo/edict.gz"), "/dl/edict.gz");

#include <QString>
#include <QStringList>
#include <QUrl>

#include "japanese/EncodingTable.h"

class DictCenter;

class DownloadInstaller {
public:
    explicit DownloadInstaller(DictCenter& dictionaries)
        : mDictionaries(dictionaries)
    {
    }

    // False for a page (".htm", ".html"), while "dict:autoInstall" is off, and for anything no
    // installer recognises; else the installer's answer. A StarDict archive is one whose
    // address holds "star" and whose name is a tar's (".tar", ".tar.gz", ".tar.bz2", ".tar.xz"),
    // or whose file is a tar by its name or content (isTarArchive).
    bool handleDictionary(const QUrl& url, const QString& path);
    // A ".tar.bz2" XDXF archive (unpacked apart, its "dict.xdxf" member extracted into the
    // Dicts folder under its folder's name) or an ".xdxf" file, packed (".xdxf.gz", unpacked
    // apart) or not, installed under the file name the download was offered under without a
    // final ".gz" (the stored file's when that is no ".xdxf"), so that a second download asks
    // to replace the first. The install is asked for; an alert says why anything else is not
    // installed.
    bool handleXDXF(const QString& path, const QString& fileName);
    // A dictd ".dic.dz" file, plain or packed in ".gz" (unpacked apart), installed under the
    // file name without a final ".gz".
    bool handleDIC(const QString& path, const QString& fileName);
    // An EDICT-family file, plain, ".gz" or ".zip" (unpacked apart, see UnpackedCopy),
    // installed under the file name without its archive extension. The encoding comes from the
    // name and kind; the given one is not consulted.
    bool handleEDICT(const QString& path, const QString& fileName, CFStringEncoding encoding);
    // The name gives a dictionary kind.
    static bool isDictionary(const QString& path);
    // "...xdxf.tar.bz2", or a ".gz" or ".zip" whose name without it is a dictionary.
    static bool isCompressedDictionary(const QString& path);

    // The hosts whose downloads count as the EDICT archive's and the XDXF repository's.
    static QStringList edictHosts();
    static QStringList xdxfHosts();

private:
    DictCenter& mDictionaries;
};
