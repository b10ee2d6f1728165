#include "dictset/DslConversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>

#include "formats/dictzip/DictzipWriter.h"
#include "util/files/DZFile.h"
#include "util/files/DataFolder.h"
#include "util/text/CStrings.h"
#include "util/text/StringUtils.h"

Q_LOGGING_CATEGORY(lcDsl, "yomira.dictset.dsl")

namespace {

// The converter's exit status, -1 when it could not be run or crashed.
int runConverter(const QString& converter, const QString& dslPath)
{
    // One argument, never a shell line: a file name may hold quotes or "$(...)".
    QProcess process;
    process.setProgram(converter);
    process.setArguments({ dslPath });
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

} // namespace

void convertDslDictionary(const QString& path)
{
    // Looked for first, so that no unpacked copy is left behind without one.
    const std::optional<QString> converter
        = Utils::resolveAliasFile(QString::fromStdString(dataFolderPath("makedict")));
    if (!converter || !QFileInfo::exists(*converter))
        return;

    const QByteArray utf8Path = path.toUtf8();
    QString dslPath = path;
    bool unpacked = false;
    if (endsWithNoCase(utf8Path.constData(), "dsl.dz")) {
        DZFile dictzip(true);
        if (dictzip.Unzip(utf8Path.constData()) == 0) {
            qCWarning(lcDsl) << "could not unpack" << path;
            return;
        }
        dslPath = Utils::stringByDeletingPathExtension(path);
        unpacked = true;
    }

    const int status = runConverter(*converter, dslPath);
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
