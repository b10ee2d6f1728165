#pragma once

// The kanji page's controls and state, which the page keeps to itself, for tests that set them
// or look at them. A test window derives from it after YomiraDocument:
//
//   class KanjiPageWindow : public YomiraDocument, public KanjiPageProbe { ... };
//   main->fSelKanjiNum = 20;   // the page's own number

#include "mainwindow/KanjiPage.h"

class KanjiPageProbe {
public:
    explicit KanjiPageProbe(KanjiPage& page)
        : fFilterOn(page.fFilterOn)
        , fSelKanjiNum(page.fSelKanjiNum)
        , fSelRadNum(page.fSelRadNum)
        , fFilterOnButton(page.fFilterOnButton)
        , fFuzzyMatchButton(page.fFuzzyMatchButton)
        , fGraphControl(page.fGraphControl)
        , fGraphFilter(page.fGraphFilter)
        , fKanjiList(page.fKanjiList)
        , fKanjiListOrder(page.fKanjiListOrder)
        , fKanjiListInfo(page.fKanjiListInfo)
        , fKanjiSearchField(page.fKanjiSearchField)
        , fKanjiSplit(page.fKanjiSplit)
        , fLastKanjiMenu(page.fLastKanjiMenu)
        , fRadicalList(page.fRadicalList)
        , fScanModePopup(page.fScanModePopup)
        , fStrokePopup(page.fStrokePopup)
        , fStrokeSelector(page.fStrokeSelector)
    {
    }

    bool& fFilterOn;
    int& fSelKanjiNum;
    int& fSelRadNum;
    QPointer<QCheckBox>& fFilterOnButton;
    QPointer<QCheckBox>& fFuzzyMatchButton;
    QPointer<SegmentedControl>& fGraphControl;
    QPointer<DragMatrix>& fGraphFilter;
    QPointer<DragMatrix>& fKanjiList;
    QPointer<QComboBox>& fKanjiListOrder;
    QPointer<QLabel>& fKanjiListInfo;
    QPointer<SearchField>& fKanjiSearchField;
    QPointer<SplitView>& fKanjiSplit;
    QPointer<QComboBox>& fLastKanjiMenu;
    QPointer<DragMatrix>& fRadicalList;
    QPointer<QComboBox>& fScanModePopup;
    QPointer<QComboBox>& fStrokePopup;
    QPointer<SegmentedControl>& fStrokeSelector;
};
