#include "dictmanager/install/DictionaryFileInstall.h"

#include <array>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "dictmanager/archive/DictNfo.h"
#include "dictmanager/install/ArchiveInstall.h"
#include "dictmanager/install/DictionarySniffing.h"
#include "dictmanager/install/DownloadInstaller.h"
#include "dictmanager/install/InstallLogging.h"
#include "dictmanager/install/PackedStream.h"
#include "dictmanager/install/TarExtraction.h"
#include "dictmanager/install/UnpackedCopy.h"
#include "dictset/DictCenter.h"
#include "dictset/InstallAlerts.h"
#include "engine/dict/TextFileConversion.h"
#include "engine/names/DictKinds.h"
#include "formats/udict/BjrdConversion.h"
#include "japanese/EncodingConversion.h"
#include "japanese/EncodingDetection.h"
#include "japanese/FileEncodingConversion.h"
#include "util/files/DataFolder.h"
#include "util/files/FileConverters.h"
#include "util/files/FileManagerUtils.h"
#include "util/process/MainThreadGate.h"

namespace {

constexpr int kSampleSize = 4096;

QByteArray bytes(const QString& text)
{
    return text.toUtf8();
}

bool isAutomatic(CFStringEncoding encoding)
{
    return encoding == 0xFFFF || encoding == Encoding::DetectAutomatically;
}

// The path without its last extension, plus the suffix: "x.dsl" + "dsl8" -> "x.dsl8".
QString withSuffix(const QString& path, const QString& suffix)
{
    const QFileInfo info(path);
    return QDir(info.path()).filePath(info.completeBaseName() + QLatin1Char('.') + suffix);
}

QByteArray sampleOf(const QString& path)
{
    std::array<char, kSampleSize> buffer {};
    const int64_t read = readFileText(bytes(path).constData(), buffer.data(), kSampleSize);
    return read > 0 ? QByteArray(buffer.data(), static_cast<int>(read)) : QByteArray();
}

// The extension a text dictionary of no known kind gets from its encoding; empty for one
// that is converted to UTF-8 first.
QString suffixOfEncoding(CFStringEncoding encoding)
{
    switch (encoding) {
    case Encoding::MacJapanese:
    case Encoding::ShiftJISX0213:
    case Encoding::ShiftJIS:
        return QStringLiteral("sjs");
    case Encoding::MacCyrillic:
        return QStringLiteral("cyr");
    case Encoding::EUCJP:
        return QStringLiteral("euc");
    case Encoding::UTF8:
        return QStringLiteral("utf8");
    default:
        return {};
    }
}

// A UTF-16 file as UTF-8, apart ("x.dsl" -> "x.dsl8", others "x.utf8").
std::optional<UnpackedCopy> convertedFromUtf16(const QString& path, CFStringEncoding encoding)
{
    const bool dsl
        = QFileInfo(path).suffix().compare(QLatin1String("dsl"), Qt::CaseInsensitive) == 0;
    const QString name
        = QFileInfo(withSuffix(path, dsl ? QStringLiteral("dsl8") : QStringLiteral("utf8")))
              .fileName();
    return UnpackedCopy::made(name, [&](const QString& target) {
        return convertUnicodeFile(bytes(path).constData(), encoding, bytes(target).constData(),
                   Encoding::UTF8, nullptr, nullptr)
            == 0;
    });
}

// The file is installed from the copy's path; the copy goes to the service only with the file,
// so that a question answered with Cancel or a refusal removes it here.
bool installTextDictionary(
    DictCenter& center, UnpackedCopy& copy, const QString& name, CFStringEncoding encoding)
{
    const QString& path = copy.path();
    const QByteArray nameBytes = bytes(name);
    if (dictKindFromEdictName(nameBytes.constData()) != DictKind::Unknown
        || dictKindFromFileName(nameBytes.constData()) != DictKind::Unknown)
        return center.canInstallDict(name)
            && center.installDict(path, name, nullptr, copy.handOver());

    const QString suffix = suffixOfEncoding(encoding);
    if (!suffix.isEmpty()) {
        return center.installDict(
            path, QFileInfo(withSuffix(path, suffix)).fileName(), nullptr, copy.handOver());
    }
    const QString converted
        = QDir(QString::fromStdString(gDictsFolder)).filePath(QFileInfo(path).fileName() + ".utf8");
    if (convertTextFile(
            bytes(path).constData(), encoding, bytes(converted).constData(), Encoding::UTF8)
        != TextFileConversion::kOK) {
        showInstallRefusal(
            path, QT_TRANSLATE_NOOP("Yomira", "Its text could not be converted to UTF-8."));
        return false;
    }
    return center.installDict(converted, QFileInfo(converted).fileName(), nullptr);
}

// A dictionary of the kind is read with files beside its own: a StarDict or dictd data file
// with its index, an EPWING catalog with its book.
bool comesWithOtherFiles(DictKindCode kind)
{
    return kind == DictKind::StarDict || kind == kStarDictWithIndex || kind == kEpwingBookKind;
}

bool isBzip2OrXzName(const QString& path)
{
    const std::optional<StreamPacking> packing = streamPackingOfName(path);
    return packing == StreamPacking::Bzip2 || packing == StreamPacking::Xz;
}

// The user's choice, for the dictionary to open the file in it.
void rememberChosenEncoding(const QString& path, CFStringEncoding encoding)
{
    DictNfoRegistry registry;
    readDictNfo(registry);
    if (setDictNfoEntry(registry, bytes(path).constData(), encoding, "en", "jp") < 0)
        qCWarning(lcDictInstall) << "Could not note the encoding of" << path << "in dict.nfo";
}

} // namespace

