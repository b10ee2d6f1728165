// Editing a file list in place: only while the list is editable, which nothing in the program
// sets yet.

#include "study/jlpt/CJLPTList.h"

#include <QSaveFile>

#include "study/jlpt/JLPTLogging.h"
#include "util/files/ReplacementFile.h"

void CJLPTList::InsertNewLine(int64_t line)
{
    // Both edits change the lines only in memory; the file changes when WriteList runs.
    if (!IsFileList() || !mEditable)
        return;
    if (line == -1)
        line = mCurrentLine;
    // A list already at kMaxLines takes no more. After DeleteLine the current line is -1, so the
    // default argument ends here too.
    if (line < 0 || line >= static_cast<int64_t>(mLines.size()) || mLineCount >= kMaxLines)
        return;
    mLines.insert(mLines.begin() + line + 1, QByteArray("new word here\t?"));
    mMarks.insert(mMarks.begin() + line + 1, 0);
    mLineCount = static_cast<int64_t>(mLines.size());
    // Lines behind the new one have moved up by one, so the old walking order would name the wrong
    // lines and miss the last.
    BuildOrder();
}

void CJLPTList::DeleteLine(int64_t line)
{
    if (!IsFileList() || !mEditable)
        return;
    if (line == -1)
        line = mCurrentLine;
    if (line < 0 || line >= static_cast<int64_t>(mLines.size()))
        return;
    mLines.erase(mLines.begin() + line);
    mMarks.erase(mMarks.begin() + line);
    // The erase took one mark out; the zero at the end brings mMarks back to its former length.
    mMarks.push_back(0);
    mLineCount = static_cast<int64_t>(mLines.size());
    mCurrentLine = -1;
    BuildOrder();
}

void CJLPTList::GoToLine(int64_t line)
{
    if (!IsFileList() || !mEditable || line < 0 || line >= static_cast<int64_t>(mLines.size()))
        return;
    const auto position = std::find(mOrder.begin(), mOrder.end(), line);
    mPosition = position - mOrder.begin();
    CurrentPosition();
    // The lookup only warms the dictionary; the text of the last translation stays.
    const QByteArray kept = mTranslation;
    TranslationOf(mLines[static_cast<size_t>(line)].constData());
    mTranslation = kept;
}

void CJLPTList::WriteList()
{
    if (!IsFileList() || !mEditable || mListPath.empty())
        return;
    QByteArray content;
    for (const QByteArray& line : mLines)
        content += line + '\r';
    // QSaveFile collects the output in a temporary file, so a failed open or a short write leaves
    // the stored list as it was.
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(mListPath)));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()
        || !commitSaveFile(file))
        qCWarning(lcJLPT, "The study list %s could not be written", mListPath.c_str());
}

void CJLPTList::FreeLines()
{
    mLines.clear();
}

void CJLPTList::NoOp(int64_t line)
{
    Q_UNUSED(line);
}
