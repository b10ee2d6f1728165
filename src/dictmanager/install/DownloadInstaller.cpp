/*
 * Decides whether a finished download is a dictionary to install and hands it to the installer for
 * its form. handleDictionary is the gate: it weighs the settings, the host and the address, then
 * passes XDXF and ".dic.dz" downloads to their own handlers and the rest to installDictionaryFile,
 * which may come back through handleEDICT. The handlers ask canInstallDict as soon as the
 * dictionary's name is known, and installDict comes last. The host lists are worked out from the
 * settings at each call, not cached here.
 */
#include "dictmanager/install/DownloadInstaller.h"

#include <QDir>
#include <QFileInfo>

#include "dictmanager/install/DictionaryFileInstall.h"
#include "dictmanager/install/InstallLogging.h"
#include "dictmanager/install/TarExtraction.h"
#include "dictmanager/install/TarMember.h"
#include "dictmanager/install/UnpackedCopy.h"
#include "dictset/DictCenter.h"
#include "dictset/InstallAlerts.h"
#include "engine/names/DictKinds.h"
#include "util/files/Bzip2Data.h"
#include "util/files/DataFolder.h"
#include "util/process/Defaults.h"

namespace {

const QStringList kDefaultEdictHosts { QStringLiteral("ftp.edrdg.org"),
    QStringLiteral("www.edrdg.org") };
const QStringList kDefaultXdxfHosts { QStringLiteral("downloads.sourceforge.net") };

QByteArray bytes(const QString& text)
{
    return text.toUtf8();
}

bool endsWithNoCase(const QString& text, const char* suffix)
{
    return text.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

QString withoutSuffix(const QString& text, const char* suffix)
{
    return endsWithNoCase(text, suffix) ? text.chopped(static_cast<int>(qstrlen(suffix))) : text;
}

// The hosts of a list setting, or the defaults while it is unset.
QStringList hostsOf(const QString& key, const QStringList& defaults)
{
    // Any valid stored value replaces the defaults whole; one made of blanks leaves no host at
    // all.
    const QVariant stored = defaultsObjectForKey(key);
    QStringList hosts = stored.isValid() ? stored.toStringList() : defaults;
    for (QString& host : hosts)
        host = host.trimmed().toLower();
    hosts.removeAll(QString());
    return hosts;
}

// An exact match, so a subdomain needs its own entry. The list must be in lower case already, as
// hostsOf makes it.
bool hasHost(const QUrl& url, const QStringList& hosts)
{
    return !url.host().isEmpty() && hosts.contains(url.host().toLower());
}

} // namespace

QStringList DownloadInstaller::edictHosts()
{
    QStringList hosts = hostsOf(QStringLiteral("downloads:edictHosts"), kDefaultEdictHosts);
    // An unset setting runs through as an empty address with an empty host, and nothing is added.
    // A host found here joins the list even when a stored setting replaced the defaults.
    const QString monash
        = QUrl(defaultsObjectForKey(QStringLiteral("MonashURL")).toString()).host().toLower();
    if (!monash.isEmpty())
        hosts << monash;
    return hosts;
}

QStringList DownloadInstaller::xdxfHosts()
{
    return hostsOf(QStringLiteral("downloads:xdxfHosts"), kDefaultXdxfHosts);
}

bool DownloadInstaller::handleDictionary(const QUrl& url, const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    if (path.isEmpty() || suffix == QLatin1String("htm") || suffix == QLatin1String("html")
        || !storedOrDefaultBool(QStringLiteral("dict:autoInstall"), true))
        return false;
    const QString address = url.toString();
    const QString name = url.fileName();
    if (hasHost(url, xdxfHosts()) && url.path().contains(QLatin1String("/xdxf/")))
        return handleXDXF(path, name);
    if (address.contains(QLatin1String(".dic.dz"), Qt::CaseInsensitive))
        return handleDIC(path, name);
    // A known name is not enough: the download must also come from one of the EDICT hosts. Names
    // starting with "buddhdic" are let in by that prefix.
    const bool fromEdictArchive
        = (isKnownDictionaryFileName(bytes(name).constData())
              || name.startsWith(QLatin1String("buddhdic"), Qt::CaseInsensitive))
        && hasHost(url, edictHosts());
    const bool starDictArchive = address.contains(QLatin1String("star"), Qt::CaseInsensitive)
        && (isTarArchiveName(name) || isTarArchive(path));
    if (!fromEdictArchive && !starDictArchive)
        return false;
    // The file decides how it installs, as for the install command: an EDICT-family name can
    // be a StarDict archive's ("stardict-...").
    return installDictionaryFile(mDictionaries, { path, Encoding::DetectAutomatically, {} });
}

bool DownloadInstaller::handleXDXF(const QString& givenPath, const QString& givenName)
{
    // Only the text of the path is cut here; the file may still lie under givenPath with its
    // ".gz", which is why both are tried below.
    const QString path = withoutSuffix(givenPath, ".gz");
    if (path.isEmpty())
        return false;
    if (endsWithNoCase(path, ".xdxf")) {
        // A second download is stored under a numbered name: it goes in the first one's place.
        const QString offered = withoutSuffix(givenName, ".gz");
        // givenPath "/dl/a-2.xdxf.gz" with givenName "a.xdxf.gz" installs as "a.xdxf"; a givenName
        // that is no ".xdxf" gives "a-2.xdxf".
        const QString name
            = endsWithNoCase(offered, ".xdxf") ? offered : QFileInfo(path).fileName();
        if (!mDictionaries.canInstallDict(name))
            return false;
        // The browser keeps a download packed as the server sent it; pasted ones come unpacked.
        std::optional<UnpackedCopy> file
            = UnpackedCopy::of(QFileInfo::exists(givenPath) ? givenPath : path);
        return file && mDictionaries.installDict(file->path(), name, nullptr, file->handOver());
    }
    // Names the file as downloaded, not the unpacked copy, and returns false so that its result
    // can be returned directly.
    const auto refused = [&givenPath](const char* reason) {
        showInstallRefusal(givenPath, reason);
        return false;
    };
    const char* const unpackingFailed
        = QT_TRANSLATE_NOOP("Yomira", "The archive could not be unpacked.");
    if (!endsWithNoCase(path, ".tar.bz2"))
        return refused(
            QT_TRANSLATE_NOOP("Yomira", "It is neither an XDXF file nor an XDXF archive."));
    // Unpacked apart: the downloads folder may hold a file of the tar's name.
    const std::optional<UnpackedCopy> tar
        = UnpackedCopy::made(QFileInfo(path.chopped(4)).fileName(),
            [&](const QString& target) { return BZIP::decompressBzip2File(path, target) >= 0; });
    if (!tar)
        return refused(unpackingFailed);
    // A tar member's data follows its 512-byte header, so offset 0 cannot belong to a real member
    // and stands for none found.
    const XdxfTarMember member = findXdxfTarMember(tar->path());
    if (member.dataOffset == 0)
        return refused(QT_TRANSLATE_NOOP("Yomira", "The archive holds no XDXF dictionary."));
    const QString destination
        = QDir(QString::fromStdString(gDictsFolder)).filePath(QString::fromStdString(member.name));
    // Asked only now, since the name comes from inside the archive, but still before the
    // extraction writes to the destination.
    if (!mDictionaries.canInstallDict(destination))
        return false;
    if (!extractTarMember(tar->path(), destination, member.dataOffset))
        return refused(unpackingFailed);
    // The file is already at its destination, so there is no copy to hand over.
    return mDictionaries.installDict(destination, {}, nullptr);
}

bool DownloadInstaller::handleDIC(const QString& path, const QString& givenName)
{
    // Only ".gz" is cut: "x.dic.dz.gz" becomes "x.dic.dz", which keeps its ".dz".
    const QString name = withoutSuffix(givenName, ".gz");
    if (!mDictionaries.canInstallDict(name))
        return false;
    // The browser keeps a download packed as the server sent it: unpacked apart, with an alert
    // when that fails.
    std::optional<UnpackedCopy> file = UnpackedCopy::of(path);
    return file && mDictionaries.installDict(file->path(), name, nullptr, file->handOver());
}

bool DownloadInstaller::handleEDICT(
    const QString& givenPath, const QString& givenName, CFStringEncoding /*encoding*/)
{
    if (givenPath.isEmpty())
        return false;
    // Drops the packing from the name alone: "edict.gz" is asked about and installed as "edict".
    // Asking before unpacking means a refusal costs no work.
    const QString name = DictCenter::isArchivePath(givenName)
        ? givenName.left(givenName.lastIndexOf(QLatin1Char('.')))
        : givenName;
    if (!mDictionaries.canInstallDict(name))
        return false;
    std::optional<UnpackedCopy> file = UnpackedCopy::of(givenPath);
    // The installed dictionary detects its encoding when it opens.
    return file && mDictionaries.installDict(file->path(), name, nullptr, file->handOver());
}

bool DownloadInstaller::isDictionary(const QString& path)
{
    return dictKindFromFileName(bytes(path).constData()) != DictKind::Unknown;
}

bool DownloadInstaller::isCompressedDictionary(const QString& path)
{
    if (endsWithNoCase(path, "xdxf.tar.bz2"))
        return true;
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    if (suffix != QLatin1String("gz") && suffix != QLatin1String("zip"))
        return false;
    // "edict.gz" is judged as "edict": the extension goes with its dot, and the folder part is
    // left out.
    return isDictionary(info.fileName().chopped(suffix.size() + 1));
}
