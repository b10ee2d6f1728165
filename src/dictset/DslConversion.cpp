#include "dictset/DslConversion.h"

#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>

#include "formats/dictzip/DictzipWriter.h"
#include "util/files/DZFile.h"
#include "util/files/DataFolder.h"
#include "util/process/PoolJob.h"
#include "util/text/CStrings.h"
#include "util/text/StringUtils.h"

Q_LOGGING_CATEGORY(lcDsl, "yomira.dictset.dsl")

// What the steps hand on; each is written by one step and read by the next.
struct DslConversion::Steps {
    QString path;
    std::optional<QString> converter;
    QString dslPath;
    bool unpacked = false;
    // The converter is found and the file to convert is in place.
    bool ready = false;

    // Finds the converter and unpacks a dictzipped file: false when there is nothing to run.
    // Looked for first, so that no unpacked copy is left behind without one.
    bool prepare()
    {
        converter = Utils::resolveAliasFile(QString::fromStdString(dataFolderPath("makedict")));
        if (!converter || !QFileInfo::exists(*converter))
            return false;
        const QByteArray utf8Path = path.toUtf8();
        dslPath = path;
        if (endsWithNoCase(utf8Path.constData(), "dsl.dz")) {
            DZFile dictzip(true);
            if (dictzip.Unzip(utf8Path.constData()) == 0) {
                qCWarning(lcDsl) << "could not unpack" << path;
                return false;
            }
            dslPath = Utils::stringByDeletingPathExtension(path);
            unpacked = true;
        }
        return true;
    }

    // Removes the unpacked copy and compresses the converter's dictionary in place.
    void finish(int status) const
    {
        qCInfo(lcDsl).noquote() << QStringLiteral("%1 %2 Err=%3").arg(*converter, dslPath).arg(status);
        if (unpacked)
            QFile::remove(dslPath);
        const QFileInfo dsl(dslPath);
        const QString baseName = Utils::stringByDeletingPathExtension(dsl.fileName());
        const QString output
            = dsl.dir().filePath(QStringLiteral("stardict-%1-2.4.2/%1.dict").arg(baseName));
        if (QFileInfo::exists(output)) {
            dictzipFile(output.toUtf8().constData());
            if (QFileInfo::exists(output + QStringLiteral(".dz")))
                QFile::remove(output);
        }
        qCInfo(lcDsl).noquote() << QStringLiteral("%1 is converted. ").arg(path);
    }
};

DslConversion* DslConversion::start(const QString& path)
{
    auto* conversion = new DslConversion(path);
    const std::shared_ptr<Steps> steps = conversion->mSteps;
    PoolJob::run(
        conversion, [steps] { steps->ready = steps->prepare(); },
        [conversion] { conversion->runConverter(); });
    return conversion;
}

DslConversion::DslConversion(const QString& path)
    : QObject(QCoreApplication::instance())
    , mSteps(std::make_shared<Steps>())
{
    mSteps->path = path;
}

DslConversion::~DslConversion() = default;

void DslConversion::runConverter()
{
    if (!mSteps->ready) {
        end();
        return;
    }
    // One argument, never a shell line: a file name may hold quotes or "$(...)".
    mProcess = new QProcess(this);
    mProcess->setProgram(*mSteps->converter);
    mProcess->setArguments({ mSteps->dslPath });
    mProcess->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(mProcess, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        converterEnded(status == QProcess::NormalExit ? code : -1);
    });
    connect(mProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A converter that could not start sends no finished().
        if (error == QProcess::FailedToStart)
            converterEnded(-1);
    });
    mProcess->start();
}

void DslConversion::converterEnded(int status)
{
    const std::shared_ptr<const Steps> steps = mSteps;
    PoolJob::run(this, [steps, status] { steps->finish(status); }, [this] { end(); });
}

void DslConversion::end()
{
    emit finished();
    deleteLater();
}
