// Writes the colour list of the StarDict article formatter from Qt's CSS colour table, one
// "name #rrggbb" line per colour name:
//   yomira_htmlcolors <output>

#include <cstdio>

#include <QColor>
#include <QSaveFile>
#include <QStringList>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: yomira_htmlcolors OUTPUT\n");
        return 2;
    }
    QByteArray list;
    for (const QString& name : QColor::colorNames())
        list += name.toUtf8() + ' ' + QColor::fromString(name).name().toUtf8() + '\n';
    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(list) != list.size() || !out.commit()) {
        std::fprintf(stderr, "yomira_htmlcolors: cannot write %s\n", argv[1]);
        return 2;
    }
    return 0;
}
