// Installing, converting and re-indexing dictionary files.

#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "dictset/DictCenter.h"
#include "dictset/DictFileCopy.h"
#include "dictset/DictSetLogging.h"
#include "dictset/InstallAlerts.h"
#include "dictset/KanjiDictOfSet.h"
#include "engine/names/DictKinds.h"
#include "formats/stardict/DictdToStarDict.h"
#include "formats/stardict/StarDict.h"
#include "formats/udict/DslLayout.h"
#include "japanese/EncodingDetection.h"
#include "japanese/FileEncodingConversion.h"
#include "kanji/KanjiDict.h"
#include "util/files/DataFolder.h"
#include "util/files/FileManagerUtils.h"
#include "util/files/FilePaths.h"
#include "util/files/ReplacementFile.h"
#include "util/process/CancelToken.h"
#include "util/process/Progress.h"
#include "util/process/ThreadHandOff.h"
#include "util/process/UiBridge.h"
#include "util/text/YomiraText.h"

namespace {

constexpr int kExitAfterKanjidicFailure = 1;

QByteArray bytes(const QString& path)
{
    return path.toUtf8();
}

QString dictsFolder()
{
    return QString::fromStdString(gDictsFolder);
}

// The canonical path of the folder with a trailing '/': what a path inside it starts with.
QString canonicalFolderPrefix(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QString() : canonical + QLatin1Char('/');
}

// The destination of an installed file: a plain file name in the Dicts folder. A name with a
// folder part keeps only its last component; "", "." and ".." are refused, and so is a
// destination that would not lie directly in the Dicts folder.
QString destinationInDicts(const QString& name)
{
    const QString fileName = name.section(QLatin1Char('/'), -1);
    const QString folder = canonicalFolderPrefix(dictsFolder());
    if (folder.isEmpty() || fileName.isEmpty() || fileName == QLatin1String(".")
        || fileName == QLatin1String(".."))
        return {};
    const QString destination = QDir(dictsFolder()).filePath(fileName);
    if (canonicalFolderPrefix(QFileInfo(destination).absolutePath()) != folder)
        return {};
    return destination;
}

QString indexPathOf(const QString& path)
{
    return path + QLatin1String(".idxn");
}

void removeIfThere(const QString& path)
{
    if (QFileInfo::exists(path) && !QFile::remove(path))
        qCWarning(lcDictSet) << "Could not remove" << path;
}

// The source's modification time on the converted copy.
void keepModificationTime(const QString& source, const QString& copy)
{
    QFile file(copy);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)
        || !file.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime))
        qCWarning(lcDictSet) << "Could not keep the modification time of" << copy;
}

bool hasNoCaseSuffix(const QString& path, const char* suffix)
{
    return path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

// The dictd files of a ".dict.dz" source: its ".index" beside it, when there is no ".ifo".
QString dictdIndexOf(const QString& source)
{
    if (!hasNoCaseSuffix(source, ".dict.dz"))
        return {};
    const QString stem = source.left(source.size() - 8);
    if (QFileInfo::exists(stem + QLatin1String(".ifo")))
        return {};
    const QString index = stem + QLatin1String(".index");
    return QFileInfo::exists(index) ? index : QString();
}

// Whether the path lies below the folder, compared canonically.
bool liesBelow(const QString& path, const QString& folder)
{
    const QString prefix = canonicalFolderPrefix(folder);
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !prefix.isEmpty() && !canonical.isEmpty() && canonical.startsWith(prefix);
}

// Removes the folder a caller unpacked an archive into: only below the temporary folder, and
// only when the source came out of it.
void removeUnpackingFolder(const QString& source, const QString& folder)
{
    if (!folder.isEmpty() && liesBelow(source, folder) && liesBelow(folder, QDir::tempPath()))
        FileManagerAdditions::removeDirectoryAtPath(folder);
}

// The unpacking folder of an install, removed once the install is done with the source, unless
// a conversion thread takes it over.
class UnpackingFolder {
public:
    UnpackingFolder(QString source, QString folder)
        : mSource(std::move(source))
        , mFolder(std::move(folder))
    {
    }
    UnpackingFolder(const UnpackingFolder&) = delete;
    UnpackingFolder& operator=(const UnpackingFolder&) = delete;
    ~UnpackingFolder() { removeUnpackingFolder(mSource, mFolder); }

    void handOver() { mFolder.clear(); }

private:
    QString mSource;
    QString mFolder;
};

// The main window's bar, with its Cancel button, when a window has one; else a progress
// window of the job's own, which own keeps. Either way the user sees the job and can stop it.
CProgressT* reporterOfJob(
    std::unique_ptr<CProgressT>& own, const QString& title, const QString& status)
{
    if (CProgressT* bar = mainProgressBar())
        return bar;
    own = ProgressFactory::current()->create(title, status);
    return own.get();
}

} // namespace

