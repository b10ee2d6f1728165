#pragma once

// Archives made at test time with the system's tools, as the downloads bring them.
//
//   makeTar(dl / "stardict-foo.tar.bz2", work, { "stardict-foo" });   // tar -c -j
//   packFile(work / "edict", "xz");                                     // work/edict.xz

#include <filesystem>
#include <string>
#include <vector>

#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

#include "util/process/ChildProcess.h"

namespace yomira::test {

inline QString qpath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// Runs the program with the arguments in the folder; true for exit status 0.
inline bool runTool(const QString& program, const QStringList& arguments,
    const std::filesystem::path& folder = {})
{
    const ChildOutcome outcome = runChild({ .program = QStandardPaths::findExecutable(program),
        .arguments = arguments,
        .folder = qpath(folder),
        .timeLimit = std::chrono::minutes(2) });
    if (!outcome.succeeded())
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString() << ": "
                      << outcome.err.toStdString();
    return outcome.succeeded();
}

// A ustar archive of the members (paths relative to the folder), compressed as the archive's
// extension says (".bz2", ".xz", or none).
inline bool makeTar(const std::filesystem::path& archive, const std::filesystem::path& folder,
    const std::vector<std::string>& members, const QStringList& options = {})
{
    QStringList arguments { "--format=ustar", "-c", "-a", "-f",
        QString::fromStdString(archive.string()) };
    arguments += options;
    for (const std::string& member : members)
        arguments << QString::fromStdString(member);
    return runTool(QStringLiteral("tar"), arguments, folder);
}

// The file packed by the tool ("gzip", "bzip2" or "xz") beside it (file.gz, file.bz2,
// file.xz), the file staying.
inline bool packFile(const std::filesystem::path& file, const QString& tool)
{
    return runTool(tool, { "-k", "-f", QString::fromStdString(file.string()) });
}

inline bool gzipFile(const std::filesystem::path& file)
{
    return packFile(file, QStringLiteral("gzip"));
}

} // namespace yomira::test
