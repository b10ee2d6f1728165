#pragma once

// A small JLPT vocabulary written as the program's data files: a few hundred short generated
// lines in four levels, in the order the data file keeps them (level index 3 first). Word 0 is
// 食べる; the others cycle through four kinds so that the test choices have something to tell
// apart:
//   n % 4 == 0: 語<n>る  ご<n>る   verb-like ending, hiragana reading
//   n % 4 == 1: 高<n>い  た<n>い   i-ending, hiragana reading
//   n % 4 == 2: テ<n>ト  テ<n>ト   katakana
//   n % 4 == 3: 本<n>    ほ<n>     none of them
// and each meaning is "meaning <n>".

#include <filesystem>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>

#include "study/jlpt/JLPTDataFormat.h"
#include "support/TestSupport.h"

namespace yomira::test {

// Level counts by level index 0..3: 300 words, word 0 .. 89 in JLPT 4.
inline constexpr JLPTData::LevelCounts kJLPTTestCounts { 60, 70, 80, 90 };

inline QString jlptTestLine(int n)
{
    if (n == 0)
        return QStringLiteral("食べる\tたべる\ta;b");
    const QString meaning = QStringLiteral("\tmeaning %1").arg(n);
    switch (n % 4) {
    case 0:
        return QStringLiteral("語%1る\tご%1る").arg(n) + meaning;
    case 1:
        return QStringLiteral("高%1い\tた%1い").arg(n) + meaning;
    case 2:
        return QStringLiteral("テ%1ト\tテ%1ト").arg(n) + meaning;
    default:
        return QStringLiteral("本%1\tほ%1").arg(n) + meaning;
    }
}

inline std::vector<QByteArray> jlptTestLines()
{
    int total = 0;
    for (const int32_t count : kJLPTTestCounts)
        total += count;
    std::vector<QByteArray> lines;
    for (int n = 0; n < total; ++n)
        lines.push_back(QByteArray::fromStdString(sjis(jlptTestLine(n).toStdString())));
    return lines;
}

// "jlpt_dtc" of the lines (head permuted) in the folder; its path.
inline std::filesystem::path writeJLPTDataFile(const std::filesystem::path& folder,
    const std::vector<QByteArray>& lines, const JLPTData::LevelCounts& counts)
{
    const std::optional<QByteArray> file = buildDataFile(lines, counts, DataFileHead::Permuted);
    std::filesystem::create_directories(folder);
    writeFile(folder / "jlpt_dtc", file ? file->toStdString() : std::string());
    return folder / "jlpt_dtc";
}

// "jlpt_dtc" and "jlpt_je" (recording number 1000 + n for word n) in the folder; the data
// file's path.
inline std::filesystem::path writeJLPTTestFiles(const std::filesystem::path& folder)
{
    const std::vector<QByteArray> lines = jlptTestLines();
    writeJLPTDataFile(folder, lines, kJLPTTestCounts);
    std::string recordings;
    for (size_t n = 0; n < lines.size(); ++n)
        recordings += std::to_string(1000 + n) + "\n";
    writeFile(folder / "jlpt_je", recordings);
    return folder / "jlpt_dtc";
}

inline std::string jlptFolderOf(const std::filesystem::path& folder)
{
    return folder.string() + "/";
}

} // namespace yomira::test
