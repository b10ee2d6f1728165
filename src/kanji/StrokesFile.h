#pragma once

// strokes.plist: the stroke colours in stroke order ("colorListKey", "#rrggbb" strings) and
// each kanji's stroke outlines ("StrokeDict", one-character key -> outline bytes), as an XML
// property list. The data folder's copy, written by the stroke tool, wins over the resource.

#include "kanji/StrokeColors.h"

#include <optional>
#include <string>

#include <QByteArray>
#include <QMap>
#include <QString>

struct StrokeOutlineData {
    StrokeColorList colorList;
    QMap<QString, QByteArray> strokeDict;
};

std::optional<StrokeOutlineData> parseStrokesPlist(const QByteArray& xml, QString* error = nullptr);
QByteArray strokesPlistText(const StrokeOutlineData& data);

// Empty colours or outlines are refused: saving them would wipe the working file.
bool saveStrokesFile(
    const std::string& path, const StrokeOutlineData& data, QString* error = nullptr);
std::optional<StrokeOutlineData> readStrokesFile(const std::string& path, QString* error = nullptr);

// The data folder's strokes.plist when there is one, else the resource's; empty when neither.
std::string strokesFileToRead();
std::string strokesFileToWrite();
