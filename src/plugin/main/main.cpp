// yomira-lookup [WORD | --stdin]: looks a word up in Yomira and shows the results in a popup.
// The word is the argument, standard input with --stdin, else the selection (the PRIMARY
// selection where there is one, then the clipboard). Exit status: 0 when done, 1 when the
// application could not be reached or its answer was refused, 2 for no usable word.

#include <cstdio>
#include <optional>

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTranslator>

#include "plugin/LookupController.h"
#include "plugin/LookupHandOff.h"
#include "plugin/LookupWord.h"

Q_DECLARE_LOGGING_CATEGORY(lcLookup)

namespace {

constexpr int kExitNoWord = 2;
// Far beyond the longest word that passes; the rest of a long input is not read at all.
constexpr qint64 kMaxStdinBytes = 4096;

std::optional<QString> readStandardInput()
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = input.read(kMaxStdinBytes);
    // A pipe from a selection tool usually ends in a line end that is no part of the word.
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString selectedText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection()) {
        const QString selection = clipboard->text(QClipboard::Selection);
        if (!selection.isEmpty())
            return selection;
    }
    return clipboard->text(QClipboard::Clipboard);
}

// The application is looked for beside this program first, as installed or built, then on PATH.
QString applicationProgram()
{
    const QFileInfo beside(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("yomira")));
    if (beside.isFile() && beside.isExecutable())
        return beside.filePath();
    return QStandardPaths::findExecutable(QStringLiteral("yomira"));
}

void installTranslator(QApplication& app)
{
    auto* translator = new QTranslator(&app);
    QDir dir(QCoreApplication::applicationDirPath());
    do {
        if (translator->load(QLocale(), QStringLiteral("yomira"), QStringLiteral("_"),
                dir.filePath(QStringLiteral("share/yomira/translations")))) {
            QCoreApplication::installTranslator(translator);
            return;
        }
    } while (dir.cdUp());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("yomira-lookup"));
    QGuiApplication::setQuitOnLastWindowClosed(false);
    installTranslator(app);

    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() > 1) {
        std::fputs("usage: yomira-lookup [WORD | --stdin]\n", stderr);
        return kExitNoWord;
    }
    std::optional<QString> text;
    if (arguments.isEmpty())
        text = selectedText();
    else if (arguments.constFirst() == QLatin1String("--stdin"))
        text = readStandardInput();
    else
        text = arguments.constFirst();
    const std::optional<QString> word = text ? lookupWord(*text) : std::nullopt;
    if (!word) {
        const WordSource source = arguments.isEmpty() ? WordSource::Selection : WordSource::Given;
        const QString reason = text
            ? refusalReason(*text, source)
            : QCoreApplication::translate("YomiraLookup", "standard input is not UTF-8 text");
        std::fprintf(stderr, "yomira-lookup: %s\n", qUtf8Printable(reason));
        return kExitNoWord;
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fputs("yomira-lookup: no D-Bus session bus\n", stderr);
        return 1;
    }
    LookupController controller(bus, LookupOptions { .applicationProgram = applicationProgram() });
    LookupHandOff handOff(bus, controller);
    QObject::connect(
        &controller, &LookupController::finished, &app,
        [&handOff](int exitCode) {
            handOff.releaseName();
            QCoreApplication::exit(exitCode);
        },
        Qt::QueuedConnection); // finished() may come before the event loop runs
    // Two helpers may race for the name: the loser hands over; a holder gone meanwhile leaves
    // the name free for a second try.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (handOff.takeName()) {
            controller.request(*word);
            return app.exec();
        }
        if (handOffWord(bus, *word, controller))
            return 0;
    }
    qCWarning(lcLookup) << "cannot hand the word over nor take" << kLookupService;
    return 1;
}