bool DictCenter::isArchivePath(const QString& path)
{
    static const QStringList archiveExtensions { "zip", "bz2", "gz", "tar" };
    return archiveExtensions.contains(QFileInfo(path).suffix().toLower());
}

QString DictCenter::mainStarDictFileInFolder(const QString& folder)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
        if (name.contains(QLatin1String(".dict"), Qt::CaseInsensitive))
            return dir.filePath(name);
    }
    return {};
}

void DictCenter::failAlert(const QString& path)
{
    postToThreadOf(this, [path] { showInstallFailureAlert(bytes(path).constData(), nullptr); });
}

void DictCenter::successAlert(const QString& path)
{
    postToThreadOf(this, [path] { showInstallSuccessAlert(bytes(path).constData()); });
}

bool DictCenter::canInstallDict(const QString& path)
{
    const QByteArray utf8 = bytes(path);
    if (path.isEmpty() || dictKindFromFileName(utf8.constData()) == DictKind::Unknown)
        return false;
    if (mOwner->IsLoaded(utf8.constData()))
        return confirmReplaceDictionary(utf8.constData()) == kAlertFirstButton;
    return confirmInstallDictionary(utf8.constData()) == kAlertFirstButton;
}

bool DictCenter::copyIntoPlace(const QString& source, const QString& destination)
{
    std::string error;
    if (copyDictFile(bytes(source).toStdString(), bytes(destination).toStdString(), &error))
        return true;
    continueAfterCopyError(copyErrorMessage(QString::fromStdString(error), source, destination));
    return false;
}

void DictCenter::dropInstalled(const QString& destination)
{
    mMainThread.run([&] {
        const QByteArray path = bytes(destination);
        if (!mOwner->IsLoaded(path.constData()))
            return;
        removeIfThere(indexPathOf(destination));
        mOwner->DeleteDictFile(path.constData());
    });
}

void DictCenter::endInstall()
{
    if (--mInstalling > 0)
        return;
    postToThreadOf(this, [this] {
        if (std::exchange(mFolderChangeWaiting, false))
            folderIsChanged();
    });
}

