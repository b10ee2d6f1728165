#pragma once

// Helpers of the word-list tests: paths as the editor takes them, rows as lists of cells.

#include <filesystem>
#include <vector>

#include <QList>
#include <QString>
#include <QStringList>

#include "study/DictEntry.h"

inline QString pathOf(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

inline std::vector<QStringList> cellsOf(const QList<DictEntry>& rows)
{
    std::vector<QStringList> cells;
    for (const DictEntry& row : rows)
        cells.push_back(row.entryColumns());
    return cells;
}