std::optional<UnpackedCopy> unpackDictionaryFile(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    if (QFileInfo(path).fileName().contains(QLatin1String("bjrd"), Qt::CaseInsensitive)) {
        return UnpackedCopy::made(QFileInfo(withSuffix(path, QStringLiteral("utf8"))).fileName(),
            [&](const QString& target) {
                return convertBjrdFile(bytes(path).constData(), bytes(target).constData()) == 0;
            });
    }
    return UnpackedCopy::of(path);
}

bool installEpwingBook(DictCenter& center, const QString& bookFolder)
{
    if (!hasCatalogsFile(bookFolder))
        return false;
    const QString epwing = QDir(QString::fromStdString(gDictsFolder)).filePath("epwing");
    const QString target = QDir(epwing).filePath(QDir(bookFolder).dirName());
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        confirmAlert(
            bytes(QStringLiteral("A '%1' dictionary already exist").arg(bookFolder)).constData(),
            nullptr, nullptr);
        return false;
    }
    if (!QDir().mkpath(epwing) || !copyFileOrFolder(bookFolder, target))
        return false;
    bool loaded = false;
    MainThreadGate mainThread;
    mainThread.run([&] { loaded = center.owner().LoadEpwingBook(target); });
    if (!loaded) {
        qCWarning(lcDictInstall) << "No EPWING book in" << bookFolder;
        FileManagerAdditions::removeDirectoryAtPath(target);
    }
    return loaded;
}

bool installDictionaryFile(DictCenter& center, const DictionaryFileChoice& choice)
{
    const QString& chosen = choice.path;
    const QFileInfo chosenInfo(chosen);
    const QString chosenSuffix = chosenInfo.suffix().toLower();
    if (chosenInfo.fileName().compare(QLatin1String("catalogs"), Qt::CaseInsensitive) == 0)
        return installEpwingBook(center, chosenInfo.path());
    // Before the StarDict files: a packed tar named after a StarDict dictionary is none. The
    // content tells a tar whose name does not ("x.tar-1.gz"); a ".bz2" or ".xz" that holds none
    // packs one file, unpacked below.
    if (isTarArchive(chosen)) {
        return chosenSuffix == QLatin1String("bz2")
                && chosenInfo.fileName().startsWith(QLatin1String("stardict"), Qt::CaseInsensitive)
            ? installStarDictArchive(center, chosen)
            : installDictionaryArchive(center, chosen);
    }
    // A dictionary of several files (a StarDict one, dictd files, an EPWING book) leaves its zip
    // whole; a file of its own goes on as the unpacked copy below.
    if (const std::optional<ZippedDictionary> zipped = zippedDictionary(chosen);
        zipped && comesWithOtherFiles(zipped->kind))
        return installDictionaryArchive(center, chosen);
    if (isStarDictFolder(chosen))
        return installStarDictFiles(center, chosen);

    std::optional<UnpackedCopy> unpacked = unpackDictionaryFile(chosen);
    if (!unpacked)
        return false;
    QString path = unpacked->path();
    QString name = QFileInfo(path).fileName();
    if (dictKindFromFileName(bytes(name).constData()) == DictKind::Dictd)
        return center.canInstallDict(name)
            && center.installDict(path, name, nullptr, unpacked->handOver());

    // The panel's sample is of the file chosen; a file unpacked or converted from it gives its
    // own (archives show no preview, and a ".xz" is previewed packed).
    const QByteArray sample
        = choice.sample.isEmpty() || path != chosen ? sampleOf(path) : choice.sample;
    const CFStringEncoding detected = detectBytesEncoding(sample.constData(), sample.size());
    CFStringEncoding encoding = isAutomatic(choice.encoding) ? detected : choice.encoding;
    // Still packed, it goes to an unpacker below; anything else is read as text.
    static const QStringList packed { "bz2", "gz", "xz", "zip" };
    if (!packed.contains(QFileInfo(path).suffix().toLower())) {
        if (const char* reason = notDictionaryTextReason(path, encoding)) {
            // The panel lets every bzip2 or xz stream through, since what it holds shows only
            // once unpacked: one whose name tells no dictionary either is refused here as the
            // panel refuses such a file.
            if (isBzip2OrXzName(chosen) && archivedFileKind(name, {}) == kNoDictionary)
                showNotInstallable(chosen);
            else
                showInstallRefusal(chosen, reason);
            return false;
        }
    }
    if (encoding != detected)
        rememberChosenEncoding(path, encoding);
    if (isUTF16Encoding(encoding)) {
        std::optional<UnpackedCopy> converted = convertedFromUtf16(path, encoding);
        if (!converted) {
            showInstallRefusal(
                chosen, QT_TRANSLATE_NOOP("Yomira", "Its UTF-16 text could not be converted."));
            return false;
        }
        unpacked = std::move(converted);
        path = unpacked->path();
        name = QFileInfo(path).fileName();
        encoding = Encoding::UTF8;
    }
    encoding = encodingFromFileSuffix(bytes(path).constData(), encoding);

    const QString suffix = QFileInfo(path).suffix().toLower();
    // Packed twice ("edict.bz2" in a zip): what it holds decides, as when it is chosen.
    if (isBzip2OrXzName(path))
        return installDictionaryFile(center, { path, choice.encoding, {} });
    if (suffix == QLatin1String("xdxf"))
        return center.canInstallDict(name)
            && center.installDict(path, name, nullptr, unpacked->handOver());
    if (suffix == QLatin1String("gz") || suffix == QLatin1String("zip"))
        return DownloadInstaller(center).handleEDICT(path, name, encoding);
    return installTextDictionary(center, *unpacked, name, encoding);
}