bool DictCenter::installDict(const QString& sourcePath, const QString& name, CProgressT* progress,
    const QString& extractionFolder)
{
    ++mInstalling;
    // A part of the calling job: its panel's Cancel stops this install only, while cancelling
    // the job (quitting, the caller's own Cancel) stops it too.
    const CancelScope job { currentJobToken().child() };
    const struct Ending {
        DictCenter& center;
        ~Ending() { center.endInstall(); }
    } ending { *this };
    UnpackingFolder unpacking(sourcePath, extractionFolder);

    // Without a reporter most formats only open an index that exists.
    std::unique_ptr<CProgressT> ownProgress;
    if (!progress)
        progress = reporterOfJob(ownProgress, yomiraText("Indexing"), sourcePath);
    toMainWindows(WindowMessage::ClearInfo);
    mMainThread.run([&] { mOwner->SaveStatus(); });

    QString source = sourcePath;
    QString destination = destinationInDicts(name.isEmpty() ? sourcePath : name);
    if (source.contains(QLatin1String("Yomira/Dicts/stardict"), Qt::CaseInsensitive)) {
        // Already where it stays.
        source = destination = mainStarDictFileInFolder(sourcePath);
    }
    if (destination.isEmpty()) {
        qCWarning(lcDictSet) << "Refused to install" << sourcePath << "as" << name;
        showInstallFailureAlert(bytes(name.isEmpty() ? sourcePath : name).constData(), nullptr);
        return false;
    }
    if (!dictdIndexOf(source).isEmpty())
        return installDictd(source);

    const bool kanjidic = QFileInfo(destination)
                              .fileName()
                              .startsWith(QLatin1String("kanjidic"), Qt::CaseInsensitive);

    const bool dsl
        = QFileInfo(source).suffix().compare(QLatin1String("dsl"), Qt::CaseInsensitive) == 0;
    if (dsl)
        destination = destinationInDicts(QFileInfo(source).completeBaseName() + ".dsl8");
    if (dsl || dictKindFromFileName(bytes(destination).constData()) == DictKind::Dsl8) {
        // A DSL file comes in UTF-16 or UTF-8 with any line ends: it is installed in UTF-8, laid
        // out for reading, and only when its whole text could be read.
        std::string error;
        if (!writeReadableDslFile(
                bytes(source).toStdString(), bytes(destination).toStdString(), &error)) {
            qCWarning(lcDictSet) << "Could not install" << source << error.c_str();
            showInstallFailureAlert(bytes(source).constData(), error.c_str());
            return false;
        }
        source = destination;
    }
    if (kanjidic)
        return installKanjidic(source, destination, progress);

    if (source != destination) {
        if (!QFileInfo::exists(source)) {
            confirmAlert(source.isEmpty()
                    ? "installDict: can't find source file"
                    : bytes(QStringLiteral("File %1 does not exist").arg(source)).constData(),
                nullptr, nullptr);
            return false;
        }
        const QByteArray sourceBytes = bytes(source);
        const CFStringEncoding detected = detectFileEncoding(sourceBytes.constData());
        if (QFileInfo(source).fileName().startsWith(QLatin1String("wado"), Qt::CaseInsensitive)
            && detected != Encoding::ShiftJISX0213) {
            const QFileInfo target(destination);
            destination = target.absoluteDir().filePath(target.completeBaseName());
            dropInstalled(destination);
            ++mInstalling;
            unpacking.handOver();
            std::erase_if(mConversions,
                [](const Conversion& conversion) { return conversion.run.hasEnded(); });
            const CancelToken cancel;
            mConversions.push_back({ PoolCall(
                                         [this, source, destination, detected, extractionFolder] {
                                             convertAndCreate(
                                                 source, destination, detected, extractionFolder);
                                             endInstall();
                                         },
                                         cancel),
                cancel });
            return true;
        }
        if (!copyIntoPlace(source, destination))
            return false;
    }
    dropInstalled(destination);

    std::unique_ptr<CZDict> dict = mOwner->OpenDict(bytes(destination).constData());
    if (!dict) {
        failAlert(destination);
        return false;
    }
    if (dict->IsIndexed() || dict->MakeIndex(progress)) {
        mMainThread.run([&] {
            mOwner->AddDict(std::move(dict));
            mOwner->LoadStatus(nullptr, true);
            toMainWindows(WindowMessage::UpdateDictList);
            closeDownloadStatus(progress);
        });
        successAlert(destination);
        return true;
    }
    // Set aside as the indexer sets a failed file aside: the folder scan after the install
    // leaves it alone instead of indexing it again and naming it once more.
    mOwner->SetAsideFailed(*dict);
    failAlert(destination);
    return false;
}

bool DictCenter::installKanjidic(
    const QString& source, const QString& destination, CProgressT* progress)
{
    bool updated = false;
    TKanjiDict* kanjiDict = kanjiDictOf(*this);
    // The new text is built on this worker beside the loaded one, under a hidden name of its
    // own: searches go on reading the old text with its own offsets until the text and its
    // indexes take its place together, on the main thread, where the kanji panels read them.
    ReplacementFile staged(bytes(destination).toStdString());
    const std::string stagedPath = staged.TemporaryPath();
    if (kanjiDict && QFileInfo::exists(source) && staged.CopyFrom(bytes(source).toStdString())) {
        const std::unique_ptr<TKanjiDict> built
            = TKanjiDict::BuildApart(stagedPath.c_str(), progress);
        if (built) {
            mMainThread.run([&] {
                const DictChangeHold change(*kanjiDict);
                updated = built->MoveFilesTo(bytes(destination).constData());
                if (updated)
                    kanjiDict->AdoptIndex(*built);
            });
        }
    }
    for (const char* index : { ".idxn", ".idxl" })
        removeIfThere(QString::fromStdString(stagedPath + index));
    if (!updated) {
        confirmAlert("Fail to update kanjidic.\nYomira will quit now.\nTry to replace kanjidic "
                     "file manually.",
            "OK", nullptr);
        quitApplication(kExitAfterKanjidicFailure);
        return false;
    }
    successAlert(QStringLiteral("kanjiDict"));
    return true;
}

void DictCenter::kanjidicRebuilt(Indexer::KanjiOutcome outcome)
{
    if (outcome == Indexer::KanjiOutcome::Rebuilt) {
        toMainWindows(WindowMessage::SetStatus, yomiraText("Kanjidic is successfully re-indexed"));
    } else if (outcome == Indexer::KanjiOutcome::Failed) {
        confirmAlert("Fail to re-index kanjidic.\nYomira will quit now.\nTry to replace "
                     "kanjidic file manually.",
            "OK", nullptr);
        quitApplication(kExitAfterKanjidicFailure);
    }
}

