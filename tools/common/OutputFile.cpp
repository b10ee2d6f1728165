/*
 * Writes through QSaveFile, whose temporary file takes the target's name only on commit, so a
 * failed write leaves an earlier file as it was.
 */
#include "OutputFile.h"

#include <cstdio>

#include <QSaveFile>

bool writeOutputFile(const char* tool, const std::filesystem::path& path, const std::string& bytes)
{
    std::error_code folderError;
    // A failure here goes unreported by itself; it surfaces when the open below fails.
    std::filesystem::create_directories(path.parent_path(), folderError);
    QSaveFile file(QString::fromStdString(path.string()));
    const auto size = static_cast<qint64>(bytes.size());
    if (file.open(QIODevice::WriteOnly) && file.write(bytes.data(), size) == size && file.commit())
        return true;
    std::fprintf(stderr, "%s: cannot write %s: %s\n", tool, path.c_str(),
        file.errorString().toLocal8Bit().constData());
    return false;
}
