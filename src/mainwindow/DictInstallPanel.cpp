/*
 * Lets the user choose a dictionary file in a modal panel, previews its text in the selected
 * encoding and starts the install job. A new selection and a change of encoding both lead to
 * setPreview. They share mPreviewSample, the first bytes of the selected file: a selection clears
 * and refills it, an encoding change decodes it again, and newDict passes it to the job along with
 * the path and encoding. The encoding menu and preview belong to the shared Encodings instance, so
 * newDict sets them up afresh for each panel.
 */
#include "mainwindow/DictInstallPanel.h"

#include <array>

#include <QDir>
#include <QFileInfo>

#include "dictmanager/DictionaryInstallJob.h"
#include "dictmanager/InstallPanel.h"
#include "dictmanager/install/DictionarySniffing.h"
#include "dictset/DictCenter.h"
#include "documents/MainWindowDocument.h"
#include "engine/names/DictNames.h"
#include "japanese/EncodingDetection.h"
#include "japanese/ScriptClasses.h"
#include "japanese/TextDecoding.h"
#include "japanese/gui/EncodingMenus.h"
#include "util/files/DataFolder.h"
#include "util/files/FileConverters.h"

namespace {

// In bytes; also the most that encoding detection here and the install job get to see as the
// sample.
constexpr int kPreviewSize = 4096;

bool isAutomatic(CFStringEncoding encoding)
{
    return encoding == 0xFFFF || encoding == Encoding::DetectAutomatically;
}

} // namespace

DictInstallPanel::DictInstallPanel(DictCenter& dictionaries, MainWindowDocument& window)
    : mDictionaries(dictionaries)
    , mWindow(window)
{
}

void DictInstallPanel::newDict(QWidget* parent)
{
    Encodings& encodings = Encodings::sharedInstance();
    // The member outlives the panel, so a sample from an earlier run must not reach the next job.
    mPreviewSample.clear();
    InstallPanel panel(
        parent, [this](const QString& path) { return shouldShowFilename(path); },
        [this](const QString& path) { return isValidFilename(path); });
    panel.setAccessory(encodings.createAccessoryView(&panel));
    // Selected before encodingChanged is connected, so this reset does not set off a preview.
    Encodings::selectEncoding(Encoding::DetectAutomatically, encodings.dictEncodingPopup());
    // The panel is the connection's context: when this local panel is destroyed the link to the
    // shared Encodings goes too, and repeated calls do not pile up handlers.
    connect(&encodings, &Encodings::encodingChanged, &panel, [this] { encodingChanged(); });
    connect(&panel, &QFileDialog::currentChanged, &panel,
        [this](const QString& path) { panelSelectionDidChange(path); });
    if (panel.exec() != QDialog::Accepted)
        return;
    const QString path = panel.selectedFiles().value(0);
    const CFStringEncoding encoding = encodings.accessoryEncoding();
    panel.hide();
    if (path.isEmpty())
        return;
    // Recordings leave by the signal alone: no job starts and the window's info is not cleared.
    if (holdsJLPTRecordings(path)) {
        emit audioArchiveChosen(path);
        return;
    }
    mWindow.clearInfo();
    auto* job = DictionaryInstallJob::start(mDictionaries, { path, encoding, mPreviewSample });
    connect(job, &DictionaryInstallJob::finished, this,
        &DictInstallPanel::dictionaryInstallFinished);
}

bool DictInstallPanel::shouldShowFilename(const QString& path) const
{
    const QString data = dataFolderPath();
    // The added slash lets the data folder itself match a data path that ends in one: "/a/data"
    // becomes "/a/data/" and is hidden like its contents.
    if (path.isEmpty() || (!data.isEmpty() && (path + QLatin1Char('/')).startsWith(data)))
        return false;
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    // Must come before the catalogsPath test, which would refuse the catalog file along with its
    // neighbours.
    if (info.fileName().compare(QLatin1String("catalogs"), Qt::CaseInsensitive) == 0)
        return true;
    // Inside an EPWING book only its catalog file is offered.
    if (catalogsPath(info.path()))
        return false;
    // What a zip holds is looked at once it is chosen, not for every zip the list shows.
    return sniffDictionaryKind(path) != kNoDictionary || isZipName(path);
}

bool DictInstallPanel::isValidFilename(const QString& path) const
{
    // Stricter than the listing: a zip is shown by its name alone but accepted only when a
    // dictionary is found in it. The zip is looked into only when sniffing the file itself finds
    // nothing.
    return sniffDictionaryKind(path) != kNoDictionary || zippedDictionary(path).has_value();
}

void DictInstallPanel::panelSelectionDidChange(const QString& path)
{
    // Cleared before the test, so selecting a folder or nothing leaves no bytes of the previous
    // file for the job.
    mPreviewSample.clear();
    if (!path.isEmpty() && QFileInfo(path).isFile())
        setPreview(path);
}

void DictInstallPanel::setPreview(const QString& path)
{
    Encodings& encodings = Encodings::sharedInstance();
    QPlainTextEdit* preview = encodings.textView();
    if (!preview || DictCenter::isArchivePath(path))
        return;
    if (QFileInfo(path).isDir()) {
        preview->clear();
        return;
    }
    // An empty path means "same file, new encoding": the sample is kept and only decoded again.
    if (!path.isEmpty()) {
        std::array<char, kPreviewSize> buffer {};
        const int64_t read
            = readFileText(path.toUtf8().constData(), buffer.data(), kPreviewSize);
        if (read <= 0)
            return;
        mPreviewSample = QByteArray(buffer.data(), static_cast<int>(read));
    }
    CFStringEncoding encoding = encodings.accessoryEncoding();
    // Detection works on the sample alone, so it sees at most the first 4096 bytes of the file.
    if (isAutomatic(encoding))
        encoding = detectBytesEncoding(mPreviewSample.constData(), mPreviewSample.size());
    std::optional<QString> text
        = stringFromBytes(mPreviewSample.constData(), mPreviewSample.size(), encoding);
    // Text that does not decode in the chosen or detected encoding gets a second try with encoding
    // 0 before the preview is emptied.
    if (!text)
        text = stringFromBytes(mPreviewSample.constData(), mPreviewSample.size(), 0);
    if (!text) {
        preview->clear();
        return;
    }
    // Judged from the decoded text, not the bytes, so the two flags can change with the encoding.
    const DetectedLanguages languages = detectLanguagesOfString(*text);
    encodings.setLang1(QString::fromLatin1(flagNameForLanguage(languages.first)));
    encodings.setLang2(QString::fromLatin1(flagNameForLanguage(languages.second)));
    preview->setPlainText(*text);
}

void DictInstallPanel::encodingChanged()
{
    // Reuses the sample already read, so trying several encodings costs no further file access.
    setPreview({});
}
