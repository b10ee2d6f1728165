/*
 * Reads the JLPT data file whole, undoes its permuted head and hands out either the trailer or the
 * inflated lines. readTrailer and open both start from readPlainFile and each reads the disk
 * afresh. Only open keeps a result, in mLines, which also serves as the open flag. The pointer it
 * returns leads into mLines, so it must not be used after close or setPath.
 */
#include "study/jlpt/JLPTFile.h"

#include <QFile>

#include "study/jlpt/JLPTLogging.h"

Q_LOGGING_CATEGORY(lcJLPT, "yomira.study.jlpt")

JLPTFile::JLPTFile(std::string path)
    : mPath(std::move(path))
{
}

JLPTFile::~JLPTFile()
{
    // Checked first because close logs a warning on a closed handle.
    if (isOpen())
        close();
}

void JLPTFile::setPath(std::string path)
{
    mLines.reset();
    mPath = std::move(path);
}

std::optional<QByteArray> JLPTFile::readPlainFile() const
{
    if (mPath.empty())
        return std::nullopt;
    QFile file(QString::fromStdString(mPath));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // Tested after readAll, which returns the bytes it got even when reading fails midway.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    permuteHead(bytes);
    return bytes;
}

std::optional<JLPTTrailer> JLPTFile::readTrailer() const
{
    const std::optional<QByteArray> bytes = readPlainFile();
    std::optional<JLPTTrailer> trailer;
    if (bytes)
        trailer = ::readTrailer(std::span<const char>(bytes->constData(), bytes->size()));
    if (!trailer)
        qCWarning(lcJLPT, "The JLPT data file %s is missing or malformed", mPath.c_str());
    return trailer;
}

const QByteArray* JLPTFile::open()
{
    if (isOpen()) {
        qCWarning(lcJLPT, "JLPTFile::open () Error: File was  open");
        return &*mLines;
    }
    const std::optional<QByteArray> bytes = readPlainFile();
    if (!bytes)
        return nullptr;
    const std::span<const char> file(bytes->constData(), bytes->size());
    const std::optional<JLPTTrailer> trailer = ::readTrailer(file);
    if (!trailer)
        return nullptr;
    mLines = inflateDataStream(file, *trailer);
    return mLines ? &*mLines : nullptr;
}

void JLPTFile::close()
{
    if (!isOpen()) {
        qCWarning(lcJLPT, "JLPTFile::close () Error: File was not open");
        return;
    }
    mLines.reset();
}
