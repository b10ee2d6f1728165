/*
 * Rewrites a text file in another encoding, from the file dialog to the report.
 * runTranscodeCommand gathers a TranscodeRequest from the dialog and the shared Encodings;
 * transcodeFile checks it and starts a ProgressJob whose worker calls convertTextFile. The worker
 * leaves its result in a shared status, which the finished handler turns into an outcome for done.
 * The encodings chosen are kept in the defaults for the next dialog.
 */
#include "app/TranscodeCommand.h"

#include <atomic>
#include <memory>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>

#include "app/MainMenu.h"
#include "engine/dict/TextFileConversion.h"
#include "japanese/gui/EncodingMenus.h"
#include "util/process/Defaults.h"
#include "util/process/ReplaceFileQuestion.h"
#include "util/process/UiBridge.h"
#include "util/text/YomiraText.h"

namespace {

const QString kInputEncodingKey = QStringLiteral("inputEncoding");
const QString kOutputEncodingKey = QStringLiteral("outputEncoding");

bool sameFile(const QString& first, const QString& second)
{
    const QFileInfo a(first);
    const QFileInfo b(second);
    // Canonical paths follow symbolic links, so a link to the input counts as the input, but they
    // need existing files. Otherwise cleaned absolute paths are compared, in which "/t/a/../x.txt"
    // equals "/t/x.txt".
    if (a.exists() && b.exists())
        return a.canonicalFilePath() == b.canonicalFilePath();
    return QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath());
}

} // namespace

QString transcodeOutputPath(const TranscodeRequest& request)
{
    return QFileInfo(request.inputPath).dir().filePath(request.outputName);
}

ProgressJob* transcodeFile(const TranscodeRequest& request,
    const std::function<bool(const QString& outputPath)>& confirmReplace, QObject* parent,
    TranscodeDone done)
{
    const QString output = transcodeOutputPath(request);
    // Tested before the question about replacing, so the user is not asked to overwrite the input.
    // A name of blanks is refused here too.
    if (request.outputName.trimmed().isEmpty() || sameFile(request.inputPath, output)) {
        done(TranscodeOutcome::InputAsOutput,
            yomiraText(QT_TRANSLATE_NOOP("Yomira",
                "The converted text cannot replace the file it is read from. "
                "Choose another output file name.")));
        return nullptr;
    }
    if (request.inputEncoding == request.outputEncoding) {
        done(TranscodeOutcome::SameEncoding,
            yomiraText(QT_TRANSLATE_NOOP(
                "Yomira", "The input and output encodings are the same: nothing to convert.")));
        return nullptr;
    }
    if (QFileInfo::exists(output) && !confirmReplace(output)) {
        done(TranscodeOutcome::Declined, QString());
        return nullptr;
    }
    // The status must outlive this call, so the worker's function and the finished handler share
    // its ownership; it is atomic because they run on different threads.
    auto status = std::make_shared<std::atomic<int32_t>>(TextFileConversion::kOK);
    const QString inputName = QFileInfo(request.inputPath).fileName();
    auto* job = new ProgressJob(
        yomiraText(QT_TRANSLATE_NOOP("Yomira", "Convert Text File")), inputName,
        [request, output, status](CProgressT& progress) {
            *status = convertTextFile(QFile::encodeName(request.inputPath).constData(),
                request.inputEncoding, QFile::encodeName(output).constData(),
                request.outputEncoding, &progress);
            return *status == TextFileConversion::kOK;
        },
        parent);
    QObject::connect(job, &ProgressJob::finished, job, [job, status, inputName, done](bool) {
        // The deletion waits for the event loop, so the job can still be asked below whether it
        // was cancelled.
        job->deleteLater();
        // Success is tested first: a cancel that came after the text was converted still reports
        // Converted, while any other status of a cancelled job counts as Cancelled, not Failed.
        if (*status == TextFileConversion::kOK)
            done(TranscodeOutcome::Converted, QString());
        else if (*status == TextFileConversion::kCancelled || job->isCancelled())
            done(TranscodeOutcome::Cancelled, QString());
        else
            done(TranscodeOutcome::Failed,
                yomiraText(QT_TRANSLATE_NOOP("Yomira", "\"%1\" could not be converted (error %2)."))
                    .arg(inputName)
                    .arg(status->load()));
    });
    job->start();
    return job;
}

void runTranscodeCommand(QWidget* parent)
{
    QFileDialog panel(parent, yomiraText(QT_TRANSLATE_NOOP("Yomira", "Convert Text File")));
    panel.setFileMode(QFileDialog::ExistingFile);
    // The encodings sit below the file list, which the platform's own dialog has no room for.
    panel.setOption(QFileDialog::DontUseNativeDialog);
    Encodings& encodings = Encodings::sharedInstance();
    if (auto* grid = qobject_cast<QGridLayout*>(panel.layout()))
        grid->addWidget(encodings.createTranscodeView(&panel), grid->rowCount(), 0, 1, -1);
    // A 0 means that no encoding is remembered, and the popup keeps its own choice.
    if (const int64_t input = defaultsIntegerForKey(kInputEncodingKey))
        Encodings::selectEncoding(input, encodings.inEncodingPopup());
    if (const int64_t output = defaultsIntegerForKey(kOutputEncodingKey))
        Encodings::selectEncoding(output, encodings.outEncodingPopup());
    encodings.setOutFileName(QStringLiteral("convertedFile"));
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return;

    const TranscodeRequest request { panel.selectedFiles().first(), encodings.inputEncoding(),
        encodings.outFileName(), encodings.outputEncoding() };
    // Stored before the request is checked, so the choice is remembered even when the conversion
    // is refused.
    defaultsSetIntegerForKey(static_cast<int32_t>(request.inputEncoding), kInputEncodingKey);
    defaultsSetIntegerForKey(static_cast<int32_t>(request.outputEncoding), kOutputEncodingKey);
    // The application owns the job, because the panel is gone while the worker still runs.
    transcodeFile(request, userAgreesToReplaceFile, QCoreApplication::instance(),
        [](TranscodeOutcome, const QString& message) {
            // Converted, Declined and Cancelled come with an empty message and show nothing.
            if (!message.isEmpty())
                runAlert({ AlertStyle::Warning, message,
                    { yomiraText(QT_TRANSLATE_NOOP("Yomira", "OK")) } });
        });
}
