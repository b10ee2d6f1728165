#pragma once

// The menu commands that act on documents: File > New, Open..., Install Dictionary..., Save,
// Save As..., Print..., Get Info and Export StarDict As Text...; Edit > Find and its kin, Start
// Speaking and Romaji To Hiragana; Display > Show Toolbar and EDICT Markings; the Kanji menu. Each
// is bound to a member function here, and enabled as the document in front says: the main window by
// its page (MainWindowCommands), a browser window by its page, any other document always. Made once
// at start-up; the menu owns it. Main thread only.
//
//   menu.own(std::make_unique<DocumentCommands>(menu, documents, openUntitled));

#include <functional>

#include <QAction>
#include <QList>
#include <QObject>
#include <QPointer>

class DocumentController;
class MainMenu;
enum class FindCommand;

class DocumentCommands : public QObject {
    Q_OBJECT

public:
    // openUntitled: what New opens while the main window has no document type.
    DocumentCommands(
        MainMenu& menu, DocumentController& documents, std::function<void()> openUntitled);

    void newDocument();
    void openDocument();
    void newDict();
    void save();
    void saveAs();
    void print();
    void getInfo();
    void exportStarDict();
    void find();
    void findNext();
    void findPrevious();
    void useSelectionForFind();
    void showMarkup();
    void transliterate();
    // Speaks the selection of the text field or view with the keyboard focus.
    void sayIt();
    // The Kanji menu's item, by its tag.
    void displayMenuAction(QAction* item);
    void toggleToolbarShown();

private:
    void bindCommands(MainMenu& menu);
    void validateCommands(MainMenu& menu);
    // The main window in front searches with its own field; a window that finds for itself (the
    // large-file viewer) takes the command; else the front browser's find bar takes the tag.
    void findInPage(FindCommand command, int tag);
    void enableWhenMenuHides(QAction& item);

    DocumentController& mDocuments;
    std::function<void()> mOpenUntitled;
    // The items whose menus enable them again when they hide.
    QList<QPointer<QAction>> mEnabledWhenMenuHides;
};
