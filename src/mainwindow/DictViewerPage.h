#pragma once

// The main window's dictionary viewer page: a file viewer over the window's dictionary set,
// which the word page's rows and the toolbar's find bring forward. Main thread only.
//
//   DictViewerPage& viewer = window.dictViewerPage();
//   viewer.showInViewer(u"edict"_s);   // the viewer page shows, the file viewer on edict

#include <QPointer>

#include "mainwindow/MainWindowPage.h"

class CZDict;
class DictCenter;
class FileController;
class QWidget;
class YomiraDocument;

class DictViewerPage final : public MainWindowPage {
public:
    DictViewerPage(YomiraDocument& document, DictCenter& dictionaries);

    QString name() const override;
    // The toolbar's find searches the viewer's file.
    bool findText(const QString& text) override;
    Finding finding() const override { return Finding::FindsFieldText; }
    void findNext() override;
    // The file viewer's text.
    ScrollTarget scrollTarget(const QWidget&, int) const override;
    // Shown, the page opens on the chosen dictionary's text, never on an empty view.
    void selectionChanged(bool selected) override;

    // Fills the page's widget with the file viewer.
    void setUp(QWidget& page);
    // Null until the page is set up.
    FileController* dictViewer() const;
    // Brings the viewer to the front with its loading stopped; the caller then gives it the
    // dictionary (dictViewer()->setDict).
    void showDictViewer();
    // The word page's article shows again and the status line clears.
    void hideDictViewer();
    // The dictionary of that short name in the viewer, its loading stopped first; nothing for
    // a name that names no dictionary, and only the stop for one without its index.
    void showInViewer(const QString& shortName);
    // An indexed dictionary shown in the viewer: true when it was.
    bool showDictInViewer(CZDict* dict);

private:
    YomiraDocument& mDocument;
    DictCenter& mDictionaries;
    QPointer<FileController> mViewer;
};
