#pragma once

// Archives made at test time with the system's tools, as the downloads bring them.
//
//   makeTar(dl / "stardict-foo.tar.bz2", work, { "stardict-foo" });   // tar -c -j

#include <filesystem>
#include <string>
#include <vector>

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace yomira::test {

inline QString qpath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// Runs the program with the arguments in the folder; true for exit status 0.
inline bool runTool(const QString& program, const QStringList& arguments,
    const std::filesystem::path& folder = {})
{
    QProcess process;
    if (!folder.empty())
        process.setWorkingDirectory(QString::fromStdString(folder.string()));
    process.start(program, arguments);
    const bool ran = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
    if (!ran)
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString() << ": "
                      << process.readAllStandardError().toStdString();
    return ran;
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

// file.gz beside the file, which stays.
inline bool gzipFile(const std::filesystem::path& file)
{
    return runTool(QStringLiteral("gzip"), { "-k", "-f", QString::fromStdString(file.string()) });
}

} // namespace yomira::test
