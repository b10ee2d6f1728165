#pragma once

// The file viewer with its bar: a pop-up of the dictionaries that can be shown (the last one
// chosen is remembered under "lastViewerDictKey"), the mode pop-up (the file's lines, the
// dictionary's entries, hexadecimal; the mode is remembered under "fileViewer:textMode") and a
// search field. The main window's viewer page and every TextViewer window hold one. Main
// thread only.
//
//   FileController viewer(&center);
//   viewer.loadLastDict();

#include <QComboBox>
#include <QLineEdit>

#include "documents/viewer/ViewerView.h"

class FileController : public ViewerView {
    Q_OBJECT

public:
    // The mode pop-up's object name, by which windows find it.
    static inline const QString kModePopupName = QStringLiteral("viewerModePopup");

    explicit FileController(DictCenter* center, QWidget* parent = nullptr);
    ~FileController() override;

    // Lists every loaded dictionary that has its index, in the service's order; the choice
    // shown stays. Runs again whenever the set changes.
    void populateDictPopup();
    // Shows the dictionary last chosen, else the first one listed; nothing without any.
    void loadLastDict();
    // The viewer shows the chosen dictionary once the current event is handled, unless a file
    // was loaded meanwhile; a set still loading is waited for. For a page that must never
    // open on an empty view.
    void openChosenDictSoon();
    // The mode from the preferences; a dictionary whose file is missing or a folder is not
    // loaded (the previous content stays). Null shows no dictionary: the entries mode is off.
    void setDict(CZDict* dict) override;

    QComboBox* dictPopup() const { return mDictPopup; }
    QComboBox* modePopup() const { return mModePopup; }
    QLineEdit* searchLineEdit() const { return mSearchLine; }
    // Whether the mode pop-up offers the dictionary's entries.
    bool dictModeEnabled() const;
    void setDictModeEnabled(bool enabled) override;

protected:
    void showTextMode(int mode) override;

private:
    void selectStoredMode();
    void dictListChanged();

    QComboBox* mDictPopup;
    QComboBox* mModePopup;
    QLineEdit* mSearchLine;
    bool mOpensChosenDict = false;
};
