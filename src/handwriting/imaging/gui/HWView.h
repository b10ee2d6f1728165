#pragma once

// The developer recogniser window: one kanji drawn from a font or its KanjiVG strokes, six
// diagnostic views analysing it, a handwriting pad, a histogram and a log. From it a developer
// steps through the kanji, switches the drawing options and builds the per-font segment
// database on a worker thread.
//
//   HWView::createInstance();           // from Window > Developer
//   HWView::instance()->next();

#include "handwriting/gui/HandWriter.h"
#include "handwriting/imaging/Bitmap.h"

#include <QMainWindow>
#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class ExtraView;
class QLineEdit;
class QPlainTextEdit;
class PoolJob;

inline constexpr int kLastKanji = 6354;

// The histogram of 200 values; the first 100 are drawn as bars.
class HistView : public QWidget {
    Q_OBJECT

public:
    explicit HistView(QWidget* parent = nullptr);
    void displayHisto(const std::array<int64_t, 200>& values);
    // The text drawn over the bars, empty while the values add up to less than 1.
    QString summary() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<float, 200> mValues {};
};

class HWView : public QWidget {
    Q_OBJECT

public:
    explicit HWView(QWidget* parent = nullptr);
    ~HWView() override;

    // Builds the window unless it exists; the view.
    static HWView* createInstance();
    static HWView* instance();

    int kanjiNum() const { return mKanjiNum; }
    // Wraps below 0 to the last kanji and past it to 0; draws and hands the kanji on.
    void setKanji(int kanji);
    // Clamps to 0..6354; draws without handing the kanji on.
    void setKanji1(int kanji);
    void next();
    void prev();
    // The first character of the text, as a kanji (a non-kanji wraps to the last one).
    void kanjiFieldIsChanged(const QString& text);
    void update();
    void exportBitmaps();

    void doLarger();
    void doSmaller();
    void changeFont();
    void toggleHWDraw(bool on);
    void toggleEndPoints(bool on);
    void toggleZhangsuen(bool on);

    QRect kvgRect() const;
    // "kanjidb-HW.dat" with HWDraw, else "kanjidb-<font suffix>.dat", in the dev folder.
    QString pathToDB() const;
    QString databaseName() const { return mPathString; }
    void loadDatabase();
    // Builds the database of the first count kanji as a job on the shared pool, then loads it;
    // false while a build runs. Closing the view cancels the build.
    bool createDatabase(int count);
    bool isBuildingDatabase() const { return mBuild != nullptr; }

    // The four angles ("%f %f %f %f") of the rows, columns and diagonals; values the text
    // lacks stay as they were.
    void rotateXY(const QString& text);
    // Searches the dominant direction of each line family in the kanji's bitmap and shows
    // the angles in the angle field.
    void optimize();
    const std::array<float, 4>& directions() const { return mDirDeg; }
    // Shows the pad's picture over the kanji, exported with it, until the kanji changes.
    void copyView();

    void setViews(std::vector<ExtraView*> views) { mViews = std::move(views); }
    const std::vector<ExtraView*>& views() const { return mViews; }
    void setInfoField(QLineEdit* field);
    void setPad(HandWriter* pad) { mPad = pad; }
    void setHistView(HistView* view) { mHistView = view; }
    HistView* histView() const { return mHistView; }
    Bitmap& bitmap() { return mBitmap; }

signals:
    void databaseBuilt(int result);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void storeKanji(int kanji);

    int mKanjiNum = 0;
    Bitmap mBitmap;
    QString mPathString;
    std::vector<ExtraView*> mViews;
    QPointer<QLineEdit> mInfoField;
    QPointer<HandWriter> mPad;
    QPointer<HistView> mHistView;
    std::array<float, 4> mDirDeg {};
    bool mShowsPad = false;
    std::unique_ptr<PoolJob> mBuild;
};

// The folder the developer databases are read from and written to: "<data folder>/dev".
QString developerFolder();
