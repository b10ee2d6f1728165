#pragma once

// The stroke-colour window, a developer's tool: it walks the catalogue of stroke pages (drawn
// from KanjiVG as the build's stroke tool draws them), learns the stroke colours, traces every
// kanji's strokes and saves them to the data folder's strokes.plist, which the kanji buttons
// read before the program's own. It shows the current kanji's page with its cell framed, the
// learnt palette, the traced outlines and a kanji button that animates them.
//
//   auto* viewer = new StrokeViewer;
//   viewer->setPages(folder, strokeCatalog(dictionaryKanji(kanjiDict), bundledKanjiStrokes),
//       bundledKanjiStrokes);
//   viewer->processAll();    // one kanji every 10 ms, saved after the last

#include "kanji/gui/StrokeCatalog.h"
#include "kanji/gui/StrokePages.h"

#include <optional>

#include <QImage>
#include <QTimer>
#include <QWidget>

class KanjiButton;
class PaletteView;
class QLabel;
class QLineEdit;
class QPainter;
class StrokeOutlineView;

class StrokeViewer : public QWidget {
    Q_OBJECT

public:
    static constexpr int kIdle = -1;
    static constexpr int kStarted = -2;

    explicit StrokeViewer(QWidget* parent = nullptr);
    ~StrokeViewer() override;

    // Pages are read from the folder; a missing one is drawn from its kanji's strokes and
    // kept there. The catalogue holds the kanji in page order.
    void setPages(const QString& folder, const QString& catalog, StrokeSource strokes);
    bool isActive() const { return !mFolder.isEmpty(); }
    const QString& catalog() const { return mCatalog; }

    // The kanji's first position in the catalogue; -1 when absent.
    int kanjiGIFIndex(char16_t kanji) const;
    // The file of the page holding the kanji; empty when it is not in the catalogue or there
    // is no folder.
    QString pathToGIF(char16_t kanji) const;
    // Makes the kanji current; false when it is not in the catalogue.
    bool setUniCode(char16_t code);
    // The first character of the text, when there is one.
    void setKanji(const QString& text);
    char16_t kanjiCode() const { return mKanjiCode; }
    long kanjiIndex() const { return mKanjiIndex; }

    // Learns a colour from the current kanji's cell or traces it; nothing without a current
    // kanji.
    std::optional<StrokeLearning> processCurrent();
    // Processes the catalogue from its first kanji, one kanji a tick, and saves after the last.
    void processAll();
    void processNext();
    bool isProcessing() const { return mProcessTimer.isActive(); }
    long doAllCount() const { return mDoAllCount; }

    // Writes strokes.plist into the data folder, atomically; refuses empty data.
    bool saveDict(QString* message = nullptr);
    const StrokeOutlineData& strokeData() const { return mBuilder.data(); }

    // Fills the kanji's traced strokes (those up to the animation's stage) in their colours
    // and outlines every stroke, the 96 x 96 box scaled into rect; false when it has none.
    bool drawKanji(char16_t kanji, QPainter& painter, const QRectF& rect) const;
    QImage strokePalette() const;

    void startAnimate();
    void updateTimerExpired();
    int drawingStage() const { return mDrawingStage; }

    QString statusText() const;
    // The page as read from the folder or drawn; null for a page outside the catalogue.
    QImage pageImage(int page);

private:
    // Makes the catalogue's kanji current and processes it; the last one ends the pass.
    void processAt(long position);
    void showCurrent();
    void showStatus(const QString& text);
    void refreshPreview();

    QString mFolder;
    QString mCatalog;
    StrokeSource mStrokes;
    char16_t mKanjiCode = 0;
    long mKanjiIndex = -1;
    long mDoAllCount = 0;
    int mDrawingStage = kIdle;
    StrokeOutlineBuilder mBuilder;
    int mPageNumber = 0;
    QImage mPage;
    QTimer mProcessTimer;
    QTimer mAnimationTimer;

    QLineEdit* mKanjiField;
    QLabel* mPageView;
    StrokeOutlineView* mOutlineView;
    KanjiButton* mPreview;
    PaletteView* mPalette;
    QLabel* mStatus;
};

// The stroke-colour window over the bundled KanjiVG data and the kanji dictionary's kanji, its
// pages kept in the data folder's "strokePages"; one window, raised when it is open.
StrokeViewer* showStrokeColorWindow(const TKanjiDict* kanjiDict);
