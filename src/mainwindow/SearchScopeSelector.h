#pragma once

// The search-scope selector beside the word field and the language-pair buttons of the
// dictionaries page, over the window's dictionary set. The selector: "♡" (the set menu), a
// segment per language group the dictionaries serve (when "dict:sCreateLangSets" is on, at most
// 6), "All"; hidden while "search:showDictSets" is off. Main thread only.
//
//   SearchScopeSelector& scope = window.searchScopeSelector();
//   scope.searchIn(1);   // the word field's text searched in every dictionary

#include <QObject>
#include <QPointer>

#include "mainwindow/SearchScopeSets.h"

class DictCenter;
class QAbstractButton;
class QBoxLayout;
class QComboBox;
class SegmentedControl;
class WordSearchPage;

class SearchScopeSelector : public QObject {
    Q_OBJECT

public:
    SearchScopeSelector(DictCenter& dictionaries, WordSearchPage& wordPage, SearchScopeSets& sets);

    // The word page's row: the selector and the set box after it.
    void addSearchScopeRow(QWidget& page, QBoxLayout& column);
    QComboBox* dictSetCombo() const { return mDictSetCombo; }
    SegmentedControl* searchControl() const;

    // Fills the selector again from the preferences and the dictionaries: a rerun starts again
    // from the set segment.
    void initSearchInControl();
    // Appends the language segments that the dictionaries serve, at most that many: the count.
    int addLangDicts(int most);
    // One segment more: the new count.
    int appendSegmentWithTag(int tag, const QString& label);
    // The word field's text searched with the segment's scope: 0 the chosen set, 1 all, 2 to
    // 10 a language group, 100 on the stored set number tag - 100. Shift, Alt or Ctrl held
    // keeps the scope active afterwards; the set (0) is kept always.
    void searchIn(int tag);

    // The "All", "None" and language-pair buttons (pairs of at least 3 dictionaries, most
    // first, 12 buttons at most) in columns of the view; a rerun replaces them.
    void createDictSelectorInView(QWidget& view);
    // "All" and "None" switch every dictionary; a pair's button switches its pair: on when
    // fewer than half less one are active, off when more than half and one, else as the
    // button shows.
    void activateLang(QAbstractButton& button);

private:
    DictCenter& mDictionaries;
    WordSearchPage& mWordPage;
    SearchScopeSets& mSets;
    QPointer<SegmentedControl> mSearchControl;
    QPointer<QComboBox> mDictSetCombo;
};
