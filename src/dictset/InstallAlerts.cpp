/*
 * Builds the texts and button rows of the alerts and hands them to runAlert, whose answer goes
 * back to callers that need one. Paths are cut down to their file name before they enter a
 * message. Texts are looked up in two ways: yomiraText serves the installer's messages, while
 * defaultTableText serves the install question and the button titles of the general alerts. The
 * general alerts meet in runAlertWithButtons, which confirmAlert narrows to a yes or no. Nothing
 * is kept between calls.
 */
#include "dictset/InstallAlerts.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "util/files/FilePaths.h"
#include "util/process/UiBridge.h"
#include "util/text/YomiraText.h"

namespace {

QString fileNameOfPath(const char* path)
{
    return QString::fromUtf8(fileNameOf(path));
}

QString withName(const char* format, const char* path)
{
    // The name goes in after the translation, so the lookup key is the constant text with its %s,
    // and a translation may place the name where its grammar wants it.
    return yomiraText(format).replace(QLatin1String("%s"), fileNameOfPath(path));
}

QString defaultTableText(const char* text)
{
    return QCoreApplication::translate("", text);
}

QStringList defaultTableButtons(std::initializer_list<const char*> titles)
{
    QStringList buttons;
    for (const char* title : titles) {
        // A null title leaves no gap: "OK", null, "Later" gives two buttons, with "Later" in
        // second place.
        if (title)
            buttons << defaultTableText(title);
    }
    return buttons;
}

} // namespace

void showInstallSuccessAlert(const char* path)
{
    runAlert({ AlertStyle::Informational,
        withName(QT_TRANSLATE_NOOP("Yomira", "'%s' dictionary is successfully installed"), path),
        { yomiraText(QT_TRANSLATE_NOOP("Yomira", "OK")) } });
}

int showInstallFailureAlert(const char* path, const char* detail)
{
    QString message
        = withName(QT_TRANSLATE_NOOP("Yomira", "Fail to install '%s' dictionary."), path);
    // Only null leaves the detail out; an empty one still adds the blank.
    if (detail)
        message += QLatin1Char(' ') + QString::fromUtf8(detail);
    return runAlert(
        { AlertStyle::Informational, message, { yomiraText(QT_TRANSLATE_NOOP("Yomira", "OK")) } });
}

void showInstallRefusal(const QString& path, const char* reason)
{
    // The reason is translated here because the failure alert appends its detail as given. Both
    // UTF-8 temporaries live until the call returns.
    showInstallFailureAlert(path.toUtf8().constData(), yomiraText(reason).toUtf8().constData());
}

QString notInstallableMessage(const QString& fileName)
{
    return yomiraText(
        QT_TRANSLATE_NOOP("Yomira",
            "\"%1\" is no dictionary file Yomira can install. It takes EDICT-family files "
            "(edict, enamdict, kanjidic...), tab-separated word lists (.txt), StarDict "
            "dictionaries (.ifo, .idx, .dict), dictd files (.dict.dz), XDXF (.xdxf) and DSL "
            "(.dsl) files, EPWING books (their CATALOGS file), and any of these packed as .gz, "
            ".zip, .bz2, .xz or .tar."))
        .arg(fileName);
}

void showNotInstallable(const QString& path)
{
    runAlert({ AlertStyle::Warning, notInstallableMessage(QFileInfo(path).fileName()),
        { yomiraText(QT_TRANSLATE_NOOP("Yomira", "OK")) } });
}

int confirmInstallDictionary(const char* path)
{
    const QString filled
        = QStringLiteral("Do you want to install '%1' dictionary?").arg(fileNameOfPath(path));
    return runAlert({ AlertStyle::Informational, defaultTableText(filled.toUtf8().constData()),
        { yomiraText(QT_TRANSLATE_NOOP("Yomira", "Install")),
            yomiraText(QT_TRANSLATE_NOOP("Yomira", "Cancel")) } });
}

int confirmReplaceDictionary(const char* path)
{
    if (!path || !*path)
        return 0;
    return runAlert({ AlertStyle::Informational,
        withName(QT_TRANSLATE_NOOP(
                     "Yomira", "'%s' dictionary is already installed.\nDo you want to replace it?"),
            path),
        { yomiraText(QT_TRANSLATE_NOOP("Yomira", "Replace")),
            yomiraText(QT_TRANSLATE_NOOP("Yomira", "Cancel")) } });
}

bool confirmAlert(const char* message, const char* firstButton, const char* secondButton)
{
    // The null third title is dropped on the way, so the alert has one or two buttons, and every
    // answer but the first counts as no.
    return runAlertWithButtons(message, firstButton, secondButton, nullptr) == kAlertFirstButton;
}

int runAlertWithButtons(
    const char* message, const char* firstButton, const char* secondButton, const char* thirdButton)
{
    // Only a null first title becomes "OK", which guarantees at least one button; an empty title
    // is passed on as it is.
    return runAlert({ AlertStyle::Warning, message ? QString::fromUtf8(message) : QString(),
        defaultTableButtons({ firstButton ? firstButton : "OK", secondButton, thirdButton }) });
}

QString copyErrorMessage(const QString& error, const QString& source, const QString& destination)
{
    // One arg call with three values fills the places in a single pass, so a "%2" inside the error
    // or a path stays as text.
    return QStringLiteral("File  copying error: %1.\nSource: %2\nDestination: %3")
        .arg(error, source, destination);
}
