#pragma once

// The stroke-order view of the kanji page: one kanji of the kanji dictionary drawn from
// KanjiVG data, its strokes animated one every 1.3 s, coloured on request, with or without
// start markers and stroke numbers; buttons step to the previous or next kanji, which the main
// window then shows. With Shift, ">>" walks through every kanji in this view and its partner;
// with Ctrl or Shift, "<<" compares two KanjiVG data sets and logs the kanji that differ.
//
//   KvgView view;  view.awakeFromNib();      // buttons, "KVGSimpleDraw", "coloredStrokes"
//   view.setDataBase(15);                     // "kvg_data-2015" when the data folder has it
//   view.setKanjiNum(kanji);

#include <memory>
#include <vector>

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "kanji/KvgData.h"

class QAbstractButton;

class KvgView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kKanjiCount = 6355; // kanji numbers 0..6354
    static constexpr int kStepMilliseconds = 1300;
    static constexpr int kNumberStrip = 10; // the strip along the bottom edge kept free

    explicit KvgView(QWidget* parent = nullptr);
    ~KvgView() override;

    // Adds the five buttons and reads the two defaults; the view made in code has neither.
    void awakeFromNib();

    // Negative, or above 6354, draws no kanji.
    void setKanjiNum(int kanji);
    int kanjiNum() const { return mKanjiNum; }
    // 13 or 15 for the data folder's alternative data sets, other values the bundled data.
    // Does not redraw.
    void setDataBase(int id);
    int databaseID() const { return mDatabaseID; }
    // 0 the kanji data line, 1 the handwriting kanji map, 2 the KanjiVG SVG file.
    int style() const { return mStyle; }
    bool colored() const { return mColored; }
    bool isSimpleDraw() const { return mSimpleDraw; }
    // Above 0 the strokes shown so far, 0 no animation, -1 a stop requested.
    int playedStroke() const { return mPlayedStroke; }
    // The view the Shift walk of next() redraws along with this one.
    void setPartnerView(KvgView* partner) { mPartner = partner; }
    // The timer of the next animation step.
    const QTimer& stepTimer() const { return mStepTimer; }
    // True while the Shift walk of next() goes through the kanji, one per turn of the event
    // loop, until the last or until Escape is held.
    bool isWalking() const { return mWalkTimer.isActive(); }

public slots:
    void simpleDraw();
    void toggleColors(bool state);
    void toggleStyle(int state);
    void doubleClick();
    void animateStrokes();
    void nextStroke();
    void next();
    void prev();

signals:
    // The main window shows the kanji (its showKanji).
    void showKanji(int kanji);

protected:
    void paintEvent(class QPaintEvent* event) override;
    void resizeEvent(class QResizeEvent* event) override;

private:
    bool hasKanji() const;
    void drawKanji(class QPainter& painter);
    void startWalk();
    void walkStep();
    void compareDataSets(int keyCode);
    void placeButtons();

    int mKanjiNum = 0;
    int mStyle = 0;
    bool mColored = false;
    int mPlayedStroke = 0;
    bool mSimpleDraw = false;
    int mDatabaseID = 0;
    KVGDataBase mData;
    QTimer mStepTimer;
    QTimer mWalkTimer;
    int mWalkedKanji = 0;
    QPointer<KvgView> mPartner;
    std::vector<QAbstractButton*> mButtons; // children of the view
};

// A bare view of 146 x 146 at (12, 12): no buttons, no defaults, kanji 0, data set 0.
std::unique_ptr<KvgView> makeKvgView();

// The modifier held now as a key code: 55 for Ctrl (the platform's Command), 56 for Shift,
// else the engine's firstPressedKeyCode.
int heldModifierKeyCode();
