#pragma once

// What the RTF reader has read, before it becomes a QTextDocument: paragraphs and tables in
// the order of the file, with the pictures and attachments they name. Lengths are in twips
// (1/20 point), as RTF gives them.

#include <array>
#include <variant>
#include <vector>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QTextFormat>

class QTextDocument;

// Screen pixels (96 per inch) of twips (1440 per inch), and back.
inline constexpr double kTwipsPerPixel = 15.0;

struct RtfRun {
    QString text; // empty for a picture
    QTextCharFormat format; // an image format for a picture
};

struct RtfParagraph {
    std::vector<RtfRun> runs;
    QTextBlockFormat format;
};

struct RtfBorder {
    double widthTwips = 0;
    QTextFrameFormat::BorderStyle style = QTextFrameFormat::BorderStyle_None;
    QColor color;
};

struct RtfCellDefinition {
    int right = 0; // the cell's right edge from the margin
    std::array<RtfBorder, 4> borders; // top, left, bottom, right
    QColor background;
    bool mergeFirst = false; // the first of cells merged down a column
    bool mergeContinue = false; // merged into the cell above
};

struct RtfRowDefinition {
    int left = 0;
    int gap = 0; // half the space between cells
    std::vector<RtfCellDefinition> cells;
};

struct RtfRow {
    RtfRowDefinition definition;
    std::vector<std::vector<RtfParagraph>> cells;
};

struct RtfTable {
    std::vector<RtfRow> rows;
};

using RtfBlock = std::variant<RtfParagraph, RtfTable>;

// A picture (image not null) or another attached file, under a name unique in the document.
struct RtfResource {
    QString name;
    QImage image;
    QByteArray data;
};

struct RtfContent {
    std::vector<RtfBlock> blocks;
    std::vector<RtfResource> resources;
};

// Replaces the document's text with the content.
void insertRtfContent(const RtfContent& content, QTextDocument& document);
