#pragma once

// What the text views, the document controller and the application shell ask of the main
// dictionary window. The main window implements it. A view reaches the main window it belongs
// to with mainWindowFor (or is handed one); the document controller answers which window is
// the program's main one by registering a provider, for the shell. Main thread only.
//
//   if (MainWindowDocument* document = mainWindowFor(*view))
//       document->searchWord(u"猫"_s);

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include "gui/core/ClipboardWordReceiver.h"

class CProgressT;
class CZDict;
class ExtTextView;
class QTextDocument;
class QWidget;

class MainWindowDocument : public ClipboardWordReceiver {
public:
    virtual ~MainWindowDocument() = default;

    // The main window's document, or null when no main window is open.
    static MainWindowDocument* current();
    using Provider = std::function<MainWindowDocument*()>;
    // Installs the provider that current() asks; an empty one answers null.
    static void setProvider(Provider provider);

    // Installs a provider for its own lifetime, then puts back the one it replaced.
    class Registration {
    public:
        explicit Registration(Provider provider);
        ~Registration();
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

    private:
        Provider mPrevious;
    };

    // --- The window ---
    virtual bool shouldTerminate() const = 0;
    virtual CProgressT* progressBar() = 0;
    // The word (article) view.
    virtual ExtTextView* wordTextView() = 0;
    virtual QWidget* webView() = 0;
    // Selects the page, clamped to the pages there are; page 1 is the word page.
    virtual void setPage(int page) = 0;
    virtual int page() const = 0;
    // The dictionary of the selected result row, or null.
    virtual CZDict* selectedDict() const = 0;
    // The list position of the dictionary whose result was shown last.
    virtual int indexOfLastResultiveDict() const = 0;

    // --- Searches ---
    // The word page's search starts; its results fill the page as they come in.
    virtual void searchWord(const QString& word) = 0;
    // Starts the word's look-up into the window's drawer, which opens when it is in.
    virtual void searchWordInDrawer(const QString& word) = 0;
    virtual void searchHeadword(const QString& word) = 0;
    // Nothing is searched for an empty word; the window comes to the front.
    virtual void searchSelection(const QString& word) = 0;
    virtual void doKanjiSearch(const QString& text) = 0;
    // Renders the selected headword's entry again (after a display switch).
    virtual void reloadText() = 0;
    // Activates the dictionaries of the named set, if it is stored.
    virtual void loadTempSet(const QString& name) = 0;
    // Links the text views do not handle themselves (web, sound and dictionary links).
    virtual void clickedOnLink(const QUrl& link, int index) = 0;
    // Text dropped on a page tab; userInfo holds the string under "NSStringPboardType".
    virtual void handleDroppedText(const QVariantMap& userInfo) = 0;
    // The Find menu commands: true when the window searched with its own field, false when
    // they are left to the browser in front.
    virtual bool performFindPanelAction() { return false; }

    // --- Kanji page ---
    // Shows the kanji numbers in the kanji list in the order given, unsorted; the handwriting
    // pad's candidates, best first. The numbers are only read during the call.
    virtual void initKanjiListNoSorting(std::span<const int32_t> /*kanji*/) { }
    // The stroke count of a handwriting pad in the window changed.
    virtual void updateHandwriter() { }

    // --- User dictionary and word list ---
    // The user dictionary changed: its table shows the rows again unless it is the sender.
    virtual void reloadUserDict(const QObject* /*sender*/) { }
    virtual void stringToUserDict(const QString& line, bool silently) = 0;
    virtual bool stringToWordList(const QString& line) = 0;

    // --- Indexing progress: the indexer's reports, which every main window hears ---
    // The bar from 0 to 100 at 0, the info field cleared, the dictionaries table re-sorted and
    // the reporter's status shown (a null one, which was not UTF-8, leaves the status line).
    virtual void startProgress(const QString& /*status*/) { }
    // The whole percentage.
    virtual void updateProgress(int /*percent*/) { }
    // The status line.
    virtual void setStatus(const QString& /*status*/) { }
    // The bar hidden, the status cleared; the saved status list applied again; the dictionaries
    // table enabled, reloaded and re-sorted.
    virtual void finishProgress() { }
    // The dictionaries table re-sorted.
    virtual void updateDictList() { }
    virtual void clearInfo() { }
    // The dictionaries table's row selected.
    virtual void selectDict(int /*row*/) { }

    // --- Refreshing after preference changes ---
    virtual void changeTextFont() = 0;
    virtual void changeKanjiFont() = 0;
    virtual void changeKanjiBack() = 0;
    virtual void refreshKanjiList() = 0;
    virtual void refreshView() = 0;
    virtual void initSearchInControl() = 0;
};

Q_DECLARE_INTERFACE(MainWindowDocument, "com.yomirax.Yomira.MainWindowDocument")

// The main window a view talks to: the main window whose window holds the widget, or holds the
// window the widget's window belongs to (a drawer, a panel), else the one handed to the
// document whose window holds it (a text window's); null for none.
MainWindowDocument* mainWindowFor(const QWidget& widget);

struct WindowCall;

// The window's method of the call's name, with the call's text, value or sender.
void deliverWindowCall(MainWindowDocument& window, const WindowCall& call);
