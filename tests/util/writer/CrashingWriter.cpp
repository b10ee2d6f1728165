// Writes one file of the user's through the program's own writer, and with --crash dies by
// SIGKILL at the moment the finished file would take the old one's place: the crash a power
// cut or a kill gives between the write and the rename.
//
//     yomira_crashing_writer <user-dictionary|word-list|settings|installed-dictionary>
//                            <path> <word> [--crash]
//
// The settings file is the one under XDG_CONFIG_HOME; the path names the value's key there.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include "dictset/DictFileCopy.h"
#include "study/DictEntry.h"
#include "study/UserDictModel.h"
#include "study/WordListFile.h"
#include "util/process/Defaults.h"

namespace {

bool gCrashAtRename = false;

bool writeUserDictionary(const QString& path, const QString& word)
{
    UserDictModel model;
    model.load(path);
    return model.addString(QStringLiteral("%1 [ご] /a word/").arg(word)) && model.save() >= 0;
}

bool writeWordList(const QString& path, const QString& word)
{
    const QList<DictEntry> rows { DictEntry(QStringList { word, QStringLiteral("ご") }),
        DictEntry(QStringList { QStringLiteral("食べる"), QStringLiteral("たべる") }) };
    return saveWordListFile(path, rows, WordListFormat {});
}

bool writeSettings(const QString& key, const QString& word)
{
    return storeDefault(key, word, true);
}

// A new version of the dictionary comes in from elsewhere, as an install copies it.
bool installDictionary(const QString& path, const QString& word)
{
    const QTemporaryDir elsewhere;
    QFile source(elsewhere.filePath(QStringLiteral("edict")));
    if (!source.open(QIODevice::WriteOnly)
        || source.write(QStringLiteral("%1 [ご] /a word/\n").arg(word).toUtf8()) < 0)
        return false;
    source.close();
    return copyDictFile(
        QFile::encodeName(source.fileName()).toStdString(), QFile::encodeName(path).toStdString(),
        nullptr);
}

} // namespace

// Every rename of the program, of Qt and of the C++ library comes here first.
extern "C" int rename(const char* from, const char* to) noexcept
{
    if (gCrashAtRename)
        ::kill(::getpid(), SIGKILL);
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s writer path word [--crash]\n", argv[0]);
        return 2;
    }
    const std::string writer = argv[1];
    const QString path = QFile::decodeName(argv[2]);
    const QString word = QString::fromUtf8(argv[3]);
    gCrashAtRename = argc > 4 && std::strcmp(argv[4], "--crash") == 0;
    bool written = false;
    if (writer == "user-dictionary")
        written = writeUserDictionary(path, word);
    else if (writer == "word-list")
        written = writeWordList(path, word);
    else if (writer == "settings")
        written = writeSettings(path, word);
    else if (writer == "installed-dictionary")
        written = installDictionary(path, word);
    else
        return 2;
    return written ? 0 : 1;
}
