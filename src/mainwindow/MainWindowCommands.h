#pragma once

// What the application's menus run in the main dictionary window, and the state they are
// enabled from. The menus find it on a document with documentAs (the main window answers it
// through a part it holds, from the page showing). Main thread only.
//
//   if (auto* main = documentAs<MainWindowCommands>(documents.currentDocument()))
//       if (const std::optional<QString> ifo = main->informationFileShown())
//           main->getInfo(*ifo);   // File > Get Info

#include <optional>

#include <QObject>
#include <QString>

class QAction;

class MainWindowCommands {
public:
    virtual ~MainWindowCommands() = default;

    // --- Commands ---
    // File > Install Dictionary...
    virtual void newDict() = 0;
    // An alert with the StarDict information file's text.
    virtual void getInfo(const QString& ifoPath) = 0;
    // Display > EDICT Markings: the markings table (HTML) in the word page's article.
    virtual void showEdictMarkings(const QString& tableHtml) = 0;
    // Edit > Romaji To Hiragana on the selection.
    virtual void transliterate() = 0;
    // The Kanji menu's item of the tag (1401 to 1438).
    virtual void displayMenuActions(int tag) = 0;
    // Display > Show Toolbar.
    virtual void toggleToolbarShown() = 0;

    // --- State the menus follow ---
    // Whether Save, Save As and Print act on what the page showing holds.
    virtual bool canSave() const = 0;
    virtual bool canSaveAs() const = 0;
    virtual bool canPrint() const = 0;
    // Whether Edit > Find and its kin act on the page showing.
    virtual bool canFind() const = 0;
    // The StarDict information file Get Info shows: the selected dictionary's; none without one.
    virtual std::optional<QString> informationFileShown() const = 0;
    // The short name of the StarDict dictionary the text export writes; none without one.
    virtual std::optional<QString> starDictShown() const = 0;
    // Edit > Romaji To Hiragana is enabled with a selection to transliterate and titled with it.
    virtual bool validateTransliteration(QAction& item) const = 0;
    // Whether the window has a toolbar of pages, and whether it shows.
    virtual bool hasPagesToolbar() const = 0;
    virtual bool isPagesToolbarShown() const = 0;
};

Q_DECLARE_INTERFACE(MainWindowCommands, "com.yomirax.Yomira.MainWindowCommands")
