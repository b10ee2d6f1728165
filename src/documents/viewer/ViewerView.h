#pragma once

// The viewer of a text file or a dictionary's source, of any size, page by page: as the
// file's own lines (mode 0), as the dictionary's entries (mode 1) or as a hexadecimal dump
// (mode 2). It owns the file's line index (CFileBlock), answers the virtual text view's
// requests for the visible lines, searches the file, shows an information line and saves an
// EPWING subbook's headwords as text. Main thread only; a file's line index is built inside
// loadFile, a search of the file runs on a worker.
//
//   ViewerView viewer;
//   viewer.loadFile(u"/home/me/edict"_s, Encoding::EUCJP);
//   viewer.searchAction(u"食べる"_s);     // the next line holding it comes into view, then
//                                         // searchEnded(true)

#include <cstdint>
#include <memory>
#include <vector>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "documents/viewer/HTextView.h"
#include "documents/viewer/ViewerDictionaries.h"
#include "engine/dict/CFileBlock.h"

class CZDict;
class DictCenter;
class PoolJob;
class QLabel;
class QLineEdit;
class QVBoxLayout;

class ViewerView : public QWidget, public HTextViewController, public LineIndexOwner {
    Q_OBJECT

public:
    enum Mode { kLinesMode = 0, kEntriesMode = 1, kHexMode = 2 };
    static inline const QString kTextModeKey = QStringLiteral("fileViewer:textMode");
    static inline const QString kLastDictKey = QStringLiteral("lastViewerDictKey");
    // The main window's pages while which the information line shows: the word page and the
    // viewer page, where the main window's own viewer stands.
    static constexpr int kMainWordPage = 1;
    static constexpr int kMainViewerPage = 7;

    // center: the dictionaries behind files; null for none.
    explicit ViewerView(DictCenter* center, QWidget* parent = nullptr);
    ~ViewerView() override;

    // --- Loading ---
    // Builds or reads the file's line index (on this thread), then shows the top of the file.
    void loadFile(const QString& path, CFStringEncoding encoding);
    void stopLoading();
    // Shows a dictionary's source in mode 1; "Can not be shown in viewer" without its index.
    virtual void setDict(CZDict* dict);
    // A dictionary chosen by name in a pop-up; the name is remembered in any case.
    void dictSelectionAction(const QString& title);

    // --- The text view's source ---
    int64_t lineCount() override;
    int64_t fileLength() const override;
    QFont textFont() const override;
    ViewerText readLines(int64_t first, int64_t count) override;
    ViewerText readTextLines(int64_t first, int64_t count);
    ViewerText readHexLines(int64_t first, int64_t count);
    void performFindPanelAction(int tag) override;

    // --- State ---
    CFileBlock& fileBlock() { return mFileBlock; }
    QString filePath() const;
    CFStringEncoding encoding() const { return mFileBlock.encoding(); }
    HTextView* textView() const { return mTextView; }
    QLabel* statusField() const { return mStatusField; }
    bool hexMode() const { return mTextMode == kHexMode; }
    int textMode() const { return mTextMode; }
    int64_t firstVisibleLine() const { return mFirstVisibleLine; }
    // The search field whose text searchAction uses when it is given none; not owned.
    void setSearchField(QLineEdit* field) { mSearchField = field; }
    QLineEdit* searchField() const { return mSearchField; }
    // Bytes per hexadecimal row; 0 fits them to the view's width (the default).
    void setHexBytesPerLine(int bytes) { mFixedHexBytesPerLine = bytes; }
    int hexBytesPerLine() const { return mHexBytesPerLine; }

    // --- Modes, search, information, saving ---
    void setTextMode(int mode);
    // Searches the visible page after the selection, ignoring case; else, on a worker, the
    // file from the next page on, then from the start through the page, case counting, in each
    // line's text as the page shows it (CFileBlock::findString for a file, DictViewerLines for a
    // dictionary's). A hit is selected and scrolled to. Ends with searchEnded, at once for the
    // page; a newer search, a new file or another mode cancels a running one, which then never
    // ends.
    void searchAction(const QString& text = {});
    // Selects the text in the visible lines after the selection (ignoring case).
    bool selectWord(const QString& text);
    // Find Next is offered only while the search field holds text.
    bool canFindNext() const;
    // The text selected in the view as a search looks for it; empty without a selection and for
    // one over several rows (no line's text holds a line end).
    QString selectionForFind() const;
    // selectionForFind becomes the search field's text: false (nothing changed) when it is empty
    // or there is no field.
    bool useSelectionForFind();
    // "Length=… (…), line n of N" while the main window shows its word or viewer page and the
    // mode is not hexadecimal; the text also goes to the status field.
    QString showInfo();
    // Writes an EPWING subbook's headwords as text: the dictionary's line count, 0 (and no
    // file) for other files or when the file cannot be written.
    int64_t saveAsText(const QString& path);

    // The dictionary behind the current file, or null.
    CZDict* currentDict() const;

signals:
    // The file was indexed and its top is shown.
    void fileLoaded();
    // A search ended: found (the hit is selected) or not (nothing moved).
    void searchEnded(bool found);

protected:
    // The mode pop-up's dictionary item, where the window has one.
    virtual void setDictModeEnabled(bool) { }
    // The mode pop-up's choice, where the window has one.
    virtual void showTextMode(int) { }
    // Rows for the toolbar a subclass adds above the text.
    QVBoxLayout* mainLayout() const { return mLayout; }
    void setTextModeValue(int mode) { mTextMode = mode; }
    DictCenter* center() const { return mDictionaries.center(); }
    const ViewerDictionaries& dictionaries() const { return mDictionaries; }

private:
    void fileIsLoading() override;
    void fileIsLoaded();
    int64_t hexRowCount();
    void cancelSearch();
    // Scrolls to the line the file's search found and selects the text there.
    void showFoundText(const CFileBlock::Match& match, const QString& text);

    CFileBlock mFileBlock;
    ViewerDictionaries mDictionaries;
    QVBoxLayout* mLayout = nullptr;
    HTextView* mTextView = nullptr;
    QLabel* mStatusField = nullptr;
    QPointer<QLineEdit> mSearchField;
    int mTextMode = kLinesMode;
    int64_t mFirstVisibleLine = 0;
    int mHexBytesPerLine = 16;
    int mFixedHexBytesPerLine = 0;
    // Where the text of each line read last for the view begins in the view's text: a line
    // ending in blank lines takes a row for each.
    std::vector<qsizetype> mShownLineStarts;
    // Its work reads mFileBlock: declared after it, so that the search ends first.
    std::unique_ptr<PoolJob> mSearch;
};
