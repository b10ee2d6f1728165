#pragma once

// The handle of the JLPT data file. Opening reads the whole file into memory, puts its permuted
// head back there and inflates the gzip stream; the file on disk is never written, so a crash
// leaves it as it was and a read-only install reads like any other. The inflated lines stay
// only while the handle is open.
//
//   JLPTFile file("/usr/share/yomira/jlpt_dtc");
//   if (const QByteArray* lines = file.open()) { ...; file.close(); }

#include <optional>
#include <string>

#include <QByteArray>

#include "study/jlpt/JLPTDataFormat.h"

class JLPTFile {
public:
    JLPTFile() = default;
    explicit JLPTFile(std::string path);
    ~JLPTFile();
    JLPTFile(const JLPTFile&) = delete;
    JLPTFile& operator=(const JLPTFile&) = delete;

    // Closes an open handle first; an empty path means no data file.
    void setPath(std::string path);
    const std::string& path() const { return mPath; }
    void clearPath() { setPath({}); }

    // The trailer of the file (its head put back in memory); nothing, logged with the file's
    // name, when the file cannot be read or its trailer is malformed.
    std::optional<JLPTTrailer> readTrailer() const;

    // The inflated data lines, null when there is no path, the file cannot be read or its
    // stream is damaged. Opening an open handle logs "JLPTFile::open () Error: File was  open"
    // and gives the lines it holds.
    const QByteArray* open();
    // Drops the inflated lines; on a closed handle it logs
    // "JLPTFile::close () Error: File was not open".
    void close();
    bool isOpen() const { return mLines.has_value(); }

private:
    // The file's bytes with a plain head; nothing when it cannot be read.
    std::optional<QByteArray> readPlainFile() const;

    std::string mPath;
    std::optional<QByteArray> mLines;
};

// Opens the handle for one operation and closes it on every way out.
class JLPTFileSession {
public:
    explicit JLPTFileSession(JLPTFile& file)
        : mFile(file)
        , mLines(file.open())
    {
    }
    ~JLPTFileSession()
    {
        if (mLines)
            mFile.close();
    }
    JLPTFileSession(const JLPTFileSession&) = delete;
    JLPTFileSession& operator=(const JLPTFileSession&) = delete;

    // Null when the file could not be opened.
    const QByteArray* lines() const { return mLines; }

private:
    JLPTFile& mFile;
    const QByteArray* mLines;
};
