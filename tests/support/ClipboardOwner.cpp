// Copies its argument to the clipboard as another program would, and keeps answering for it
// until another program copies something or a minute has passed. Prints "copied" once the
// text is on the clipboard.
//
//   yomira_clipboard_owner 食べる

#include <cstdio>

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fputs("usage: yomira_clipboard_owner TEXT\n", stderr);
        return 2;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = arguments.at(1);
    clipboard->setText(text);
    QObject::connect(clipboard, &QClipboard::dataChanged, &app, [clipboard, text] {
        if (clipboard->text() != text)
            QCoreApplication::quit();
    });
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    QTimer::singleShot(0, &app, [] {
        std::puts("copied");
        std::fflush(stdout);
    });
    return app.exec();
}