bool DictCenter::installDictd(const QString& source)
{
    const QString index = dictdIndexOf(source);
    QDir().mkpath(QString::fromStdString(gStarDictFolder));
    const DictdConversion converted = convertDictdToStarDict(
        bytes(index).constData(), bytes(source).constData(), gStarDictFolder.c_str());
    if (!converted.ok) {
        qCWarning(lcDictSet) << "dictd conversion of" << source
                             << "failed:" << converted.error.c_str();
        showInstallFailureAlert(bytes(source).constData(), converted.error.c_str());
        return false;
    }
    return installStartDict(QString::fromStdString(converted.folder));
}

void DictCenter::convertAndCreate(const QString& source, const QString& destination,
    CFStringEncoding encoding, const QString& extractionFolder)
{
    const QByteArray sourceBytes = bytes(source);
    if (encoding == 0xFFFF || encoding == 0xF000)
        encoding = detectFileEncoding(sourceBytes.constData());
    dropInstalled(destination);
    std::unique_ptr<CProgressT> ownProgress;
    CProgressT* progress = reporterOfJob(ownProgress, yomiraText("Converting"), source);
    const bool converted
        = convertFileEncoding(sourceBytes.constData(), encoding, bytes(destination).constData(),
              Encoding::ShiftJISX0213, progress, "Converting to ShiftJIS_X0213...")
        == 0;
    ownProgress.reset();
    if (converted)
        keepModificationTime(source, destination);
    removeUnpackingFolder(source, extractionFolder);
    std::unique_ptr<CZDict> dict
        = converted ? mOwner->OpenDict(bytes(destination).constData()) : nullptr;
    if (!dict) {
        failAlert(destination);
        return;
    }
    dict->ClearIndexed(); // the indexer builds it with its reporter
    // Refused while the application quits: the file stays, and the next start indexes it.
    mMainThread.run([&] { mIndexer->initDict(std::move(dict), Indexer::Report::InstallAlert); });
}

bool DictCenter::installStartDict(const QString& givenPath)
{
    const QString path
        = QFileInfo(givenPath).isDir() ? mainStarDictFileInFolder(givenPath) : givenPath;
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        failAlert(path);
        return false;
    }
    auto dict = std::make_unique<StarDict>(bytes(path).constData());
    dict->MakeIndex(nullptr);
    mMainThread.run([&] {
        const QByteArray pathBytes = bytes(path);
        int position = mOwner->IndexOfFile(pathBytes.constData());
        if (position >= 0) {
            mOwner->DeleteDict(position);
            mOwner->AddDict(std::move(dict));
            mOwner->MoveDict(mOwner->Count() - 1, position);
        } else {
            mOwner->AddDict(std::move(dict));
            position = mOwner->Count() - 1;
        }
        toMainWindows(WindowMessage::SelectDict, {}, position);
        toMainWindows(WindowMessage::UpdateDictList);
    });
    successAlert(path);
    return true;
}

bool DictCenter::reIndex(const QString& path)
{
    const QByteArray pathBytes = bytes(path);
    if (QFileInfo(path).fileName().isEmpty())
        return false;
    CZDict* dict = mOwner->FindDict(fileNamePart(pathBytes.constData()));
    if (!dict)
        return false;
    {
        const DictChangeHold change(*dict);
        if (auto* starDict = dynamic_cast<StarDict*>(dict)) {
            starDict->initCatalog(true);
            return true;
        }
        char indexFile[2048];
        if (!dict->GetIndexFile(indexFile, sizeof indexFile))
            return false;
        removeIfThere(QString::fromUtf8(indexFile));
        dict->RemoveIndexFiles(); // and the line-index cache
    }
    if (dynamic_cast<TKanjiDict*>(dict)) {
        mIndexer->rebuildKanjidic(mOwner->SharedDict(mOwner->IndexOf(dict)));
        return true;
    }
    mIndexer->initDict(mOwner->RemoveAt(mOwner->IndexOf(dict)));
    return true;
}

bool DictCenter::canReIndexSet(const QList<int>& positions) const
{
    for (const int position : positions) {
        const CZDict* dict = mOwner->GetDict(position);
        if (dict && dict->GetKind() != DictKind::Epwing)
            return true;
    }
    return false;
}

bool DictCenter::reIndexSet(const QList<int>& positions)
{
    for (const int position : positions) {
        CZDict* dict = mOwner->GetDict(position);
        if (!dict || dict->GetKind() == DictKind::Epwing || dict->GetKind() == DictKind::StarDict)
            continue;
        if (dynamic_cast<TKanjiDict*>(dict)) {
            mIndexer->rebuildKanjidic(mOwner->SharedDict(position));
            continue;
        }
        const DictChangeHold change(*dict);
        dict->RemoveIndexFiles();
    }
    mIndexer->run();
    return true;
}
