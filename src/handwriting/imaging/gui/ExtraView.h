#pragma once

// A developer view showing one stage of the image analysis of one kanji: the kanji drawn from
// a font or KanjiVG data, or what one analysis makes of that drawing. The first view of a row
// hands its bitmap to the others of the row, which analyse it.
//
//   ExtraView view;
//   view.setMode(kModeFindStrokes);   // the kanji is reset: the view shows white
//   view.drawKanji(0, -2);            // draws and grabs kanji 0 in the view's font

#include "handwriting/imaging/Bitmap.h"
#include "util/containers/CvPoint.h"

#include <QPointF>
#include <QWidget>

#include <vector>

enum ExtraViewMode {
    kModeBitmap = 0,
    kModeEndings = 1,
    kModeContourLayers = 2,
    kModeNodes = 3,
    kModeStrokesUnmerged = 4,
    kModeRunStrokes = 5,
    kModeQuad = 6,
    kModeFindStrokes = 7,
    kModeFindContour = 8,
    kModeMakeThin = 9,
    kModeContoursExternal = 10,
    kModeContoursList = 11,
    kModeContoursTwoLevels = 12,
    kModeKanjiDraw = 13,
    kModeContourBends = 104,
    kModeRowEnds = 138,
};

class ExtraView : public QWidget {
    Q_OBJECT

public:
    explicit ExtraView(QWidget* parent = nullptr);

    // What the view prints in its corner; empty for the modes without a name.
    static QString modeName(int mode);

    void setMode(int mode);
    int mode() const { return mDrawMode; }
    // 0..3 a font of the developer font list, negative the KanjiVG drawing.
    void setFontNum(int fontNumber);
    int fontNum() const { return mFontNum; }
    void setKanji(int kanji);
    int kanji() const { return mKanjiNum; }
    Bitmap& bitmap() { return mBitmap; }
    // The bounds inset by the KanjiVG margin.
    QRect kvgRect() const;
    // The views this one hands its bitmap to (the rest of its row).
    void setRowPeers(std::vector<ExtraView*> peers) { mPeers = std::move(peers); }

    // Sets the kanji (and the font, unless -2), draws it and grabs it into the bitmap.
    Bitmap* drawKanji(int kanji, int fontNumber);
    // Grabs and binarises what the view shows, then hands the bitmap over.
    void exportBitmap();
    // Draws the kanji in the rounded Gothic, grabs it and gives the other view a copy.
    void drawAndExportKanji(int kanji, ExtraView& view);

    bool isZoomed() const { return mZoom != 0; }
    CvPoint centre() const { return mCentre; }
    // The text the last drawing wrote (counts, listings).
    const QString& lastText() const { return mText; }
    // The font menu's choice: -1 KanjiVG, 0..3 a font.
    void setFontName(int fontNumber);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QImage renderedKanji(int fontNumber) const;
    void grabKanji(int fontNumber);
    void paintKanji(QPainter& painter);
    void paintAnalysis(QPainter& painter);
    void showBitmap(QPainter& painter, const Bitmap& bitmap);
    void findStrokes(QPainter& painter, Bitmap& working, bool merge);
    void paintGrid(QPainter& painter);
    int drawingStyle() const;

    Bitmap mBitmap;
    int mDrawMode = kModeBitmap;
    CvPoint mCentre { 0, 0 };
    QPointF mLastPos;
    int mKanjiNum = -1;
    int mFontNum = 0;
    int mZoom = 0;
    QString mText;
    std::vector<ExtraView*> mPeers;
};
